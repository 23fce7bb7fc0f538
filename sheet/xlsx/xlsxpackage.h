#pragma once

#include <string>

#include <QString>

#include "core/expected.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetlist.h"

class ZipReader;

// Where the parts of the chosen sheet are, found through the package's
// relationships rather than fixed names.
struct XlsxPackage {
    SheetList sheets;
    // The chosen sheet's, in sheets.
    qsizetype sheetIndex = 0;
    // Empty when the sheet holds no cells (a chart or dialog sheet).
    std::string sheetPart;
    // Empty when the workbook has none.
    std::string sharedStringsPart;
    std::string stylesPart;
    bool date1904 = false;
};

// Checks that the zip is a spreadsheet package we read (not .xlsb, not a
// text document), lists its sheets in the workbook's tab order and finds
// the one the choice names (ChooseSheet).
[[nodiscard]] Expected<XlsxPackage, SheetError> ReadXlsxPackage(const ZipReader &zip, const QString &sheetChoice);
