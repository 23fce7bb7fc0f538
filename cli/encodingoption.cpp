/*
 * Declares --encoding and builds the options a workbook is opened with from the parsed arguments.
 * The sheet is filled in first, so it is kept when the function returns early for want of an
 * encoding.
 */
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
    // The name is checked here, before the options reach any reader, so an unknown one is refused
    // even when the workbook is not a text file.
    if (!IsKnownTextEncoding(options.textEncoding)) {
        UsageError(syntax, UnknownEncoding(options.textEncoding));
        return std::nullopt;
    }
    return options;
}
