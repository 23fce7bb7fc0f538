#pragma once

#include "cli/commandarguments.h"
#include "sheet/scanrun.h"

#include <optional>

// The options that choose how a sheet is laid out, shared by the commands
// that scan: "--advance COLUMNS", "--names" and "--header-row N".
[[nodiscard]] QList<OptionSpec> SheetLayoutOptions();

// The layout the options ask for, or nullopt after reporting a usage error.
[[nodiscard]] std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax,
                                                             const ParsedArguments &arguments);

// The note that tells the user where the column names seem to be.
[[nodiscard]] QString PreambleNote(const ScannedWorkbook &scanned);

// Opens and scans the workbook, or reports why it cannot be read and
// returns nullopt.
[[nodiscard]] std::optional<ScannedWorkbook> OpenAndScan(const QString &path, const SheetScanParams &layout,
                                                         const WorkbookOpenOptions &openOptions);
