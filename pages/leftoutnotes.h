#pragma once

#include "convert/runsummary.h"
#include "sheet/sheetlist.h"

#include <QString>

struct WizardState;

// The source page's words for what the last scan left out, and the same
// for the run's summary.
namespace LeftOutNotes {
// "Rows 18 to 29, below a gap of 6 empty rows, were not read."; empty when
// every row was read.
[[nodiscard]] QString rowsNote(const WizardState &state);
// "Columns 4 to 5, from an empty column name on, were not read."; empty
// when every column was read.
[[nodiscard]] QString columnsNote(const WizardState &state);
// "The contacts seem to be on the sheet "Members"."
[[nodiscard]] QString suggestedSheetNote(const QString &sheetName);
// A sheet as the sheet choice lists it: hidden ones marked.
[[nodiscard]] QString sheetChoiceText(const SheetEntry &sheet);
// The counts of rows, columns and other sheets not read, with the notes as
// their details.
[[nodiscard]] RunSummary summary(const WizardState &state);
} // namespace LeftOutNotes
