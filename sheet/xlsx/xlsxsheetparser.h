#pragma once

#include <optional>
#include <string_view>

#include "sheet/sheeterror.h"
#include "sheet/xlsx/xlsxsharedstrings.h"

class CellStore;
class XlsxStyles;
class ZipReader;

// What the cells of a sheet part refer to elsewhere in the workbook.
struct XlsxSheetContext {
    const XlsxStyles *styles = nullptr;
    XlsxSharedStrings sharedStrings;
    bool date1904 = false;
};

// Streams a worksheet part into the store: one pass, no allocation per
// cell except for inline and formula texts.
[[nodiscard]] std::optional<SheetError> ReadXlsxSheet(const ZipReader &zip, std::string_view partName,
                                                      const XlsxSheetContext &context, CellStore &store);
