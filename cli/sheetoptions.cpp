/*
 * Reads the options that say which part of a sheet holds the table, opens and scans the workbook
 * with them, and words the notes about what the scan passed over. SheetLayoutFrom checks the
 * options against each other and yields the SheetScanParams, which reach OpenAndScan inside
 * ScanParams. The functions after it take the finished ScannedWorkbook and only build texts or a
 * summary; printing is left to the caller. An empty text or list from them means there is nothing
 * to tell.
 */
#include "cli/sheetoptions.h"

#include "cli/commandline.h"

#include <QRegularExpression>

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
        SheetChoiceOption(),
        {QStringLiteral("all-rows"),
         {},
         QStringLiteral("read the records down to the sheet's last row with text instead\n"
                        "of stopping at five blank rows; the blank rows between are blank\n"
                        "records")},
        {QStringLiteral("all-columns"),
         {},
         QStringLiteral("read the columns on to the sheet's last column with text instead\n"
                        "of stopping at the first empty name; an empty name is \"col N\"")},
    };
}

OptionSpec SheetChoiceOption()
{
    return {QStringLiteral("sheet"), QStringLiteral("NAME|N"),
            QStringLiteral("read the sheet of that name, or the Nth sheet from 1 ('scan'\n"
                           "lists them); the first sheet by default")};
}

