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
// LUMORA_CONVERT comes from the build and has to expand to a quoted string, since QStringLiteral
// takes a literal. It is the path of the built program that the tests below start as a child
// process.
const QString kProgram = QStringLiteral(LUMORA_CONVERT);
// The loops and data rows below walk this list, so a command left out of it gets no help, version,
// usage or completion check here. Options that only such a command takes would also turn up as
// stale in the man page test.
const QStringList kCommands{QStringLiteral("fields"), QStringLiteral("scan"),          QStringLiteral("convert"),
                            QStringLiteral("upload"), QStringLiteral("address-books"), QStringLiteral("cells")};

// The long options a help text lists, without the dashes.
std::set<QString> OptionsOf(const QString &help)
{
    std::set<QString> options;
    // MultilineOption lets ^ match at the start of each line. An option line has exactly two
    // spaces before its first dash, so wrapped descriptions, which are indented further, don't
    // count. "  -h, --help" gives "help"; the short form may be absent.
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
    // This reads the roff source, where a dash is written \-. A line such as .BR \-h ", " \-\-help
    // gives "help"; the part before the long option may be absent.
    static const QRegularExpression described(
        QStringLiteral("^\\.B[IR]? (?:\\\\-\\w \", \" )?\\\\-\\\\-((?:[a-z0-9]|\\\\-)+)"),
        QRegularExpression::MultilineOption);
    // The captured name still has its escaped dashes, so header\-row has to become header-row
    // before it can equal a name taken from a help text.
    for (auto match = described.globalMatch(page); match.hasNext();)
        options.insert(match.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")));
    return options;
}
// The long options named anywhere in a text, without the dashes.
std::set<QString> OptionsNamedIn(const QString &text)
{
    std::set<QString> options;
    // The lookbehind refuses a match inside a word or after another dash, while "[--map" still
    // gives "map". The name ends at the first character that is no letter, digit or dash, so
    // "--vcard=3.0" gives "vcard".
    static const QRegularExpression named(QStringLiteral("(?<![\\w-])--([a-z0-9][a-z0-9-]*)"));
    for (auto match = named.globalMatch(text); match.hasNext();)
        options.insert(match.next().captured(1));
    return options;
}

// Reads a file of the source tree, not of an installation. A file that cannot be opened ends the
// whole test program through qFatal, so no test goes on to compare against an empty text.
QString ReadSource(const QString &relative)
{
    QFile file(QStringLiteral(LUMORA_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

// The "Usage:" lines of a help text.
QString UsageLines(const QString &help)
{
    QString usage;
    for (const QString &line : help.split(u'\n')) {
        // The first line is taken as it is. Further lines belong to the usage while they are
        // indented by seven spaces, the width of "Usage: ", so an empty line or a heading ends it.
        if (!usage.isEmpty() && !line.startsWith(QStringLiteral("       ")))
            break;
        usage += line + u'\n';
    }
    return usage;
}

// The command's lines of the man page's SYNOPSIS, escaped dashes plain.
QString ManPageSynopsis(const QString &command)
{
    // The dashes are unescaped over the whole page first, because OptionsNamedIn looks for plain
    // "--" in the block returned here.
    const QString page =
        ReadSource(QStringLiteral("res/man/lumora-convert.1")).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // The first section() drops all up to and including the SYNOPSIS heading, the second cuts the
    // rest at the next heading. What remains is one block per command, parted by .br lines.
    const QString synopsis = page.section(QStringLiteral(".SH SYNOPSIS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
    for (const QString &block : synopsis.split(QStringLiteral("\n.br\n"))) {
        // The line break after the command makes it fill its line, so a command whose name merely
        // begins the same way is not taken. The one added to the block lets a block of a single
        // line match too.
        if ((block + u'\n').startsWith(QStringLiteral(".B lumora-convert ") + command + u'\n'))
            return block;
    }
    // An empty result means the synopsis has no block for the command; the caller has to check for
    // it.
    return {};
}

// The options the shell completion offers after the command.
std::set<QString> CompletionOptions(const QString &command)
{
    // Looks for the command's branch in the completion script: its name at the start of a line, a
    // closing parenthesis, then options='...'. Without such a branch the capture is empty, and so
    // is the set returned.
    const QRegularExpression list(QStringLiteral("\\n\\s*") + QRegularExpression::escape(command) +
                                  QStringLiteral("\\)\\s*options='([^']*)'"));
    return OptionsNamedIn(list.match(ReadSource(QStringLiteral("res/completion/lumora-convert"))).captured(1));
}

// A std::set is sorted, so equal sets give equal texts. Comparing the texts rather than the sets
// lets a failed QCOMPARE print both lists.
QString Joined(const std::set<QString> &options)
{
    return QStringList(options.cbegin(), options.cend()).join(u' ');
}

// A sheet of people as a text file has it: a header and two rows.
const QByteArray kPeople = "First Name;Last Name;E-mail Address;Mobile Phone\r\n"
                           "Ann;Lee;ann@example.org;+49 30 1234567\r\n"
                           "Bo;Ray;bo@example.org;+1 555 010 2030\r\n";
} // namespace

// Each test starts the program anew and the class keeps no state, so the tests don't depend on
// their order. A _data slot supplies the rows for the slot of the same name, which then runs once
// per row.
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
    void everyCommandShouldTellItsVersion_data();
    void everyCommandShouldTellItsVersion();
    void usageAndCompletionShouldNameEveryOptionOfTheCommand_data();
    void usageAndCompletionShouldNameEveryOptionOfTheCommand();
    void standardInputShouldReadAsTheFileWould_data();
    void standardInputShouldReadAsTheFileWould();
    void emptyStandardInputShouldBeTold();
};

void tst_CommandHelp::everyCommandShouldAnswerHelp_data()
{
    // Three other _data slots call this one for their rows, so the column name has to stay the one
    // their QFETCH asks for.
    QTest::addColumn<QString>("command");
    for (const QString &command : kCommands)
        QTest::newRow(qPrintable(command)) << command;
}

void tst_CommandHelp::everyCommandShouldAnswerHelp()
{
    QFETCH(QString, command);
    // No workbook is given, so the help has to come before any complaint about a missing argument.
    // It goes to standard output with exit code 0, and standard error stays empty.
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
    // Exit code 2 stands for wrong arguments. The output stays empty, so a script that reads it
    // never takes the usage for data.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("unknown option '--no-such-option'") &&
                 run.err.contains("lumora-convert " + command.toUtf8() + " --help"),
             run.err.constData());
    // The usage first, the reason last, where the prompt follows; the
    // workbook is never looked at.
    const CommandRun shortOption =
        RunConvertCommand(kProgram, {command, QStringLiteral("book.csv"), QStringLiteral("-q")});
    // The test creates no book.csv. Had the program tried to open it, the run would have ended
    // with a complaint about the file instead of one about -q.
    QCOMPARE(shortOption.exitCode, 2);
    QVERIFY2(shortOption.err.startsWith("Usage: lumora-convert " + command.toUtf8()), shortOption.err.constData());
    QVERIFY2(shortOption.err.endsWith("unknown option '-q'; try 'lumora-convert " + command.toUtf8() + " --help'\n"),
             shortOption.err.constData());
}

void tst_CommandHelp::versionShouldBeTold()
{
    for (const QString &ask : {QStringLiteral("--version"), QStringLiteral("-V")}) {
        const CommandRun run = RunConvertCommand(kProgram, {ask});
        QCOMPARE(run.exitCode, 0);
        // The pattern takes any number of the form 2.0, so a new release leaves this test alone,
        // unlike the version row in tst_convertcommand.cpp, which spells the number out.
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
    // The program takes --version without a command as well, so it counts as listed from the start
    // and can't be reported as stale.
    std::set<QString> listed{QStringLiteral("version")};
    QStringList missing;
    for (const QString &command : kCommands) {
        const CommandRun run = RunConvertCommand(kProgram, {command, QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        const std::set<QString> options = OptionsOf(QString::fromUtf8(run.out));
        // Guards the loop below: if the layout of the help changed and OptionsOf found nothing,
        // there would be nothing to miss and the test would pass without checking.
        QVERIFY2(options.count(QStringLiteral("help")), qPrintable(command));
        for (const QString &option : options) {
            // Missing options are gathered over all commands, so that one failure names them all.
            if (!described.count(option))
                missing.append(command + QStringLiteral(" --") + option);
            listed.insert(option);
        }
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not in the man page: ") + missing.join(QStringLiteral(", "))));
    // And nothing the commands no longer take.
    QStringList stale;
    // The man page is held against the options of all commands together. An option described there
    // passes as long as one command lists it.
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
    // Closing the channel gives the program the end of its input. A reader waiting for it would
    // otherwise run into the 30-second limit below.
    convert.closeWriteChannel();
    QVERIFY(convert.waitForFinished(30000));
    QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
    QFile ann(output.filePath(QStringLiteral("Ann.vcf")));
    QVERIFY(ann.open(QIODevice::ReadOnly));
    const QByteArray card = ann.readAll();
    // No --vcard is given, so the name line has the CHARSET form of the default version. The mail
    // line is checked by its value alone, whatever its parameters are.
    QVERIFY2(card.contains("FN;CHARSET=utf-8:Ann\r\n") && card.contains(":ann@example.org\r\n"), card.constData());
    QVERIFY(QFile::exists(output.filePath(QStringLiteral("Bob.vcf"))));

    QProcess cells;
    cells.start(kProgram, {QStringLiteral("cells"), QStringLiteral("-")});
    QVERIFY(cells.waitForStarted());
    cells.write("a;b\n");
    cells.closeWriteChannel();
    QVERIFY(cells.waitForFinished(30000));
    QCOMPARE(cells.exitCode(), 0);
    // The output has one line per cell: row, column and text, parted by tabs. The semicolon parts
    // cells here as the comma did above, without any option naming the delimiter.
    QCOMPARE(cells.readAllStandardOutput(), QByteArray("1\t1\ta\n1\t2\tb\n"));
}

void tst_CommandHelp::everyCommandShouldTellItsVersion_data()
{
    everyCommandShouldAnswerHelp_data();
}

void tst_CommandHelp::everyCommandShouldTellItsVersion()
{
    QFETCH(QString, command);
    const QByteArray version = RunConvertCommand(kProgram, {QStringLiteral("--version")}).out;
    // Without this check two empty outputs would compare as equal below.
    QVERIFY(version.startsWith("Tessmark Lumora v"));
    for (const QString &ask : {QStringLiteral("--version"), QStringLiteral("-V")}) {
        // No book.csv exists here either, so the version has to be told before the workbook is
        // opened, even though the option comes after it.
        const CommandRun run = RunConvertCommand(kProgram, {command, QStringLiteral("book.csv"), ask});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, version);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    }
}

void tst_CommandHelp::usageAndCompletionShouldNameEveryOptionOfTheCommand_data()
{
    everyCommandShouldAnswerHelp_data();
}

void tst_CommandHelp::usageAndCompletionShouldNameEveryOptionOfTheCommand()
{
    QFETCH(QString, command);
    const CommandRun run = RunConvertCommand(kProgram, {command, QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.out);
    // Only the text below the "Options:" heading is searched, so the usage lines above can't add
    // to the list they are compared with.
    const std::set<QString> options = OptionsOf(help.section(QStringLiteral("\nOptions:\n"), 1));
    std::set<QString> taken = options;
    // The usage and the synopsis leave out --help and --version, while the completion offers them.
    // Hence two sets: the reduced one for the first two, the full one for the completion.
    taken.erase(QStringLiteral("help"));
    taken.erase(QStringLiteral("version"));
    // Each place that lists the command's options lists them all, and only them.
    QCOMPARE(Joined(OptionsNamedIn(UsageLines(help))), Joined(taken));
    const QString synopsis = ManPageSynopsis(command);
    QVERIFY2(!synopsis.isEmpty(), qPrintable(command));
    QCOMPARE(Joined(OptionsNamedIn(synopsis)), Joined(taken));
    // "fields" is exempt from the completion check alone; its usage and synopsis have been
    // compared above.
    if (command != QLatin1String("fields"))
        QCOMPARE(Joined(CompletionOptions(command)), Joined(options));
}

void tst_CommandHelp::standardInputShouldReadAsTheFileWould_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cells") << QStringList{"cells"} << kPeople;
    // QByteArray::replace works in place, so it is given a copy; kPeople has to keep its
    // semicolons for the other rows.
    QTest::newRow("cells, tab-separated") << QStringList{"cells"} << QByteArray(kPeople).replace(';', '\t');
    QTest::newRow("scan as JSON") << QStringList{"scan", "--json"} << kPeople;
    // The title takes row 1, which moves the column names to row 2 and the two people to rows 3
    // and 4.
    QTest::newRow("scan below a title") << QStringList{"scan", "--header-row", "2"} << "Members 2026\r\n" + kPeople;
    // "田中" in Shift_JIS, which is no UTF-8.
    QTest::newRow("cells in Shift_JIS") << QStringList{"cells", "--encoding", "Shift_JIS"}
                                        << QByteArray("Name;Mail\r\n\x93\x63\x92\x86;tanaka@example.jp\r\n");
    QTest::newRow("convert") << QStringList{"convert", "--map", "auto", "--vcard", "4.0"} << kPeople;
}

void tst_CommandHelp::standardInputShouldReadAsTheFileWould()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    // A text file's one sheet is named after the file; standard input's is
    // "standard input".
    QFile file(dir.filePath(QStringLiteral("standard input.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the bytes to disk; the program reads the file from another process and might
    // otherwise find it short.
    file.close();
    const bool converting = arguments.first() == QLatin1String("convert");
    // Puts the workbook right after the command name and runs the rest of the row's arguments
    // unchanged. A null input means a plain run on a file; otherwise the bytes go to standard
    // input, even if there are none.
    auto run = [&](const QString &workbook, const QString &outputName, const QByteArray *input) {
        QStringList withWorkbook = arguments;
        withWorkbook.insert(1, workbook);
        if (converting) {
            // The program refuses an output folder that does not exist, so each of the two runs
            // gets its own before it starts.
            QDir(dir.path()).mkdir(outputName);
            withWorkbook += {QStringLiteral("--output"), dir.filePath(outputName)};
        }
        return input ? RunConvertCommandWithInput(kProgram, withWorkbook, *input)
                     : RunConvertCommand(kProgram, withWorkbook);
    };
    const CommandRun expected = run(file.fileName(), QStringLiteral("from-file"), nullptr);
    QCOMPARE(expected.exitCode, 0);
    // Equal but empty outputs would prove nothing.
    QVERIFY(!expected.out.isEmpty());
    const CommandRun fromInput = run(QStringLiteral("-"), QStringLiteral("from-input"), &content);
    QCOMPARE(fromInput.exitCode, 0);
    if (converting) {
        // The summary line tells the time it took; the files tell the rest.
        const QStringList written = QDir(dir.filePath(QStringLiteral("from-file"))).entryList(QDir::Files, QDir::Name);
        // One card for each of the two people in kPeople. The count keeps the loop below from
        // passing over an empty list.
        QCOMPARE(written.size(), 2);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("from-input"))).entryList(QDir::Files, QDir::Name), written);
        for (const QString &name : written) {
            QFile a(dir.filePath(QStringLiteral("from-file/") + name));
            QFile b(dir.filePath(QStringLiteral("from-input/") + name));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(b.readAll(), a.readAll());
        }
    } else {
        QCOMPARE(fromInput.out, expected.out);
    }
    // Holds for each row, converting or not: notes and warnings may not differ between the two
    // ways of reading either.
    QCOMPARE(fromInput.err, expected.err);
}

void tst_CommandHelp::emptyStandardInputShouldBeTold()
{
    // The empty braces give an input that ends at once, without a single byte.
    const CommandRun run = RunConvertCommandWithInput(kProgram, {QStringLiteral("cells"), QStringLiteral("-")}, {});
    QCOMPARE(run.exitCode, 1);
    // The message names the workbook as the user gave it, here "-", where a path would otherwise
    // stand.
    QVERIFY2(run.err.startsWith("lumora-convert: -: The file is empty."), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

// The guiless main makes a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_CommandHelp)
#include "tst_commandhelp.moc"
