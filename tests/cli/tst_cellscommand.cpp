// The cells command as a user runs it: output, exit status, messages.
#include "sheet/celltextescape.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The macro has to be a string literal, since it is joined to the path at compile time. The
// closing slash lets fixture names be appended directly.
const QString kFixtures = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the converter to its end. Given stdoutFile, the child writes its standard output straight
// to that file, so out stays empty in the result and only exitCode and err tell what happened.
Run RunConvert(const QStringList &arguments, const QString &stdoutFile = {})
{
    QProcess process;
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(QStringLiteral(LUMORA_CONVERT), arguments);
    // A program that cannot start or takes over 60 seconds yields the default Run, whose -1
    // matches none of the exit codes compared below (0, 1 and 2).
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}
} // namespace

// Qt Test calls a slot once for each row of the _data slot that bears its name, so the two names
// must stay in step, as must the column names and the QFETCH variables.
class TestCellsCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsEveryCellAsOneEscapedLine_data();
    void printsEveryCellAsOneEscapedLine();
    void refusesUnreadableWorkbookWithReason_data();
    void refusesUnreadableWorkbookWithReason();
    void wrongArgumentsAreUsageErrors_data();
    void wrongArgumentsAreUsageErrors();
    void readsTextInTheGivenEncoding_data();
    void readsTextInTheGivenEncoding();
    void helpListsTheCommand();
    void controlCharactersReachNoTerminal();
    void cellsPastTheSheetsLimitsAreTold_data();
    void cellsPastTheSheetsLimitsAreTold();
    void failedOutputIsAFailure();
};

void TestCellsCommand::printsEveryCellAsOneEscapedLine_data()
{
    QTest::addColumn<QString>("fixture");
    // Tabs, line breaks and backslashes inside cells; an .xls beside them.
    QTest::newRow("shared strings with escapes") << "xlsx/xlsxwriter_escapes_shared.xlsx";
    QTest::newRow("inline strings with escapes") << "xlsx/xlsxwriter_escapes_inline.xlsx";
    QTest::newRow("dates") << "xlsx/xlsxwriter_dates.xlsx";
    QTest::newRow("xls booleans and errors") << "xls/xlwt_bools_errors.xls";
    QTest::newRow("csv with quoted line breaks") << "csv/python_contacts.csv";
}

void TestCellsCommand::printsEveryCellAsOneEscapedLine()
{
    QFETCH(QString, fixture);
    // The wanted output lies beside the fixture under its full name, as in
    // csv/python_contacts.csv.expected; a new row needs both files.
    QFile expected(kFixtures + fixture + QStringLiteral(".expected"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const Run run = RunConvert({QStringLiteral("cells"), kFixtures + fixture});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(expected.readAll()));
}

void TestCellsCommand::refusesUnreadableWorkbookWithReason_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // An absolute path outside the fixtures, which is why this table holds whole paths while
    // others hold fixture names.
    QTest::newRow("missing") << QStringLiteral("/nonexistent/contacts.xlsx") << "does not exist";
    QTest::newRow("password") << kFixtures + "xls/hostile_filepass.xls"
                              << "password";
    QTest::newRow("not a workbook") << kFixtures + "xlsx/hostile_text_document.xlsx"
                                    << "";
}

void TestCellsCommand::refusesUnreadableWorkbookWithReason()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const Run run = RunConvert({QStringLiteral("cells"), path});
    // 1 means the command was understood but the work failed; wrong arguments give 2.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    // The path must come back exactly as it was passed, as in "lumora-convert:
    // /nonexistent/contacts.xlsx: " followed by the reason.
    QVERIFY2(err.startsWith(QStringLiteral("lumora-convert: ") + path + QStringLiteral(": ")), qPrintable(err));
    QVERIFY2(err.contains(reason, Qt::CaseInsensitive), qPrintable(err));
    QVERIFY(err.endsWith(u'\n'));
}

