#pragma once

#include "sheet/scanrun.h"

#include <QString>

// Whether Match by Name pairs a column of the scanned sheet's names, or
// the names lie above a preamble's end (the names below it are the table's).
[[nodiscard]] bool HasUsableNames(const ScannedWorkbook &scanned);

// The sheet that seems to hold the contacts when the one scanned in
// Standard Mode holds no usable names: the first other sheet, visible ones
// before hidden ones, whose names row (row 1, or the row after its
// preamble) has a column that Match by Name pairs. Empty when the scanned
// sheet's names are usable or no other sheet's are. Reads the file again,
// one sheet at a time.
[[nodiscard]] QString SuggestedSheet(const ScanParams &params, const ScannedWorkbook &scanned);
