/*
 * Sorts a command's arguments into positionals and option values by the command's table, and
 * builds its usage and help text from that same table. Parsing goes from left to right and ends at
 * the first error or request for help or version, giving an exit status in place of the arguments.
 * The number of positionals is checked only once the whole list is read.
 */
#include "cli/commandarguments.h"

#include "cli/commandline.h"
#include "core/appinfo.h"

namespace {
// The result points into the command's own table, so it is valid only as long as that table lives.
const OptionSpec *FindOption(const CommandSpec &syntax, const QString &name)
{
    for (const OptionSpec &option : syntax.options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

QString OptionColumn(const OptionSpec &option)
{
    return QStringLiteral("--") + option.name + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName);
}
} // namespace

// Takes the last value, so a repeatable option given as "a" and then "b" answers "b". A flag and
// an option not given both answer with empty text; IsSet() tells them apart.
QString ParsedArguments::Value(const QString &name) const
{
    const QStringList values = m_values.value(name);
    return values.isEmpty() ? QString() : values.last();
}

namespace {
QString UsageLines(const CommandSpec &syntax);

// An argument the command does not take: its usage, then what was wrong, so
// the last line says it.
int ArgumentError(const CommandSpec &syntax, const QString &message)
{
    WriteText(stderr, UsageLines(syntax));
    return UsageError(syntax, message);
}
} // namespace

std::variant<ParsedArguments, int> ParseCommandArguments(const CommandSpec &syntax, const QStringList &arguments)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is a positional, and after "--" so is everything else, even text that begins
        // with dashes.
        if (optionsEnded || argument == u'-' || !argument.startsWith(u'-')) {
            parsed.m_positionals.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Answered at once, so help appears even when a later argument is wrong or a needed one is
        // missing; an error earlier in the list comes first.
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            return WriteText(stdout, CommandHelp(syntax)) ? ExitStatus::kOk : ExitStatus::kFailure;
        }
        if (argument == QLatin1String("-V") || argument == QLatin1String("--version"))
            return WriteText(stdout, AppInfo::kAppTitle + u'\n') ? ExitStatus::kOk : ExitStatus::kFailure;
        if (!argument.startsWith(QLatin1String("--")))
            return ArgumentError(syntax, QStringLiteral("unknown option '%1'").arg(argument));
        const qsizetype equals = argument.indexOf(u'=');
        // In "--timeout=30" the sign is at 9, so 7 characters from position 2 give "timeout".
        // Without a sign the length -1 takes the rest.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const OptionSpec *option = FindOption(syntax, name);
        if (!option)
            return ArgumentError(syntax, QStringLiteral("unknown option '--%1'").arg(name));
        QString value;
        if (option->valueName.isEmpty()) {
            // Even "--name=" with nothing after the sign is refused for a flag.
            if (equals >= 0)
                return ArgumentError(syntax, QStringLiteral("--%1 takes no value").arg(name));
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes. Moving
            // the index on keeps the loop from reading it a second time.
            value = arguments[++i];
        } else {
            return ArgumentError(syntax, QStringLiteral("--%1 needs a value (%2)").arg(name, option->valueName));
        }
        if (!option->repeatable && parsed.m_values.contains(name))
            return ArgumentError(syntax, QStringLiteral("--%1 is given more than once").arg(name));
        parsed.m_values[name].append(value);
    }
    const qsizetype count = parsed.m_positionals.size();
    if (count < syntax.minPositionals || count > syntax.maxPositionals) {
        if (count > syntax.maxPositionals)
            return ArgumentError(syntax, QStringLiteral("unexpected argument '%1'").arg(parsed.m_positionals.last()));
        // The first word of the synopsis names what is missing, as in "WORKBOOK [--sheet NAME|N]",
        // so a command that needs a positional must put it first.
        return ArgumentError(syntax, QStringLiteral("missing argument: %1").arg(syntax.synopsis.section(u' ', 0, 0)));
    }
    return parsed;
}

namespace {
QString UsageLines(const CommandSpec &syntax)
{
    return QStringLiteral("Usage: lumora-convert %1\n").arg((syntax.name + u' ' + syntax.synopsis).trimmed());
}
} // namespace

QString CommandHelp(const CommandSpec &syntax)
{
    QString help = UsageLines(syntax) + syntax.summary + u'\n';
    // Starts from the longer of the two fixed rows, so those line up even when the command's own
    // options are short.
    qsizetype width = QStringLiteral("-V, --version").size();
    for (const OptionSpec &option : syntax.options)
        width = std::max(width, OptionColumn(option).size());
    // Two leading spaces and two of padding make the 4, which sets continued help lines under the
    // first.
    const QString indent(width + 4, u' ');
    help += QStringLiteral("\nOptions:\n");
    for (const OptionSpec &option : syntax.options) {
        const QStringList lines = option.help.split(u'\n');
        help += QStringLiteral("  ") + OptionColumn(option).leftJustified(width + 2) + lines.first() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            help += indent + lines[i] + u'\n';
    }
    help += QStringLiteral("  ") + QStringLiteral("-h, --help").leftJustified(width + 2) +
            QStringLiteral("show this help and exit\n");
    help += QStringLiteral("  ") + QStringLiteral("-V, --version").leftJustified(width + 2) +
            QStringLiteral("show the version and exit\n");
    if (!syntax.epilogue.isEmpty())
        help += u'\n' + syntax.epilogue;
    return help;
}

int UsageError(const CommandSpec &syntax, const QString &message)
{
    // Both texts go in with one arg() call, so a "%1" inside the message is not replaced in turn.
    ReportError(QStringLiteral("%1: %2; try 'lumora-convert %1 --help'").arg(syntax.name, message));
    return ExitStatus::kUsage;
}
