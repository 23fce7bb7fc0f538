/*
 * Reads one sheet by checking the package, then filling the cells, then calling Finish on them;
 * the first error ends the read.
 */
#include "sheet/ods/odsreader.h"

#include "sheet/ods/odscontent.h"
#include "sheet/ods/odspackage.h"

Expected<SheetContents, SheetError> ReadOdsWorkbookSheet(const ZipReader &zip, const QString &sheetChoice)
{
    if (auto error = CheckOdsPackage(zip))
        return *error;
    SheetContents sheet;
    if (auto error = ReadOdsContent(zip, sheet, sheetChoice))
        return *error;
    sheet.cells.Finish();
    return sheet;
}
