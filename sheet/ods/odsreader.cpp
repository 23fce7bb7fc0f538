#include "sheet/ods/odsreader.h"

#include "sheet/ods/odscontent.h"
#include "sheet/ods/odspackage.h"

Expected<SheetContents, SheetError> ReadOdsFirstSheet(const ZipReader &zip)
{
    if (auto error = CheckOdsPackage(zip))
        return *error;
    SheetContents sheet;
    if (auto error = ReadOdsContent(zip, sheet))
        return *error;
    sheet.cells.Finish();
    return sheet;
}
