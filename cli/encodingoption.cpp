#include "cli/encodingoption.h"

#include "sheet/csv/csvdecoding.h"

namespace {
const QString kName = QStringLiteral("encoding");

QString UnknownEncoding(const QString &name)
{
    return QStringLiteral("unknown encoding '%1'; try a name such as UTF-8, windows-1252 or Shift_JIS").arg(name);
}
} // namespace

OptionSpec EncodingOption()
{
    return {kName, QStringLiteral("NAME"),
            QStringLiteral("read a text file (.csv, .tsv, .txt) without a byte-order mark in\n"
                           "this encoding (Shift_JIS, windows-1251, ...); without it, valid\n"
                           "UTF-8 is read as UTF-8 and anything else as windows-1252")};
}

std::optional<WorkbookOpenOptions> OpenOptionsFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    WorkbookOpenOptions options;
    if (arguments.IsSet(QStringLiteral("sheet")))
        options.sheet = arguments.Value(QStringLiteral("sheet"));
    if (!arguments.IsSet(kName))
        return options;
    options.textEncoding = arguments.Value(kName);
    if (!IsKnownTextEncoding(options.textEncoding)) {
        UsageError(syntax, UnknownEncoding(options.textEncoding));
        return std::nullopt;
    }
    return options;
}

namespace {
// Takes "--NAME VALUE" or "--NAME=VALUE" out of a plain argument list.
// Returns the usage error for a missing or repeated value, else an empty
// text; given tells whether the option was there.
QString TakeValueOption(QStringList &arguments, const QString &name, const QString &missing, QString &value,
                        bool &given)
{
    const QString option = QStringLiteral("--") + name;
    given = false;
    for (qsizetype i = 0; i < arguments.size();) {
        QString text;
        if (arguments[i] == option) {
            if (i + 1 == arguments.size())
                return missing;
            text = arguments.takeAt(i + 1);
        } else if (arguments[i].startsWith(option + u'=')) {
            text = arguments[i].mid(option.size() + 1);
        } else {
            ++i;
            continue;
        }
        arguments.removeAt(i);
        if (given)
            return QStringLiteral("%1 is given more than once").arg(option);
        value = text;
        given = true;
    }
    return {};
}
} // namespace

QString TakeEncodingOption(QStringList &arguments, WorkbookOpenOptions &options)
{
    QString name;
    bool given = false;
    if (QString error = TakeValueOption(arguments, kName,
                                        QStringLiteral("--encoding needs an encoding name, such as windows-1252 or "
                                                       "Shift_JIS"),
                                        name, given);
        !error.isEmpty())
        return error;
    if (!given)
        return {};
    if (!IsKnownTextEncoding(name))
        return UnknownEncoding(name);
    options.textEncoding = name;
    return {};
}

QString TakeSheetOption(QStringList &arguments, WorkbookOpenOptions &options)
{
    bool given = false;
    return TakeValueOption(arguments, QStringLiteral("sheet"),
                           QStringLiteral("--sheet needs a sheet's name or number from 1"), options.sheet, given);
}
