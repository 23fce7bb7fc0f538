#include "cli/scancommand.h"

#include "cli/commandarguments.h"
#include "cli/commandline.h"
#include "cli/encodingoption.h"
#include "cli/sheetoptions.h"
#include "sheet/celltextescape.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const CommandSpec &Syntax()
{
    static const CommandSpec syntax{
        QStringLiteral("scan"),
        QStringLiteral("WORKBOOK [--advance COLUMNS [--names]] [--header-row N] [--encoding NAME] [--json]"),
        QStringLiteral("Scans the first sheet as the wizard does and prints its columns, one a\n"
                       "line (number from 1, a tab, the name; backslash, tab and line breaks in\n"
                       "a name written as \\\\, \\t, \\n, \\r, other control characters as \\xHH or\n"
                       "\\uHHHH, past 200 characters cut with ...), then \"records\", a tab and the record\n"
                       "count: the rows up to the first run of five blank rows. When rows before\n"
                       "the table look like a preamble (a title, a note, blank lines), a note on\n"
                       "standard error names the row the column names seem to be on."),
        SheetLayoutOptions() + QList<OptionSpec>{EncodingOption(),
                                                 {QStringLiteral("json"),
                                                  {},
                                                  QStringLiteral("print {\"columns\": [...], \"records\": N, "
                                                                 "\"headerRow\": H, \"firstRecordRow\": R,\n"
                                                                 "\"suggestedHeaderRow\": S}; S is null when no\n"
                                                                 "preamble was found")}},
        QStringLiteral("Exit status: 0 on success, 2 on wrong arguments, 3 when the workbook\n"
                       "cannot be read.\n"),
        1,
        1,
    };
    return syntax;
}

// A column name on one line of a terminal: escaped, and cut where a name
// stops being one.
QString HeaderShown(const QString &name)
{
    constexpr qsizetype kMaxShown = 200;
    if (name.size() <= kMaxShown)
        return EscapeCellText(name);
    return EscapeCellText(name.left(name.at(kMaxShown - 1).isHighSurrogate() ? kMaxShown + 1 : kMaxShown)) + u'…';
}

QString PlainText(const ScannedWorkbook &scanned)
{
    QString text;
    for (qsizetype i = 0; i < scanned.scan.columns.size(); ++i)
        text += QString::number(i + 1) + u'\t' + HeaderShown(scanned.scan.columns[i]) + u'\n';
    return text + QStringLiteral("records\t%1\n").arg(scanned.scan.recordCount);
}

QString JsonText(const ScannedWorkbook &scanned)
{
    const QJsonArray columns = QJsonArray::fromStringList(scanned.scan.columns);
    const QString list = QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact));
    const QString suggested =
        scanned.suggestedHeaderRow > 0 ? QString::number(scanned.suggestedHeaderRow) : QStringLiteral("null");
    return QStringLiteral("{\"columns\": %1, \"records\": %2, \"headerRow\": %3, \"firstRecordRow\": %4, "
                          "\"suggestedHeaderRow\": %5}\n")
        .arg(list)
        .arg(scanned.scan.recordCount)
        .arg(scanned.headerRow)
        .arg(scanned.firstRecordRow)
        .arg(suggested);
}
} // namespace

int RunScanCommand(const QStringList &arguments)
{
    const auto parsed = ParseCommandArguments(Syntax(), arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    const ParsedArguments &args = std::get<ParsedArguments>(parsed);
    const std::optional<SheetScanParams> layout = SheetLayoutFrom(Syntax(), args);
    if (!layout)
        return ExitStatus::kUsage;
    const std::optional<WorkbookOpenOptions> openOptions = OpenOptionsFrom(Syntax(), args);
    if (!openOptions)
        return ExitStatus::kUsage;
    const std::optional<ScannedWorkbook> scanned = OpenAndScan(args.Positionals().first(), *layout, *openOptions);
    if (!scanned)
        return ExitStatus::kUnreadable;
    const bool json = args.IsSet(QStringLiteral("json"));
    if (!json && scanned->ReadsPreamble())
        ReportError(QStringLiteral("note: %1").arg(PreambleNote(*scanned)));
    const QString text = json ? JsonText(*scanned) : PlainText(*scanned);
    if (!WriteText(stdout, text) || std::fflush(stdout) != 0) {
        ReportError(QStringLiteral("cannot write the scan to standard output"));
        return ExitStatus::kFailure;
    }
    return ExitStatus::kOk;
}
