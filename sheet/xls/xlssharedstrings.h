#pragma once

#include "sheet/cellstore.h"
#include "sheet/xls/biffrecords.h"

#include <cstddef>
#include <optional>
#include <vector>

// Loads the shared-string table (the SST record and its CONTINUE records)
// into the cells' string pool, in order, and returns how many strings it
// holds. A table that promises more strings than its data holds is read as
// far as the data goes; a string cut off in the middle (a broken
// continuation) gives nothing: the table is damaged.
std::optional<std::size_t> LoadXlsSharedStrings(const std::vector<BiffRecord> &sstRecords, CellStore &cells);
