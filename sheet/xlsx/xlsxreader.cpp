/*
 * Reads one sheet of an .xlsx package in a fixed order, from package layout through styles and
 * shared strings to the cells, and gives up at the first error.
 */
#include "sheet/xlsx/xlsxreader.h"

#include "sheet/xlsx/xlsxpackage.h"
#include "sheet/xlsx/xlsxsharedstrings.h"
#include "sheet/xlsx/xlsxsheetparser.h"
#include "sheet/xlsx/xlsxstyles.h"
#include "sheet/zipreader.h"

Expected<SheetContents, SheetError> ReadXlsxWorkbookSheet(const ZipReader &archive, const QString &sheetChoice)
{
    auto package = ReadXlsxPackage(archive, sheetChoice);
    if (!package)
        return package.Error();

    SheetContents sheet;
    sheet.sheets = package.Value().sheets;
    sheet.index = package.Value().sheetIndex;
    sheet.name = sheet.sheets[sheet.index].name;
    const std::string &sheetPart = package.Value().sheetPart;
    // Styles and strings are not needed here, but the cell store is finished just as a filled one
    // is.
    if (sheetPart.empty()) {
        sheet.cells.Finish();
        return sheet;
    }

    auto styles = ReadXlsxStyles(archive, package.Value().stylesPart);
    if (!styles)
        return styles.Error();
    XlsxSheetContext context;
    context.styles = &styles.Value();
    context.date1904 = package.Value().date1904;
    const std::string &stringsPart = package.Value().sharedStringsPart;
    if (!stringsPart.empty()) {
        // Must run before ReadXlsxSheet, which checks cells' string numbers against
        // context.sharedStrings and turns them into pool indexes.
        if (auto error = ReadXlsxSharedStrings(archive, stringsPart, sheet.cells, context.sharedStrings))
            return *error;
    }
    if (auto error = ReadXlsxSheet(archive, sheetPart, context, sheet.cells))
        return *error;
    sheet.cells.Finish();
    return sheet;
}
