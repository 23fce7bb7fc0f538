// lumora-convert on lists whose contacts are not all on the first sheet, not
// all above five blank rows, or not all left of an empty header cell:
// --sheet, --all-rows, --all-columns and the notes that name them.
#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Ends in a slash, so that a test can append a bare file name.
const QString kFolder = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/sheets/");

// Every test goes through here. Besides the exit code they read out, where scan and cells print
// their results, and err, which carries the notes and refusals.
CommandRun Run(const QStringList &arguments)
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), arguments);
}

// A missing file gives an empty string, in which a count of cards is 0; a test that expects cards
// therefore fails on its count.
QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The tests share no state and can run in any order: they only read the fixtures, and each one
// that writes makes a temporary folder of its own.
class tst_SheetOptions : public QObject {
    Q_OBJECT

private slots:
    void scanShouldListTheSheetsAndSuggestOne_data();
    void scanShouldListTheSheetsAndSuggestOne();
    void shouldRefuseASheetTheWorkbookLacks_data();
    void shouldRefuseASheetTheWorkbookLacks();
    void matchByNameShouldNameTheSheetTheContactsSeemToBeOn();
    void convertShouldReadTheSheetAskedFor();
    void scanShouldCountWhatItLeavesOut_data();
    void scanShouldCountWhatItLeavesOut();
    void convertShouldSayWhatItLeavesOutAndTakeItWhenAsked_data();
    void convertShouldSayWhatItLeavesOutAndTakeItWhenAsked();
    void cellsShouldPrintTheSheetAskedFor();
    void mappingFileShouldReadTheSheetItWasSavedFor();
};

// The same workbook in three formats must give the same answers, so the test holds a single set of
// expected values.
void tst_SheetOptions::scanShouldListTheSheetsAndSuggestOne_data()
{
    QTest::addColumn<QString>("file");
    for (const char *format : {"xlsx", "ods", "xls"})
        QTest::newRow(format) << QStringLiteral("club_members.%1").arg(QLatin1String(format));
}

