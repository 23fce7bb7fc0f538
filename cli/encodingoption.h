#pragma once

#include "cli/commandarguments.h"
#include "sheet/workbook.h"

#include <QStringList>

#include <optional>

// "--encoding NAME": the encoding of a text file that declares none (no
// byte-order mark), by any name Qt's string converters know.
[[nodiscard]] OptionSpec EncodingOption();

// The open options the parsed arguments ask for (the encoding, and the
// sheet of "--sheet" where the command has it), or nullopt after reporting
// an unknown encoding name as a usage error.
[[nodiscard]] std::optional<WorkbookOpenOptions> OpenOptionsFrom(const CommandSpec &syntax,
                                                                 const ParsedArguments &arguments);
