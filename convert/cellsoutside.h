#pragma once

#include <QString>

class CellStore;
class RunSummary;

// What a sheet held past the most rows and columns a workbook can hold
// (a hand-made file, an .ods repeat): those cells are not read, and this
// says so. Empty when there is nothing past them.
[[nodiscard]] QString CellsOutsideText(const CellStore &sheet);

// The same as counts of rows and columns not read, for the run's summary.
void TellCellsOutside(const CellStore &sheet, RunSummary &summary);
