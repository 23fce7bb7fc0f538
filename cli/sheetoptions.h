#pragma once

#include "cli/commandarguments.h"
#include "sheet/sheetscan.h"

#include <memory>
#include <optional>

class Workbook;
struct WorkbookOpenOptions;

// The options that choose how a sheet is laid out, shared by the commands
// that scan: "--advance COLUMNS" and "--names".
[[nodiscard]] QList<OptionSpec> SheetLayoutOptions();

// The layout the options ask for, or nullopt after reporting a usage error.
[[nodiscard]] std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax,
                                                             const ParsedArguments &arguments);

// A workbook opened and scanned as the wizard's scan does it.
struct ScannedWorkbook {
    std::shared_ptr<const Workbook> workbook;
    SheetScanResult scan;
    std::uint32_t firstRecordRow = 2;
};

// Opens and scans the workbook, or reports why it cannot be read and
// returns nullopt.
[[nodiscard]] std::optional<ScannedWorkbook> OpenAndScan(const QString &path, const SheetScanParams &layout,
                                                         const WorkbookOpenOptions &openOptions);
