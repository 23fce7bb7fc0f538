// What every command of lumora-convert answers before it does any work:
// --help, an unknown option, --version, the man page beside the help, and
// "-" as the workbook (delimited text on standard input).
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "commandrun.h"

namespace {
const QString kProgram = QStringLiteral(LUMORA_CONVERT);
const QStringList kCommands{QStringLiteral("fields"), QStringLiteral("scan"),          QStringLiteral("convert"),
                            QStringLiteral("upload"), QStringLiteral("address-books"), QStringLiteral("cells")};

// The long options a help text lists, without the dashes.
std::set<QString> OptionsOf(const QString &help)
{
    std::set<QString> options;
    static const QRegularExpression listed(QStringLiteral("^  (?:-\\w, )?--([a-z0-9][a-z0-9-]*)"),
                                           QRegularExpression::MultilineOption);
    for (auto match = listed.globalMatch(help); match.hasNext();)
        options.insert(match.next().captured(1));
    return options;
}

// The long options the man page describes (its ".B"/".BI"/".BR" lines), without the dashes.
std::set<QString> ManPageOptions(const QString &page)
{
    std::set<QString> options;
    static const QRegularExpression described(
        QStringLiteral("^\\.B[IR]? (?:\\\\-\\w \", \" )?\\\\-\\\\-((?:[a-z0-9]|\\\\-)+)"),
        QRegularExpression::MultilineOption);
    for (auto match = described.globalMatch(page); match.hasNext();)
        options.insert(match.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")));
    return options;
}
} // namespace

class tst_CommandHelp : public QObject {
    Q_OBJECT

private slots:
    void everyCommandShouldAnswerHelp_data();
    void everyCommandShouldAnswerHelp();
    void unknownOptionShouldGiveTheUsage_data();
    void unknownOptionShouldGiveTheUsage();
    void versionShouldBeTold();
    void manPageShouldDescribeEveryOptionOfEveryCommand();
    void dashShouldReadDelimitedTextFromStandardInput();
};

void tst_CommandHelp::everyCommandShouldAnswerHelp_data()
{
    QTest::addColumn<QString>("command");
    for (const QString &command : kCommands)
        QTest::newRow(qPrintable(command)) << command;
}

void tst_CommandHelp::everyCommandShouldAnswerHelp()
{
    QFETCH(QString, command);
    for (const QString &ask : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CommandRun run = RunConvertCommand(kProgram, {command, ask});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("Usage: lumora-convert " + command.toUtf8()), run.out.constData());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    }
}

void tst_CommandHelp::unknownOptionShouldGiveTheUsage_data()
{
    everyCommandShouldAnswerHelp_data();
}

void tst_CommandHelp::unknownOptionShouldGiveTheUsage()
{
    QFETCH(QString, command);
    const CommandRun run = RunConvertCommand(kProgram, {command, QStringLiteral("--no-such-option")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("unknown option '--no-such-option'") &&
                 run.err.contains("lumora-convert " + command.toUtf8() + " --help"),
             run.err.constData());
}

void tst_CommandHelp::versionShouldBeTold()
{
    for (const QString &ask : {QStringLiteral("--version"), QStringLiteral("-V")}) {
        const CommandRun run = RunConvertCommand(kProgram, {ask});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("^Tessmark Lumora v\\d+\\.\\d+\\n$"))
                     .match(QString::fromUtf8(run.out))
                     .hasMatch(),
                 run.out.constData());
    }
}

void tst_CommandHelp::manPageShouldDescribeEveryOptionOfEveryCommand()
{
    QFile man(QStringLiteral(LUMORA_SOURCE_DIR "/res/man/lumora-convert.1"));
    QVERIFY(man.open(QIODevice::ReadOnly));
    const std::set<QString> described = ManPageOptions(QString::fromUtf8(man.readAll()));
    std::set<QString> listed{QStringLiteral("version")};
    QStringList missing;
    for (const QString &command : kCommands) {
        const CommandRun run = RunConvertCommand(kProgram, {command, QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const std::set<QString> options = OptionsOf(QString::fromUtf8(run.out));
        QVERIFY2(options.count(QStringLiteral("help")), qPrintable(command));
        for (const QString &option : options) {
            if (!described.count(option))
                missing.append(command + QStringLiteral(" --") + option);
            listed.insert(option);
        }
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not in the man page: ") + missing.join(QStringLiteral(", "))));
    // And nothing the commands no longer take.
    QStringList stale;
    for (const QString &option : described) {
        if (!listed.count(option))
            stale.append(QStringLiteral("--") + option);
    }
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("no command takes ") + stale.join(QStringLiteral(", "))));
}

void tst_CommandHelp::dashShouldReadDelimitedTextFromStandardInput()
{
    QTemporaryDir output;
    QProcess convert;
    convert.start(kProgram, {QStringLiteral("convert"), QStringLiteral("-"), QStringLiteral("--output"), output.path(),
                             QStringLiteral("--map"), QStringLiteral("Name=FirstName"), QStringLiteral("--map"),
                             QStringLiteral("Mail=Email Address"), QStringLiteral("--quiet")});
    QVERIFY(convert.waitForStarted());
    convert.write("Name,Mail\nAnn,ann@example.org\nBob,bob@example.org\n");
    convert.closeWriteChannel();
    QVERIFY(convert.waitForFinished(30000));
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
    QFile ann(output.filePath(QStringLiteral("Ann.vcf")));
    QVERIFY(ann.open(QIODevice::ReadOnly));
    const QByteArray card = ann.readAll();
    QVERIFY2(card.contains("FN;CHARSET=utf-8:Ann\r\n") && card.contains(":ann@example.org\r\n"), card.constData());
    QVERIFY(QFile::exists(output.filePath(QStringLiteral("Bob.vcf"))));

    QProcess cells;
    cells.start(kProgram, {QStringLiteral("cells"), QStringLiteral("-")});
    QVERIFY(cells.waitForStarted());
    cells.write("a;b\n");
    cells.closeWriteChannel();
    QVERIFY(cells.waitForFinished(30000));
    QCOMPARE(cells.exitCode(), 0);
    QCOMPARE(cells.readAllStandardOutput(), QByteArray("1\t1\ta\n1\t2\tb\n"));
}

QTEST_GUILESS_MAIN(tst_CommandHelp)
#include "tst_commandhelp.moc"
