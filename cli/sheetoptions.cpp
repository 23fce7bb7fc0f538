#include "cli/sheetoptions.h"

#include "cli/commandline.h"

QList<OptionSpec> SheetLayoutOptions()
{
    return {
        {QStringLiteral("advance"), QStringLiteral("COLUMNS"),
         QStringLiteral("Advance Mode: the sheet has COLUMNS columns (0 to %1), named\n"
                        "\"col 1\", \"col 2\"...; records start on row 1")
             .arg(kMaxScanColumns)},
        {QStringLiteral("names"),
         {},
         QStringLiteral("with --advance: the header row (row 1 unless --header-row) holds\n"
                        "the column names (an empty one keeps its \"col N\"); records\n"
                        "start on the row below")},
        {QStringLiteral("header-row"), QStringLiteral("N"),
         QStringLiteral("the column names are on row N (1 by default), the records start\n"
                        "on the row below; the rows above are passed over, as a title or\n"
                        "a note before the table ('scan' reports the row it suggests)")},
    };
}

namespace {
// The row of --header-row, or nullopt after reporting a usage error.
std::optional<std::uint32_t> HeaderRowFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    if (!arguments.IsSet(QStringLiteral("header-row")))
        return 1;
    const QString text = arguments.Value(QStringLiteral("header-row"));
    bool isNumber = false;
    const uint row = text.toUInt(&isNumber);
    if (!isNumber || row < 1 || row > kMaxHeaderRow) {
        UsageError(
            syntax,
            QStringLiteral("--header-row needs a row number from 1 to %1, not '%2'").arg(kMaxHeaderRow).arg(text));
        return std::nullopt;
    }
    if (arguments.IsSet(QStringLiteral("advance")) && !arguments.IsSet(QStringLiteral("names"))) {
        UsageError(syntax, QStringLiteral("--header-row needs column names: with --advance, give --names too"));
        return std::nullopt;
    }
    return row;
}
} // namespace

std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    SheetScanParams layout;
    const std::optional<std::uint32_t> headerRow = HeaderRowFrom(syntax, arguments);
    if (!headerRow)
        return std::nullopt;
    layout.headerRow = *headerRow;
    if (!arguments.IsSet(QStringLiteral("advance"))) {
        if (arguments.IsSet(QStringLiteral("names"))) {
            UsageError(syntax, QStringLiteral("--names needs --advance"));
            return std::nullopt;
        }
        return layout; // Standard Mode: names in row 1, up to the first empty one
    }
    const QString text = arguments.Value(QStringLiteral("advance"));
    bool isNumber = false;
    const uint columns = text.toUInt(&isNumber);
    if (!isNumber || columns > kMaxScanColumns) {
        UsageError(
            syntax,
            QStringLiteral("--advance needs a column count from 0 to %1, not '%2'").arg(kMaxScanColumns).arg(text));
        return std::nullopt;
    }
    layout.advanceMode = true;
    layout.firstRowHasNames = arguments.IsSet(QStringLiteral("names"));
    layout.columnCount = columns;
    return layout;
}

std::optional<ScannedWorkbook> OpenAndScan(const QString &path, const SheetScanParams &layout,
                                           const WorkbookOpenOptions &openOptions)
{
    NoScanPreview noPreview;
    auto scanned = RunScan(ScanParams{path, openOptions, layout}, noPreview);
    if (!scanned) {
        ReportError(QStringLiteral("%1: %2").arg(path, scanned.Error().message));
        return std::nullopt;
    }
    return std::move(scanned).Value();
}

QString PreambleNote(const ScannedWorkbook &scanned)
{
    return QStringLiteral("the column names seem to be on row %1, after a preamble; give --header-row %1 to use them")
        .arg(scanned.suggestedHeaderRow);
}