// Scans the workbook three ways: as JSON, as plain text, and with the suggested sheet asked for.
void tst_SheetOptions::scanShouldListTheSheetsAndSuggestOne()
{
    QFETCH(QString, file);
    const CommandRun json = Run({QStringLiteral("scan"), kFolder + file, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject scan = QJsonDocument::fromJson(json.out).object();
    const QJsonArray sheets = scan.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 3);
    // The array counts from 0 but the command line counts from 1, so index 1 here is the sheet
    // that the messages call 2.
    QCOMPARE(sheets.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Members"));
    QCOMPARE(sheets.at(1).toObject().value(QStringLiteral("hidden")).toBool(), false);
    QCOMPARE(sheets.at(2).toObject().value(QStringLiteral("hidden")).toBool(), true);
    // Without --sheet the first sheet is the one read, even though the contacts seem to be on
    // another; the suggestion is reported and not acted on.
    QCOMPARE(scan.value(QStringLiteral("sheet")).toString(), QStringLiteral("Cover"));
    QCOMPARE(scan.value(QStringLiteral("suggestedSheet")).toString(), QStringLiteral("Members"));
    // The default of -1 makes a missing key fail; toInt() alone would give 0, which is the very
    // value expected.
    QCOMPARE(scan.value(QStringLiteral("rowsNotRead")).toInt(-1), 0);
    QCOMPARE(scan.value(QStringLiteral("columnsNotRead")).toInt(-1), 0);

    const CommandRun plain = Run({QStringLiteral("scan"), kFolder + file});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY2(plain.err.contains("3 sheets: 1 \"Cover\", 2 \"Members\", 3 \"Old Members\" (hidden)"), plain.err);
    QVERIFY2(plain.err.contains("the contacts seem to be on the sheet \"Members\"; give --sheet Members"), plain.err);

    // On the sheet asked for, nothing more is suggested.
    const CommandRun members =
        Run({QStringLiteral("scan"), kFolder + file, QStringLiteral("--sheet"), QStringLiteral("Members")});
    QCOMPARE(members.exitCode, 0);
    // Standard output is compared whole: a line for each column with its number and name, then the
    // record count. The 5 agrees with the five cards that the convert test gets from this sheet.
    QCOMPARE(members.out, QByteArray("1\tName\n2\tMobile Phone\n3\tE-mail Address\nrecords\t5\n"));
    QVERIFY2(members.err.contains("this is sheet 2"), members.err);
    QVERIFY2(!members.err.contains("seem to be on"), members.err);
}

// Each row is a different command, or a different way to name the sheet, and all must end in the
// same refusal.
void tst_SheetOptions::shouldRefuseASheetTheWorkbookLacks_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString club = kFolder + QStringLiteral("club_members.xlsx");
    // None of the workbook's three sheets is called Staff.
    const QStringList sheet{QStringLiteral("--sheet"), QStringLiteral("Staff")};
    QTest::newRow("scan") << QStringList{QStringLiteral("scan"), club} + sheet;
    // The workbook has three sheets, so 4 is the first number past the end.
    QTest::newRow("scan, number") << QStringList{QStringLiteral("scan"), club, QStringLiteral("--sheet=4")};
    QTest::newRow("cells") << QStringList{QStringLiteral("cells"), club} + sheet;
    // The shared temporary folder will do as the output here, because the run must be refused
    // before it writes.
    QTest::newRow("convert") << QStringList{QStringLiteral("convert"),  club,
                                            QStringLiteral("--output"), QDir::tempPath(),
                                            QStringLiteral("--map"),    QStringLiteral("auto")} +
                                    sheet;
    // Refused before any server is asked.
    QTest::newRow("upload") << QStringList{QStringLiteral("upload"),   club,
                                           QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9/"),
                                           QStringLiteral("--user"),   QStringLiteral("u"),
                                           QStringLiteral("--map"),    QStringLiteral("auto")} +
                                   sheet;
}

void tst_SheetOptions::shouldRefuseASheetTheWorkbookLacks()
{
    QFETCH(QStringList, arguments);
    const CommandRun run = Run(arguments);
    QCOMPARE(run.exitCode, 2);
    // The refusal lists what could have been asked for, by number and name, with the hidden sheet
    // included and marked.
    QVERIFY2(run.err.contains("its sheets are: 1 \"Cover\", 2 \"Members\", 3 \"Old Members\" (hidden)"), run.err);
    // Standard output must stay empty, so that a script reading it does not take a refusal for a
    // result.
    QVERIFY(run.out.isEmpty());
}

// Without --sheet the conversion looks at the first sheet, Cover, where auto finds nothing to
// pair. The useful answer is which sheet to ask for.
void tst_SheetOptions::matchByNameShouldNameTheSheetTheContactsSeemToBeOn()
{
    QTemporaryDir output;
    const CommandRun run =
        Run({QStringLiteral("convert"), kFolder + QStringLiteral("club_members.ods"), QStringLiteral("--output"),
             output.path(), QStringLiteral("--map"), QStringLiteral("auto")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("the contacts seem to be on the sheet \"Members\"; give --sheet Members"), run.err);
    // The general message about unpaired columns must give way to the suggestion and not stand
    // beside it.
    QVERIFY2(!run.err.contains("no column is paired"), run.err);
    QVERIFY(QDir(output.path()).isEmpty());
}

// Asks for the sheet by its number, where the scan test asks by name; 2 is Members, counted from
// 1.
void tst_SheetOptions::convertShouldReadTheSheetAskedFor()
{
    QTemporaryDir output;
    const CommandRun run =
        Run({QStringLiteral("convert"), kFolder + QStringLiteral("club_members.xls"), QStringLiteral("--sheet"),
             QStringLiteral("2"), QStringLiteral("--output"), output.path(), QStringLiteral("--map"),
             QStringLiteral("auto"), QStringLiteral("--single-file")});
    QCOMPARE(run.exitCode, 0);
    const QString cards = ReadAll(output.filePath(QStringLiteral("All Contacts.vcf")));
    // As many cards as the records that scan reports for this sheet.
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), 5);
    QVERIFY(cards.contains(QStringLiteral("anna.lindqvist@example.se")));
    // The summary names the sheets left unread.
    QVERIFY2(run.err.contains("2 other sheets were not read: \"Cover\", \"Old Members\""), run.err);
}

