#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"
#include "sheet/workbook.h"

#include <cstddef>

// Reads the first sheet of an .xlsx/.xlsm package (transitional or strict)
// from a zip archive in memory.
[[nodiscard]] Expected<SheetContents, SheetError> ReadXlsxFirstSheet(const char *data, std::size_t size);
