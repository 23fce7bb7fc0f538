#pragma once

#include "sheet/cellstore.h"
#include "sheet/xls/biffrecords.h"

#include <cstddef>
#include <vector>

// Loads the shared-string table (the SST record and its CONTINUE records)
// into the cells' string pool, in order, and returns how many strings it
// holds. A table that promises more strings than its data holds is read as
// far as the data goes.
std::size_t LoadXlsSharedStrings(const std::vector<BiffRecord> &sstRecords, CellStore &cells);