// Each list has a fault of one kind, so one of the two counts is 0 in every row. CSV can join the
// workbook formats here, as these lists have only one sheet.
void tst_SheetOptions::scanShouldCountWhatItLeavesOut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rowsNotRead");
    QTest::addColumn<int>("columnsNotRead");
    QTest::addColumn<QByteArray>("note");
    for (const char *format : {"xlsx", "ods", "xls", "csv"}) {
        // Text goes on to row 11, rows 12 to 17 are the gap of 6, and rows 18 to 29 are the 12
        // rows left out.
        QTest::addRow("%s, gap", format)
            << QStringLiteral("friends_gap.%1").arg(QLatin1String(format)) << 12 << 0
            << QByteArray("12 rows with text below a gap of 6 empty rows (rows 18 to 29) were not read; give "
                          "--all-rows to read them");
        // The name in column 3 is empty, so reading stops there. Columns 4 and 5 hold text and
        // make the count 2.
        QTest::addRow("%s, empty header", format)
            << QStringLiteral("empty_header.%1").arg(QLatin1String(format)) << 0 << 2
            << QByteArray("2 columns with text from the empty name in column 3 on (columns 4 to 5) were not read; "
                          "give --all-columns to read them");
    }
}

// The JSON and the plain scan must agree: the first gives bare counts, the second a sentence with
// the places and the option that helps.
void tst_SheetOptions::scanShouldCountWhatItLeavesOut()
{
    QFETCH(QString, file);
    QFETCH(int, rowsNotRead);
    QFETCH(int, columnsNotRead);
    QFETCH(QByteArray, note);
    const CommandRun json = Run({QStringLiteral("scan"), kFolder + file, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject scan = QJsonDocument::fromJson(json.out).object();
    // As -1 stands for a missing key, an expected 0 passes only if the key is there.
    QCOMPARE(scan.value(QStringLiteral("rowsNotRead")).toInt(-1), rowsNotRead);
    QCOMPARE(scan.value(QStringLiteral("columnsNotRead")).toInt(-1), columnsNotRead);
    // A missing key would give an undefined value, which is not equal to null; the key has to be
    // present even when there is nothing to suggest.
    QCOMPARE(scan.value(QStringLiteral("suggestedSheet")), QJsonValue(QJsonValue::Null));
    const CommandRun plain = Run({QStringLiteral("scan"), kFolder + file});
    QVERIFY2(plain.err.contains(note), plain.err);
    // One sheet: no word of others.
    QVERIFY2(!plain.err.contains("sheets"), plain.err);
}

// Each row pairs a list with the option that brings back what is left out, and a text that may
// appear in the cards only once the option is given.
void tst_SheetOptions::convertShouldSayWhatItLeavesOutAndTakeItWhenAsked_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("summaryLine");
    QTest::addColumn<int>("cardsBefore");
    QTest::addColumn<int>("cardsAfter");
    QTest::addColumn<QString>("onlyAfter");
    for (const char *format : {"xlsx", "ods", "xls", "csv"}) {
        // The 10 contacts above the gap and the 12 rows below it make the 22 cards expected with
        // --all-rows.
        QTest::addRow("%s, gap", format) << QStringLiteral("friends_gap.%1").arg(QLatin1String(format))
                                         << QStringLiteral("--all-rows") << QByteArray("12 rows were not read") << 10
                                         << 22 << QStringLiteral("Paul Krause");
        // More columns add details and not contacts, so the count stays at 3 and only the e-mail
        // address shows the difference.
        QTest::addRow("%s, empty header", format)
            << QStringLiteral("empty_header.%1").arg(QLatin1String(format)) << QStringLiteral("--all-columns")
            << QByteArray("2 columns were not read") << 3 << 3 << QStringLiteral("anna.lindqvist@example.se");
    }
}

void tst_SheetOptions::convertShouldSayWhatItLeavesOutAndTakeItWhenAsked()
{
    QFETCH(QString, file);
    QFETCH(QString, option);
    QFETCH(QByteArray, summaryLine);
    QFETCH(int, cardsBefore);
    QFETCH(int, cardsAfter);
    QFETCH(QString, onlyAfter);

    // Converts the row's file with the extra options and hands out both the run and the text of
    // its cards.
    const auto convert = [&](const QStringList &extra, QString *cards) {
        // The folder is deleted when the lambda returns, so the cards must be read inside it; the
        // next call starts with an empty folder.
        QTemporaryDir output;
        const CommandRun run =
            Run(QStringList{QStringLiteral("convert"), kFolder + file, QStringLiteral("--output"), output.path(),
                            QStringLiteral("--map"), QStringLiteral("auto"), QStringLiteral("--single-file")} +
                extra);
        *cards = ReadAll(output.filePath(QStringLiteral("All Contacts.vcf")));
        return run;
    };
    QString cards;
    const CommandRun before = convert({}, &cards);
    QCOMPARE(before.exitCode, 0);
    // The advice has to name the same option that the second run uses.
    QVERIFY2(before.err.contains(option.toUtf8() + " to read them"), before.err);
    QVERIFY2(before.err.contains(summaryLine), before.err);
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), cardsBefore);
    QVERIFY(!cards.contains(onlyAfter));

    const CommandRun after = convert({option}, &cards);
    QCOMPARE(after.exitCode, 0);
    // The short phrase is common to the notes and the summary lines, so with the option given
    // neither may appear.
    QVERIFY2(!after.err.contains("not read"), after.err);
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), cardsAfter);
    QVERIFY(cards.contains(onlyAfter));
}

