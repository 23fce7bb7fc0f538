#pragma once

#include "cli/commandarguments.h"
#include "convert/dateorderoption.h"

#include <optional>

// "--date-order DMY|MDY|YMD": how every date column's numbers that fit
// either order are read.
[[nodiscard]] OptionSpec DateOrderOption();

// The date reading the parsed arguments ask for, or nullopt after reporting
// a wrong order as a usage error.
[[nodiscard]] std::optional<DateReadingOptions> DateReadingFrom(const CommandSpec &syntax,
                                                                const ParsedArguments &arguments);