void TestCellsCommand::wrongArgumentsAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("cells without workbook") << QStringList{QStringLiteral("cells")};
    // Expecting 2 rather than the 1 of a missing workbook means the count of arguments has to be
    // judged before either name is opened.
    QTest::newRow("cells with two workbooks")
        << QStringList{QStringLiteral("cells"), QStringLiteral("a.xls"), QStringLiteral("b.xls")};
    QTest::newRow("unknown command") << QStringList{QStringLiteral("dump")};
    // A fixture that other rows read successfully, so only the encoding option can be what is
    // refused.
    const QString csv = kFixtures + QStringLiteral("csv/python_shift_jis.csv");
    QTest::newRow("encoding without a name") << QStringList{QStringLiteral("cells"), csv, QStringLiteral("--encoding")};
    QTest::newRow("unknown encoding") << QStringList{QStringLiteral("cells"), QStringLiteral("--encoding"),
                                                     QStringLiteral("klingon"), csv};
    // Shift_JIS is accepted on its own elsewhere, so the refusal here is for repeating the option,
    // even in another spelling.
    QTest::newRow("encoding twice") << QStringList{QStringLiteral("cells"), QStringLiteral("--encoding=Shift_JIS"),
                                                   QStringLiteral("--encoding=cp932"), csv};
}

void TestCellsCommand::readsTextInTheGivenEncoding_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("fixture");
    const QString japanese = QStringLiteral("csv/python_shift_jis.csv");
    QTest::newRow("option before the file")
        << QStringList{QStringLiteral("--encoding"), QStringLiteral("Shift_JIS"), kFixtures + japanese} << japanese;
    // Covers the joined form, the later position and a lower-case name in one row; the output must
    // equal that of the row before.
    QTest::newRow("option after the file, with =")
        << QStringList{kFixtures + japanese, QStringLiteral("--encoding=shift_jis")} << japanese;
    const QString cyrillic = QStringLiteral("csv/python_windows1251.csv");
    QTest::newRow("windows-1251") << QStringList{QStringLiteral("--encoding=windows-1251"), kFixtures + cyrillic}
                                  << cyrillic;
    // A byte-order mark says more than the option.
    const QString marked = QStringLiteral("csv/python_utf16le_bom_tab.txt");
    QTest::newRow("marked file") << QStringList{QStringLiteral("--encoding=Shift_JIS"), kFixtures + marked} << marked;
}