// A hidden sheet can still be read when it is asked for by name. The option stands before the file
// here, and both must be understood in that order.
void tst_SheetOptions::cellsShouldPrintTheSheetAskedFor()
{
    const CommandRun run = Run({QStringLiteral("cells"), QStringLiteral("--sheet"), QStringLiteral("Old Members"),
                                kFolder + QStringLiteral("club_members.xlsx")});
    QCOMPARE(run.exitCode, 0);
    // Each line holds the row, the column and the text, parted by tabs and counted from 1, so this
    // is the top left cell.
    QVERIFY2(run.out.startsWith("1\t1\tName\n"), run.out);
    QVERIFY2(run.out.contains("2\t1\tErik Sandell\n"), run.out);
    QVERIFY(!run.out.contains("Riverside"));
}

// One saved mapping is used three times: on the workbook it was saved for, on that workbook with
// another sheet asked for, and on a list without such a sheet.
void tst_SheetOptions::mappingFileShouldReadTheSheetItWasSavedFor()
{
    QTemporaryDir dir;
    const QString mapFile = dir.filePath(QStringLiteral("members.json"));
    QFile file(mapFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The "sheet" key is what sets this mapping apart: it makes the converter read Members
    // although Cover comes first.
    file.write(R"({"format": "Tessmark Lumora column mapping", "version": 1, "sheet": "Members", "pairs": [)"
               R"({"column": "Name", "field": "Full Name"}, {"column": "E-mail Address", "field": "Email Address"}]})");
    // Closing writes out the buffered text before the first run reads the file.
    file.close();
    const auto convert = [&](const QString &workbook, const QStringList &extra, QString *cards) {
        // A new folder for each call keeps the three results apart; it is gone on return, so the
        // cards are read before that.
        QTemporaryDir output;
        const CommandRun run =
            Run(QStringList{QStringLiteral("convert"), kFolder + workbook, QStringLiteral("--output"), output.path(),
                            QStringLiteral("--map-file"), mapFile, QStringLiteral("--single-file")} +
                extra);
        *cards = ReadAll(output.filePath(QStringLiteral("All Contacts.vcf")));
        return run;
    };
    QString cards;
    const CommandRun saved = convert(QStringLiteral("club_members.ods"), {}, &cards);
    QCOMPARE(saved.exitCode, 0);
    // The choice of sheet was not made on the command line, so the run has to say where it came
    // from.
    QVERIFY2(saved.err.contains("reading the sheet \"Members\" the mapping was saved for"), saved.err);
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), 5);
    // --sheet has the last word.
    const CommandRun asked = convert(QStringLiteral("club_members.ods"), {QStringLiteral("--sheet=3")}, &cards);
    // The third sheet is the hidden Old Members, with one contact; the file's pairs are still used
    // on it.
    QCOMPARE(asked.exitCode, 0);
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), 1);
    QVERIFY(cards.contains(QStringLiteral("erik@sandell.example")));
    // A workbook without that sheet reads its first, as before.
    const CommandRun other = convert(QStringLiteral("friends_gap.xlsx"), {}, &cards);
    QCOMPARE(other.exitCode, 0);
    // The 10 contacts above the gap are read, as in a conversion without --all-rows.
    QCOMPARE(cards.count(QStringLiteral("BEGIN:VCARD")), 10);
    QVERIFY2(!other.err.contains("the mapping was saved for"), other.err);
}

QTEST_GUILESS_MAIN(tst_SheetOptions)
#include "tst_sheetoptions.moc"
