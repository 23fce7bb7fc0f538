#pragma once

#include "cli/commandarguments.h"
#include "sheet/sheetscan.h"

#include <memory>
#include <optional>

class Workbook;
struct WorkbookOpenOptions;

// The options that choose how a sheet is laid out, shared by the commands
// that scan: "--advance COLUMNS", "--names" and "--header-row N".
[[nodiscard]] QList<OptionSpec> SheetLayoutOptions();

// The layout the options ask for, or nullopt after reporting a usage error.
[[nodiscard]] std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax,
                                                             const ParsedArguments &arguments);

// A workbook opened and scanned as the wizard's scan does it.
struct ScannedWorkbook {
    std::shared_ptr<const Workbook> workbook;
    SheetScanResult scan;
    std::uint32_t headerRow = 1;
    std::uint32_t firstRecordRow = 2;
    // Row of the column names found below a preamble, or 0.
    std::uint32_t suggestedHeaderRow = 0;

    // The names the scan read lie above a preamble's end: they are not the
    // table's column names.
    [[nodiscard]] bool ReadsPreamble() const { return suggestedHeaderRow > headerRow; }
};

// The note that tells the user where the column names seem to be.
[[nodiscard]] QString PreambleNote(const ScannedWorkbook &scanned);

// Opens and scans the workbook, or reports why it cannot be read and
// returns nullopt.
[[nodiscard]] std::optional<ScannedWorkbook> OpenAndScan(const QString &path, const SheetScanParams &layout,
                                                         const WorkbookOpenOptions &openOptions);
