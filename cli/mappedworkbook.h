#pragma once

#include "cli/commandarguments.h"
#include "cli/sheetoptions.h"
#include "contact/fieldmapping.h"

#include <QString>

#include <variant>

// "--map COLUMN=FIELD", "--map auto" and "--map-file FILE": how the commands
// that read records pair the sheet's columns with contact fields.
[[nodiscard]] QList<OptionSpec> MappingOptions();

// A workbook opened and scanned, its columns paired with fields.
struct MappedWorkbook {
    QString workbookPath; // absolute
    ScannedWorkbook scanned;
    // How it was opened (the sheet, the encoding), for reading it again.
    WorkbookOpenOptions openOptions;
    FieldMappingList pairs;
};

// Reads the mapping options and the mapping file, opens and scans the
// workbook (the first positional argument) with the layout and encoding
// options, and pairs the columns; reports what --map-file left out and what
// --map auto paired unless quiet. The exit status to end with when any of
// it fails, after reporting why.
[[nodiscard]] std::variant<MappedWorkbook, int>
OpenMappedWorkbook(const CommandSpec &syntax, const ParsedArguments &args, const SheetScanParams &layout, bool quiet);
