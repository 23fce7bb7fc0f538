// The cells command as a user runs it: output, exit status, messages.
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {
const QString kFixtures = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunConvert(const QStringList &arguments, const QString &stdoutFile = {})
{
    QProcess process;
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(QStringLiteral(LUMORA_CONVERT), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}
} // namespace

class TestCellsCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsEveryCellAsOneEscapedLine_data();
    void printsEveryCellAsOneEscapedLine();
    void refusesUnreadableWorkbookWithReason_data();
    void refusesUnreadableWorkbookWithReason();
    void wrongArgumentsAreUsageErrors_data();
    void wrongArgumentsAreUsageErrors();
    void helpListsTheCommand();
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
}

void TestCellsCommand::printsEveryCellAsOneEscapedLine()
{
    QFETCH(QString, fixture);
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
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("lumora-convert: ") + path + QStringLiteral(": ")), qPrintable(err));
    QVERIFY2(err.contains(reason, Qt::CaseInsensitive), qPrintable(err));
    QVERIFY(err.endsWith(u'\n'));
}

void TestCellsCommand::wrongArgumentsAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("cells without workbook") << QStringList{QStringLiteral("cells")};
    QTest::newRow("cells with two workbooks")
        << QStringList{QStringLiteral("cells"), QStringLiteral("a.xls"), QStringLiteral("b.xls")};
    QTest::newRow("unknown command") << QStringList{QStringLiteral("dump")};
}

void TestCellsCommand::wrongArgumentsAreUsageErrors()
{
    QFETCH(QStringList, arguments);
    const Run run = RunConvert(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

void TestCellsCommand::helpListsTheCommand()
{
    const Run run = RunConvert({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith("Usage: lumora-convert"));
    QVERIFY(run.out.contains("cells WORKBOOK"));
}

void TestCellsCommand::failedOutputIsAFailure()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    const Run run = RunConvert({QStringLiteral("cells"), kFixtures + QStringLiteral("xlsx/xlsxwriter_dates.xlsx")},
                               QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("cannot write"));
}

QTEST_GUILESS_MAIN(TestCellsCommand)
#include "tst_cellscommand.moc"
