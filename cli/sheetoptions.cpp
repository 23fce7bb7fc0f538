#include "cli/sheetoptions.h"

#include "cli/commandline.h"
#include "sheet/workbook.h"

QList<OptionSpec> SheetLayoutOptions()
{
    return {
        {QStringLiteral("advance"), QStringLiteral("COLUMNS"),
         QStringLiteral("Advance Mode: the sheet has COLUMNS columns (0 to %1), named\n"
                        "\"col 1\", \"col 2\"...; records start on row 1")
             .arg(kMaxScanColumns)},
        {QStringLiteral("names"),
         {},
         QStringLiteral("with --advance: row 1 holds the column names (an empty one\n"
                        "keeps its \"col N\"); records start on row 2")},
    };
}

std::optional<SheetScanParams> SheetLayoutFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    SheetScanParams layout;
    if (!arguments.IsSet(QStringLiteral("advance"))) {
        if (arguments.IsSet(QStringLiteral("names"))) {
            UsageError(syntax, QStringLiteral("--names needs --advance"));
            return std::nullopt;
        }
        return layout; // Standard Mode: names in row 1, up to the first empty one
    }
    const QString text = arguments.Value(QStringLiteral("advance"));
    bool bNumber = false;
    const uint columns = text.toUInt(&bNumber);
    if (!bNumber || columns > kMaxScanColumns) {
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
    auto opened = Workbook::Open(path, openOptions);
    if (!opened) {
        ReportError(QStringLiteral("%1: %2").arg(path, opened.Error().message));
        return std::nullopt;
    }
    ScannedWorkbook scanned;
    scanned.workbook = std::move(opened).Value();
    scanned.scan = ScanSheet(*scanned.workbook, layout);
    scanned.firstRecordRow = FirstRecordRow(layout.advanceMode, layout.firstRowHasNames);
    return scanned;
}
