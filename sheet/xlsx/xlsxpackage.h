#pragma once

#include <string>

#include <QString>

#include "core/expected.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Where the parts of the first sheet are, found through the package's
// relationships rather than fixed names.
struct XlsxPackage {
    QString sheetName;
    // Empty when the first sheet holds no cells (a chart or dialog sheet).
    std::string sheetPart;
    // Empty when the workbook has none.
    std::string sharedStringsPart;
    std::string stylesPart;
    bool date1904 = false;
};

// Checks that the zip is a spreadsheet package we read (not .xlsb, not a
// text document) and finds the first sheet in the workbook's tab order.
[[nodiscard]] Expected<XlsxPackage, SheetError> ReadXlsxPackage(const ZipReader &zip);
