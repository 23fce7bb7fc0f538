/*
 * Declares the --date-order option and turns its value into DateReadingOptions. Without the
 * option, chosen keeps its default and no order is forced; a name DateOrderNamed does not know
 * ends in a usage error.
 */
#include "cli/dateorderargument.h"

#include "cli/commandarguments.h"

namespace {
const QString kName = QStringLiteral("date-order");
} // namespace

OptionSpec DateOrderOption()
{
    return {kName, QStringLiteral("ORDER"),
            QStringLiteral("DMY, MDY or YMD: how to read dates such as 04/06/1964 whose first\n"
                           "two numbers could each be the month; without it, each date column\n"
                           "by its own values, else by the locale (LC_TIME; C is MDY)")};
}

std::optional<DateReadingOptions> DateReadingFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    DateReadingOptions options;
    // Set before the early return, so it holds whether or not an order was given.
    options.adviseCommandLine = true;
    if (!arguments.IsSet(kName))
        return options;
    options.chosen = DateOrderNamed(arguments.Value(kName));
    if (!options.chosen) {
        UsageError(syntax, QStringLiteral("--date-order takes DMY, MDY or YMD, not '%1'").arg(arguments.Value(kName)));
        return std::nullopt;
    }
    return options;
}