void TestCellsCommand::readsTextInTheGivenEncoding()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, fixture);
    QFile expected(kFixtures + fixture + QStringLiteral(".expected"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    const QString wanted = QString::fromUtf8(expected.readAll());
    const Run run = RunConvert(QStringList{QStringLiteral("cells")} + arguments);
    QCOMPARE(run.exitCode, 0);
    // Holds for the marked file too: an option that yields to the byte-order mark does so without
    // a message.
    QVERIFY(run.err.isEmpty());
    QCOMPARE(QString::fromUtf8(run.out), wanted);
}

void TestCellsCommand::wrongArgumentsAreUsageErrors()
{
    QFETCH(QStringList, arguments);
    const Run run = RunConvert(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

// ESC, BEL and the eight-bit CSI in a header and a cell: scan and cells
// print them as escapes a terminal does not act on, and cells still gives
// back the very text.
void TestCellsCommand::controlCharactersReachNoTerminal()
{
    // Must outlive each run below, because its destructor deletes the directory with the files in
    // it.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("controls.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A \x escape takes in every hex digit that follows. Here it stops at the m; a letter from a
    // to f in that place would become part of the character.
    const QString header = QStringLiteral("Na\x1b]0;owned\x07me");
    const QString cell = QStringLiteral("Ann\u009b2J \u202Eevil");
    file.write((header + QStringLiteral(",Other\n") + cell + QStringLiteral(",x\n")).toUtf8());
    // Closing flushes the buffered text, which the child process could otherwise miss.
    file.close();
    const QString longName = QString(300, u'n');
    const Run scan = RunConvert({QStringLiteral("scan"), csv});
    QCOMPARE(scan.exitCode, 0);
    QCOMPARE(QString::fromUtf8(scan.out).section(u'\n', 0, 0), QStringLiteral("1\tNa\\x1B]0;owned\\x07me"));
    const Run cells = RunConvert({QStringLiteral("cells"), csv});
    QCOMPARE(cells.exitCode, 0);
    const QStringList lines = QString::fromUtf8(cells.out).split(u'\n');
    QCOMPARE(lines.value(2), QStringLiteral("2\t1\tAnn\\u009B2J \\u202Eevil"));
    // Everything from the third field on is the cell text; unescaping it must restore the original
    // characters.
    QCOMPARE(UnescapeCellText(lines.value(2).section(u'\t', 2)), cell);
    // Checks the whole output of both commands, not just the lines above. Newline and tab pass as
    // separators; other codes below 0x20, 0x7F, 0x80 to 0x9F and U+202E fail, with the code shown
    // in hex.
    for (const QByteArray &out : {scan.out, cells.out}) {
        for (const QChar c : QString::fromUtf8(out))
            QVERIFY2(c == u'\n' || c == u'\t' ||
                         (c.unicode() >= 0x20 && c.unicode() != 0x7F && (c.unicode() < 0x80 || c.unicode() > 0x9F) &&
                          c != QChar(0x202E)),
                     qPrintable(QString::number(c.unicode(), 16)));
    }

    // A name past a screenful is cut, and says so.
    QFile wide(dir.filePath(QStringLiteral("wide.csv")));
    QVERIFY(wide.open(QIODevice::WriteOnly));
    wide.write((longName + QStringLiteral(",b\n1,2\n")).toUtf8());
    wide.close();
    const Run wideScan = RunConvert({QStringLiteral("scan"), wide.fileName()});
    // Of the 300 letters the first 200 remain, followed by a single ellipsis character.
    QCOMPARE(QString::fromUtf8(wideScan.out).section(u'\n', 0, 0), QStringLiteral("1\t") + longName.left(200) + u'…');
}

// Rows past 1,048,576 (an .ods repeat, a hand-made .xlsx) and a cell past
// column 16,384: cells and scan say so, convert counts them in its summary.
void TestCellsCommand::cellsPastTheSheetsLimitsAreTold_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("told");
    QTest::newRow("ods repeats") << "ods/past_limits_repeated.ods"
                                 << "the sheet holds 3 rows past row 1,048,576 and 1 column past column 16,384";
    // Two file formats, one expected sentence: the counts and wording may not depend on which one
    // was read.
    QTest::newRow("hand-made xlsx") << "xlsx/past_limits_by_hand.xlsx"
                                    << "the sheet holds 3 rows past row 1,048,576 and 1 column past column 16,384";
}

void TestCellsCommand::cellsPastTheSheetsLimitsAreTold()
{
    QFETCH(QString, fixture);
    QFETCH(QString, told);
    const Run cells = RunConvert({QStringLiteral("cells"), kFixtures + fixture});
    // Leaving cells out is reported on standard error but is no failure.
    QCOMPARE(cells.exitCode, 0);
    QVERIFY2(QString::fromUtf8(cells.err).contains(told), cells.err.constData());
    // Text from beyond the limits must not slip into the output under some other row or column.
    QVERIFY(!cells.out.contains("Bob") && !cells.out.contains("past the columns"));
    const Run scan = RunConvert({QStringLiteral("scan"), kFixtures + fixture});
    QVERIFY2(QString::fromUtf8(scan.err).contains(told), scan.err.constData());

    QTemporaryDir out;
    // The summary counts 4 rows where cells and scan tell of 3, because one row left out by a gap
    // is added to the three past the limit.
    const Run convert = RunConvert({QStringLiteral("convert"), kFixtures + fixture, QStringLiteral("--output"),
                                    out.path(), QStringLiteral("--map"), QStringLiteral("Name=FirstName")});
    // Counted with the rows a gap leaves out, and named on a line of its own.
    QVERIFY2(convert.err.contains("4 rows were not read") &&
                 convert.err.contains("rows past 1,048,576 and columns past 16,384, the most a workbook holds, are "
                                      "not read"),
             convert.err.constData());
}

void TestCellsCommand::helpListsTheCommand()
{
    const Run run = RunConvert({QStringLiteral("--help")});
    // Help that was asked for goes to standard output with status 0, unlike a usage error, which
    // prints only to standard error and gives 2.
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage: lumora-convert"));
    QVERIFY(run.out.contains("cells WORKBOOK"));
    QVERIFY(run.out.contains("--encoding NAME"));
}

void TestCellsCommand::failedOutputIsAFailure()
{
    // This Linux device opens normally but fails each write as if the disk were full. QSKIP leaves
    // the function, so systems without it report a skip.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run run = RunConvert({QStringLiteral("cells"), kFixtures + QStringLiteral("xlsx/xlsxwriter_dates.xlsx")},
                               QStringLiteral("/dev/full"));
    // Short output can sit in a buffer until the final flush, so the error may surface only there
    // and must still change the exit status.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("cannot write"));
}

// Supplies a main() without a GUI application, so no display is needed. The .moc include has to
// come after the class, as it defines the meta-object code for a Q_OBJECT class declared in a
// .cpp.
QTEST_GUILESS_MAIN(TestCellsCommand)
#include "tst_cellscommand.moc"
