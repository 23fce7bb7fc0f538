/*
 * Runs the scan command: checks the arguments, opens and scans the workbook, then prints the
 * result as plain lines or as one JSON object. RunScanCommand drives the steps in order, and each
 * one that fails ends the command with its own exit status. Standard output carries just the
 * result, while notes and errors go through ReportError, so a script can read the output without
 * filtering it. PlainText and JsonText build the whole text before anything is written.
 */
#include "cli/scancommand.h"

#include "cli/commandarguments.h"
#include "cli/commandline.h"
#include "cli/encodingoption.h"
#include "cli/sheetoptions.h"
#include "cli/standardinput.h"
#include "convert/cellsoutside.h"
#include "mapping/sheetsuggestion.h"
#include "sheet/celltextescape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const CommandSpec &Syntax()
{
    // Built on the first call and kept until the program ends, so the reference stays valid and
    // the parser and the option readers are given the same object.
    static const CommandSpec syntax{
        QStringLiteral("scan"),
        QStringLiteral("WORKBOOK [--advance COLUMNS [--names]] [--header-row N] [--sheet NAME|N]\n"
                       "       [--all-rows] [--all-columns] [--encoding NAME] [--json]"),
        QStringLiteral("Scans a sheet (the first by default) as the wizard does and prints its\n"
                       "columns, one a line (number from 1, a tab, the name; backslash, tab and\n"
                       "line breaks in a name written as \\\\, \\t, \\n, \\r, other control characters\n"
                       "as \\xHH or \\uHHHH, past 200 characters cut with ...), then \"records\", a\n"
                       "tab and the record count: the rows up to the first run of five blank rows.\n"
                       "Notes on standard error name the row the column names seem to be on\n"
                       "when rows before the table look like a preamble (a title, a note, blank\n"
                       "lines), the workbook's other sheets and the one the contacts seem to be\n"
                       "on, and the rows and columns with text that were not read. A WORKBOOK\n"
                       "of \"-\" reads delimited text from standard input."),
        SheetLayoutOptions() +
            QList<OptionSpec>{EncodingOption(),
                              {QStringLiteral("json"),
                               {},
                               QStringLiteral("print {\"columns\": [...], \"records\": N, "
                                              "\"headerRow\": H, \"firstRecordRow\": R,\n"
                                              "\"suggestedHeaderRow\": S, \"sheets\": [{\"name\": ...,\n"
                                              "\"hidden\": B}, ...], \"sheet\": NAME, "
                                              "\"suggestedSheet\": NAME,\n"
                                              "\"rowsNotRead\": N, \"columnsNotRead\": N}; S is null "
                                              "when no\npreamble was found, suggestedSheet when no "
                                              "other sheet is\nsuggested")}},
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
    // The limit counts the UTF-16 units of the name itself, before escaping, so a short name full
    // of control characters is shown whole even if its escaped form is longer than 200.
    if (name.size() <= kMaxShown)
        return EscapeCellText(name);
    return EscapeCellText(name.left(name.at(kMaxShown - 1).isHighSurrogate() ? kMaxShown + 1 : kMaxShown)) + u'…';
}

QString PlainText(const ScannedWorkbook &scanned)
{
    QString text;
    // Columns are numbered from 1 because ResolveColumns takes such numbers for --map. HeaderShown
    // escapes tabs and line breaks, so a name cannot add a line or a field of its own.
    for (qsizetype i = 0; i < scanned.scan.columns.size(); ++i)
        text += QString::number(i + 1) + u'\t' + HeaderShown(scanned.scan.columns[i]) + u'\n';
    return text + QStringLiteral("records\t%1\n").arg(scanned.scan.recordCount);
}

QString CompactJson(const QJsonArray &array)
{
    // The compact form puts no line breaks between the elements, which keeps the output of
    // JsonText on a single line.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A JSON string: the text inside a one-string array.
QString JsonString(const QString &text)
{
    // QJsonDocument takes an array or an object, not a lone string, so the text is wrapped in an
    // array and the brackets are cut off again: the text A1 becomes ["A1"] and then "A1", with the
    // quotes and escapes already in place.
    const QString array = CompactJson(QJsonArray{text});
    return array.mid(1, array.size() - 2);
}

QString JsonText(const ScannedWorkbook &scanned, const QString &suggestedSheet)
{
    // Sheet rows count from 1, so 0 is free to mean that no header row is suggested; it is written
    // as null rather than as a row number.
    const QString suggested =
        scanned.suggestedHeaderRow > 0 ? QString::number(scanned.suggestedHeaderRow) : QStringLiteral("null");
    QJsonArray sheets;
    for (const SheetEntry &sheet : scanned.workbook->sheets())
        sheets.append(QJsonObject{{QStringLiteral("name"), sheet.name}, {QStringLiteral("hidden"), sheet.hidden}});
    // The template fixes the order of the keys as the help text lists them; a QJsonObject would
    // sort them by name.
    return QStringLiteral("{\"columns\": %1, \"records\": %2, \"headerRow\": %3, \"firstRecordRow\": %4, "
                          "\"suggestedHeaderRow\": %5, \"sheets\": %6, \"sheet\": %7, \"suggestedSheet\": %8, "
                          "\"rowsNotRead\": %9, \"columnsNotRead\": %10}\n")
        .arg(CompactJson(QJsonArray::fromStringList(scanned.scan.columns)))
        .arg(scanned.scan.recordCount)
        .arg(scanned.headerRow)
        .arg(scanned.firstRecordRow)
        .arg(suggested, CompactJson(sheets), JsonString(scanned.workbook->SheetName()),
             suggestedSheet.isEmpty() ? QStringLiteral("null") : JsonString(suggestedSheet))
        .arg(scanned.scan.rowsNotRead.count)
        .arg(scanned.scan.columnsNotRead.count);
}
} // namespace

int RunScanCommand(const QStringList &arguments)
{
    const auto parsed = ParseCommandArguments(Syntax(), arguments);
    if (const int *status = std::get_if<int>(&parsed))
        return *status;
    // A reference into parsed, not a copy, so parsed has to stay alive and unchanged for the rest
    // of the function.
    const ParsedArguments &args = std::get<ParsedArguments>(parsed);
    // The layout and encoding options are checked before WorkbookFileOf is called, so a wrong
    // option ends the command before standard input is read for "-".
    const std::optional<SheetScanParams> layout = SheetLayoutFrom(Syntax(), args);
    if (!layout)
        return ExitStatus::kUsage;
    const std::optional<WorkbookOpenOptions> openOptions = OpenOptionsFrom(Syntax(), args);
    if (!openOptions)
        return ExitStatus::kUsage;
    // For "-", the file that keeps standard input's text.
    const QString file = WorkbookFileOf(args.Positionals().first());
    if (file.isEmpty())
        return ExitStatus::kFailure;
    const ScanParams params{file, *openOptions, *layout};
    const auto opened = OpenAndScan(params);
    if (const int *status = std::get_if<int>(&opened))
        return *status;
    // Points into opened, which owns the scan and the workbook; both are used until the text has
    // been built.
    const ScannedWorkbook *scanned = &std::get<ScannedWorkbook>(opened);
    const QString suggestedSheet = SuggestedSheet(params, *scanned);
    const bool json = args.IsSet(QStringLiteral("json"));
    // With --json these notes are left out, since the object has members for the suggested row,
    // the sheets, the suggested sheet and the rows and columns not read.
    if (!json) {
        // When this note is given, LeftOutNotes returns an empty list, so the user is told about
        // the header row first and not about gaps measured from the wrong row.
        if (scanned->ReadsPreamble())
            ReportError(QStringLiteral("note: %1").arg(PreambleNote(*scanned)));
        if (const QString sheets = OtherSheetsNote(*scanned); !sheets.isEmpty())
            ReportError(QStringLiteral("note: %1").arg(sheets));
        if (!suggestedSheet.isEmpty())
            ReportError(QStringLiteral("note: %1").arg(SuggestedSheetNote(suggestedSheet)));
        for (const QString &note : LeftOutNotes(*scanned))
            ReportError(QStringLiteral("note: %1").arg(note));
    }
    // Reported in both forms, because the JSON object has no member for it.
    if (const QString outside = CellsOutsideText(scanned->workbook->Sheet()); !outside.isEmpty())
        ReportError(QStringLiteral("note: ") + outside);
    const QString text = json ? JsonText(*scanned, suggestedSheet) : PlainText(*scanned);
    // Standard output is buffered, so a full disk or a closed pipe may show up only at the flush.
    // Without that test the command could end with kOk after losing its output.
    if (!WriteText(stdout, text) || std::fflush(stdout) != 0) {
        ReportError(QStringLiteral("cannot write the scan to standard output"));
        return ExitStatus::kFailure;
    }
    return ExitStatus::kOk;
}