namespace {
// The row of --header-row, or nullopt after reporting a usage error.
std::optional<std::uint32_t> HeaderRowFrom(const CommandSpec &syntax, const ParsedArguments &arguments)
{
    // Row 1 is the default, and returning here skips the test against --advance below, so
    // --advance without --names is accepted as long as no header row is given.
    if (!arguments.IsSet(QStringLiteral("header-row")))
        return 1;
    const QString text = arguments.Value(QStringLiteral("header-row"));
    bool isNumber = false;
    const uint row = text.toUInt(&isNumber);
    // toUInt refuses signs of minus and other text, the second test refuses 0, and the last one
    // refuses rows past the limit.
    if (!isNumber || row < 1 || row > kMaxHeaderRow) {
        UsageError(
            syntax,
            QStringLiteral("--header-row needs a row number from 1 to %1, not '%2'").arg(kMaxHeaderRow).arg(text));
        return std::nullopt;
    }
    // With --advance alone the columns are called "col 1", "col 2" and so on, and no row is read
    // for names, so a header row would contradict it. Even "--header-row 1" is refused then.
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
    layout.allRows = arguments.IsSet(QStringLiteral("all-rows"));
    layout.allColumns = arguments.IsSet(QStringLiteral("all-columns"));
    if (!arguments.IsSet(QStringLiteral("advance"))) {
        // --names only changes Advance Mode; without --advance the names come from the header row
        // anyway, so the option is reported instead of being ignored.
        if (arguments.IsSet(QStringLiteral("names"))) {
            UsageError(syntax, QStringLiteral("--names needs --advance"));
            return std::nullopt;
        }
        return layout; // Standard Mode: names in row 1, up to the first empty one
    }
    const QString text = arguments.Value(QStringLiteral("advance"));
    bool isNumber = false;
    const uint columns = text.toUInt(&isNumber);
    // There is no lower test because 0 is an accepted count and toUInt already fails on "-1".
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

std::variant<ScannedWorkbook, int> OpenAndScan(const ScanParams &params)
{
    NoScanPreview noPreview;
    // RunScan needs a preview object to call; this one stands in for a display, as the command
    // line shows no preview.
    auto scanned = RunScan(params, noPreview);
    if (!scanned) {
        ReportError(QStringLiteral("%1: %2").arg(params.path, scanned.Error().message));
        // A sheet that is not there is a wrong argument.
        return scanned.Error().code == SheetError::Code::NoSuchSheet ? ExitStatus::kUsage : ExitStatus::kUnreadable;
    }
    return std::move(scanned).Value();
}

QString SheetOptionText(const QString &sheetName)
{
    // Names made of these characters can be pasted into a shell as they are. A space or a quote
    // fails the match, and so does an empty name, which the line below turns into ''. The
    // expression is static so it is compiled once.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_.,:@%+=-]+$"));
    if (kPlain.match(sheetName).hasMatch())
        return sheetName;
    // A quote cannot be escaped inside single quotes, so each one closes the text, adds an escaped
    // quote and opens it again: It's me becomes 'It'\''s me'. replace() changes its string in
    // place, hence the copy of the const name.
    return u'\'' + QString(sheetName).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString SuggestedSheetNote(const QString &sheetName)
{
    // The name appears twice: as it is for reading, and quoted where needed for pasting into a
    // command. One arg call fills both places, so a "%2" in a sheet name is not taken for a
    // placeholder.
    return QStringLiteral("the contacts seem to be on the sheet \"%1\"; give --sheet %2")
        .arg(sheetName, SheetOptionText(sheetName));
}

QStringList LeftOutNotes(const ScannedWorkbook &scanned)
{
    QStringList notes;
    // Names read above a preamble's end are not the table's: that note
    // comes first, and these would only lead astray.
    if (scanned.ReadsPreamble())
        return notes;
    const SheetScanResult &scan = scanned.scan;
    // The count covers rows with text, while the range runs from the first to the last of them, so
    // the two can differ. A single row 12 below a gap of 5 reads "1 row with text below a gap of 5
    // empty rows (rows 12 to 12) was not read".
    if (scan.rowsNotRead.count > 0)
        notes.append(QStringLiteral("%1 %2 with text below a gap of %3 empty rows (rows %4 to %5) %6 not read; give "
                                    "--all-rows to read them")
                         .arg(scan.rowsNotRead.count)
                         .arg(scan.rowsNotRead.count == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                         .arg(scan.gapRows)
                         .arg(scan.rowsNotRead.first)
                         .arg(scan.rowsNotRead.last)
                         .arg(scan.rowsNotRead.count == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    // In Advance Mode the columns end at the count given, not at a name.
    const QString where = scanned.advanceMode
                              ? QStringLiteral("right of the %1 asked for").arg(scan.columns.size())
                              : QStringLiteral("from the empty name in column %1 on").arg(scan.columns.size() + 1);
    // With 3 columns read, the place is "from the empty name in column 4 on", as the scan stopped
    // at the column after the last one it kept; in Advance Mode it is "right of the 3 asked for".
    if (scan.columnsNotRead.count > 0)
        notes.append(
            QStringLiteral("%1 %2 with text %3 (columns %4 to %5) %6 not read; give --all-columns to read them")
                .arg(scan.columnsNotRead.count)
                .arg(scan.columnsNotRead.count == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
                .arg(where)
                .arg(scan.columnsNotRead.first)
                .arg(scan.columnsNotRead.last)
                .arg(scan.columnsNotRead.count == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    return notes;
}

QString OtherSheetsNote(const ScannedWorkbook &scanned)
{
    const Workbook &workbook = *scanned.workbook;
    // With a single sheet there is no other one to offer, so the text is empty and RunScanCommand
    // prints no note.
    if (workbook.sheets().size() < 2)
        return {};
    // sheetIndex() counts from 0, but --sheet counts from 1, so index 0 is shown as sheet 1.
    return QStringLiteral("the workbook has %1 sheets: %2; this is sheet %3; give --sheet NAME|N to read another")
        .arg(workbook.sheets().size())
        .arg(DescribeSheets(workbook.sheets()))
        .arg(workbook.sheetIndex() + 1);
}

RunSummary LeftOutSummary(const ScannedWorkbook &scanned)
{
    RunSummary summary;
    // The counts are taken from the scan itself, not from the notes: when a preamble was read,
    // LeftOutNotes is empty, yet the rows and columns not read are still counted here.
    if (scanned.scan.rowsNotRead.count > 0)
        summary.add(SummaryKinds::kRowsNotRead, scanned.scan.rowsNotRead.count);
    if (scanned.scan.columnsNotRead.count > 0)
        summary.add(SummaryKinds::kColumnsNotRead, scanned.scan.columnsNotRead.count);
    // The wording is shared with the scan command's notes, so a change in LeftOutNotes shows up in
    // both places.
    for (const QString &note : LeftOutNotes(scanned))
        summary.detail(note);
    if (const QString others = OtherSheetsNotRead(scanned.workbook->sheets(), scanned.workbook->sheetIndex());
        !others.isEmpty())
        summary.note(QStringLiteral("sheets"), others);
    return summary;
}

QString PreambleNote(const ScannedWorkbook &scanned)
{
    // One arg call fills both places of %1: a suggested row of 4 gives "on row 4" and
    // "--header-row 4". Call it only when a row is suggested, as RunScanCommand does by testing
    // ReadsPreamble() first; the row is not checked here.
    return QStringLiteral("the column names seem to be on row %1, after a preamble; give --header-row %1 to use them")
        .arg(scanned.suggestedHeaderRow);
}
