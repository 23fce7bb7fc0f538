#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

#include <cstddef>

// Reads the first sheet of a zip package in memory: an OpenDocument
// spreadsheet or an Office Open XML workbook, as the package's own parts
// say, whatever the file is named.
[[nodiscard]] Expected<SheetContents, SheetError> ReadZipPackageFirstSheet(const char *data, std::size_t size);
