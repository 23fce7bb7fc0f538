#pragma once

#include "cli/commandarguments.h"
#include "convert/runsummary.h"
#include "sheet/scanrun.h"

#include <optional>
#include <variant>

// The options that choose which sheet is read and how it is laid out,
// shared by the commands that scan: "--advance COLUMNS", "--names",
// "--header-row N", "--sheet NAME|N", "--all-rows" and "--all-columns".
[[nodiscard]] QList<OptionSpec> SheetLayoutOptions();
// "--sheet NAME|N" alone.
[[nodiscard]] OptionSpec SheetChoiceOption();

// The layout the options ask for, or nullopt after reporting a usage error.
[[nodiscard]] std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax,
                                                             const ParsedArguments &arguments);

// The note that tells the user where the column names seem to be.
[[nodiscard]] QString PreambleNote(const ScannedWorkbook &scanned);

// Opens and scans the workbook, or reports why it cannot be read and
// returns the exit status: a usage error for a sheet it does not have.
[[nodiscard]] std::variant<ScannedWorkbook, int> OpenAndScan(const ScanParams &params);

// The note that names the sheet the contacts seem to be on.
[[nodiscard]] QString SuggestedSheetNote(const QString &sheetName);
// The sheet's name as --sheet takes it from a shell: quoted unless plain.
[[nodiscard]] QString SheetOptionText(const QString &sheetName);
// The notes that tell which rows and columns with text the scan left out,
// naming the option that takes them; none when the names lie above a
// preamble's end.
[[nodiscard]] QStringList LeftOutNotes(const ScannedWorkbook &scanned);
// The note that names the workbook's sheets, or nothing for one sheet.
[[nodiscard]] QString OtherSheetsNote(const ScannedWorkbook &scanned);
// What the scan left out, as a run's summary counts it: rows, columns and
// the other sheets.
[[nodiscard]] RunSummary LeftOutSummary(const ScannedWorkbook &scanned);
