#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sheet/sheeterror.h"

class CellStore;
class ZipReader;

// The shared-string table, loaded into the cell store's string pool so that
// cells refer to it without copies.
struct XlsxSharedStrings {
    // Pool index of shared string 0.
    std::uint32_t firstIndex = 0;
    std::uint32_t count = 0;
};

// Rich-text runs are joined; phonetic runs (<rPh>) are left out.
[[nodiscard]] std::optional<SheetError> ReadXlsxSharedStrings(const ZipReader &zip, std::string_view partName,
                                                              CellStore &store, XlsxSharedStrings &strings);
