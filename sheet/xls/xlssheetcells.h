#pragma once

#include "core/expected.h"
#include "sheet/cellstore.h"
#include "sheet/sheeterror.h"
#include "sheet/xls/xlsglobals.h"

#include <cstddef>

// Reads the cell records of the sheet substream at the globals' first-sheet
// offset into cells, whose string pool already holds the shared strings
// (sharedStringCount of them, from index 0). Embedded chart substreams are
// skipped; a chart or macro sheet reads as empty.
[[nodiscard]] Expected<CellStore, SheetError> ReadXlsSheetCells(const unsigned char *stream, std::size_t size,
                                                                XlsGlobals &globals, std::size_t sharedStringCount,
                                                                CellStore cells);
