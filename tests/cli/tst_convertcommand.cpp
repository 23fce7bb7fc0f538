// The fields, scan and convert commands as a user runs them.
#include "contact/fieldcatalogue.h"
#include "convert/conversionlogtext.h"
#include "converttestsupport.h"

#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Most tests here run the built program and check its exit code, both output streams and the files
// it leaves. shouldWriteWhatEngineWrites also calls the conversion engine within the test process
// and takes its files as the expectation. initTestCase runs once; init runs before each test and
// each data row and hands it an empty folder. The exit codes fixed here are 0 for success, 1 for
// contacts not saved, 2 for wrong arguments and 3 for a workbook that cannot be read.
class TestConvertCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shouldListCatalogue();
    void shouldScanAsWizard_data();
    void shouldScanAsWizard();
    void shouldSuggestTheHeaderRowAfterAPreamble();
    void shouldRefuseUnreadableWorkbook_data();
    void shouldRefuseUnreadableWorkbook();
    void shouldWriteWhatEngineWrites_data();
    void shouldWriteWhatEngineWrites();
    void shouldResolveColumnsByNameThenNumber();
    void shouldReadTextInTheGivenEncoding();
    void shouldRefuseWrongArguments_data();
    void shouldRefuseWrongArguments();
    void shouldWarnWithoutNameField();
    void shouldWriteLogWhenAsked();
    void shouldReportContactsNotSaved();
    void shouldStayQuiet();
    void shouldGiveNamesakesCardsOfTheirOwn();
    void shouldExplainEachCommand_data();
    void shouldExplainEachCommand();

private:
    // Replaced by init before each test or data row; letting go of the old QTemporaryDir deletes
    // that folder with what was written to it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set once in initTestCase and read by shouldReportContactsNotSaved, which is skipped while
    // this is false.
    bool m_permissionsEnforced = false;
};

// Lets a ConversionOptions travel in a QVariant, which addColumn and QFETCH need for the "choices"
// column below.
Q_DECLARE_METATYPE(ConversionOptions)

namespace {
// LinkedIn's Connections.csv as downloaded: a note and a blank line first.
const QString kConnections = QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv");

// Japanese names in Shift_JIS, a file that does not say so.
const QString kShiftJisCsv = QStringLiteral(LUMORA_SOURCE_DIR "/tests/sheet/fixtures/csv/python_shift_jis.csv");

using Run = CommandRun;

Run RunCommand(const QStringList &arguments)
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), arguments);
}

QString Fixture(const char *name)
{
    return kConvertFixtures + QString::fromUtf8(name);
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> FolderContents(const QString &folder)
{
    // QMap sorts by name, so two folders compare equal when names and bytes agree, in whatever
    // order they were listed. Hidden files are included, so a stray dot file would show up as a
    // difference.
    QMap<QString, QByteArray> contents;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents.insert(name, ReadBytes(QDir(folder).filePath(name)));
    return contents;
}
} // namespace

void TestConvertCommand::initTestCase()
{
    m_permissionsEnforced = EnforcePermissionsOnChildren();
}

void TestConvertCommand::init()
{
    // A folder of its own for each row matters because several tests write a file of the same
    // name, such as All Contacts.vcf, and others count or list what they find.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestConvertCommand::shouldListCatalogue()
{
    const Run run = RunCommand({QStringLiteral("fields")});
    QCOMPARE(run.exitCode, 0);
    // Skipping empty parts drops the piece after the last line break, so the size is the number of
    // fields.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), FieldCatalogue::kFieldCount);
    QCOMPARE(lines.first(), QStringLiteral("0\tFirstName"));
    // The numbers start at 0, so the index of a line equals the number it begins with. The picks
    // along the list, and the last one, catch a field that was inserted, removed or moved.
    QCOMPARE(lines[3], QStringLiteral("3\tFull Name"));
    QCOMPARE(lines[59], QStringLiteral("59\tNotes"));
    QCOMPARE(lines[65], QStringLiteral("65\tAnniversary Day"));
    QCOMPARE(lines.last(), QStringLiteral("%1\tCustom Text").arg(FieldCatalogue::kFieldCount - 1));
    // The command takes no argument; an extra one is refused rather than ignored.
    QCOMPARE(RunCommand({QStringLiteral("fields"), QStringLiteral("extra")}).exitCode, 2);
}

void TestConvertCommand::shouldScanAsWizard_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("note");
    // Plain output has a line for each column, its number and name parted by a tab, and then the
    // record count. The empty note at the end means that standard error has to stay empty.
    QTest::newRow("standard mode") << QStringList{"scan", Fixture("contacts.xlsx")}
                                   << "1\tFirst\n2\tLast\n3\tFull\n4\tEmail\n5\tMobile\n6\tStreet\n7\tCity\n8\tNotes\n"
                                      "9\tBirthday\n10\tCompany\nrecords\t13\n"
                                   << QByteArray();
    QTest::newRow("xls")
        << QStringList{"scan", Fixture("contacts.xls"), "--json"}
        << "{\"columns\": [\"First\",\"Last\",\"Full\",\"Email\",\"Mobile\",\"Street\",\"City\","
           "\"Notes\",\"Birthday\",\"Company\"], \"records\": 13, \"headerRow\": 1, \"firstRecordRow\": 2, "
           "\"suggestedHeaderRow\": null, \"sheets\": [{\"hidden\":false,\"name\":\"Contacts\"}], \"sheet\": "
           "\"Contacts\", "
           "\"suggestedSheet\": null, \"rowsNotRead\": 0, \"columnsNotRead\": 0}\n"
        << QByteArray();
    // With --advance and no --names the columns are called "col 1" and so on, and the first row is
    // data already, hence 3 records.
    QTest::newRow("advance without names") << QStringList{"scan", Fixture("no_header.xlsx"), "--advance", "3"}
                                           << "1\tcol 1\n2\tcol 2\n3\tcol 3\nrecords\t3\n"
                                           << QByteArray();
    // The same sheet with --names: row 1 now gives the names, which leaves 2 records. The row also
    // covers options placed before the workbook and a value joined on with "=".
    QTest::newRow("advance with names, json")
        << QStringList{"scan", "--advance=2", "--names", "--json", Fixture("no_header.xlsx")}
        << "{\"columns\": [\"Row One\",\"r1@example.com\"], \"records\": 2, \"headerRow\": 1, \"firstRecordRow\": 2, "
           "\"suggestedHeaderRow\": null, \"sheets\": [{\"hidden\":false,\"name\":\"Sheet1\"}], \"sheet\": \"Sheet1\", "
           "\"suggestedSheet\": null, \"rowsNotRead\": 0, \"columnsNotRead\": 0}\n"
        << QByteArray();
    // Zero is an allowed width. Nothing is read then, so there are no columns and no records, and
    // a note tells of the 10 columns left out; the run still succeeds.
    QTest::newRow("advance with no columns")
        << QStringList{"scan", Fixture("contacts.xlsx"), "--advance", "0"} << "records\t0\n"
        << QByteArray("lumora-convert: note: 10 columns with text right of the 0 asked for "
                      "(columns 1 to 10) were not read; give --all-columns to read them\n");
    QTest::newRow("text file in a named encoding")
        << QStringList{"scan", kShiftJisCsv, "--encoding", "Shift_JIS"}
        << QStringLiteral("1\t\u59D3\n2\t\u540D\n3\t\u96FB\u8A71\nrecords\t2\n") << QByteArray();
    // A sheet with names and nothing below them is no error. firstRecordRow is still 2, the row
    // where a record would stand, although there are 0 records.
    QTest::newRow("header only") << QStringList{"scan", Fixture("header_only.xlsx"), "--json"}
                                 << "{\"columns\": [\"First\",\"Last\"], \"records\": 0, \"headerRow\": 1, "
                                    "\"firstRecordRow\": 2, \"suggestedHeaderRow\": null, \"sheets\": "
                                    "[{\"hidden\":false,\"name\":\"Sheet1\"}], \"sheet\": \"Sheet1\", "
                                    "\"suggestedSheet\": null, \"rowsNotRead\": 0, \"columnsNotRead\": 0}\n"
                                 << QByteArray();
}

void TestConvertCommand::shouldScanAsWizard()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(QByteArray, note);
    const Run run = RunCommand(arguments);
    // Standard error is compared before the exit code, so a failing run shows its message rather
    // than a bare number.
    QCOMPARE(run.err, note);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out), expected);
}

void TestConvertCommand::shouldSuggestTheHeaderRowAfterAPreamble()
{
    // Taken as it comes, row 1 is the header and its single text "Notes:" the one column. The
    // other 6 of the 7 columns count as not read, and the rows 2 to 7 make 6 records.
    const Run json = RunCommand({"scan", kConnections, "--json"});
    QCOMPARE(json.exitCode, 0);
    // With --json the hint is in suggestedHeaderRow, so standard error stays empty for a program
    // that reads the JSON.
    QCOMPARE(json.err, QByteArray());
    QCOMPARE(json.out,
             QByteArray("{\"columns\": [\"Notes:\"], \"records\": 6, \"headerRow\": 1, \"firstRecordRow\": 2, "
                        "\"suggestedHeaderRow\": 4, \"sheets\": [{\"hidden\":false,\"name\":\"linkedin-en\"}], "
                        "\"sheet\": \"linkedin-en\", \"suggestedSheet\": null, \"rowsNotRead\": 0, "
                        "\"columnsNotRead\": 6}\n"));

    // The plain output has no place for the suggestion, so it comes as a note on standard error,
    // with the option that acts on it.
    const Run plain = RunCommand({"scan", kConnections});
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(plain.err, QByteArray("lumora-convert: note: the column names seem to be on row 4, after a preamble; "
                                   "give --header-row 4 to use them\n"));

    // With row 4 as the header all 7 columns are read, and the rows 5 to 7 make 3 records. The
    // suggestion still says 4, as it tells what was found and not what was chosen.
    const Run chosen = RunCommand({"scan", kConnections, "--header-row", "4", "--json"});
    QCOMPARE(chosen.exitCode, 0);
    QCOMPARE(chosen.err, QByteArray());
    QCOMPARE(chosen.out, QByteArray("{\"columns\": [\"First Name\",\"Last Name\",\"URL\",\"Email Address\",\"Company\","
                                    "\"Position\",\"Connected On\"], \"records\": 3, \"headerRow\": 4, "
                                    "\"firstRecordRow\": 5, \"suggestedHeaderRow\": 4, \"sheets\": "
                                    "[{\"hidden\":false,\"name\":\"linkedin-en\"}], \"sheet\": \"linkedin-en\", "
                                    "\"suggestedSheet\": null, \"rowsNotRead\": 0, \"columnsNotRead\": 0}\n"));
    // Once the suggested row is in use, the plain output drops the note as well.
    QCOMPARE(RunCommand({"scan", kConnections, "--header-row", "4"}).err, QByteArray());
}

void TestConvertCommand::shouldRefuseUnreadableWorkbook_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("scan") << "scan";
    QTest::newRow("convert") << "convert";
}

void TestConvertCommand::shouldRefuseUnreadableWorkbook()
{
    QFETCH(QString, command);
    // The folder is new and this file is never created in it.
    const QString missing = m_dir->filePath(QStringLiteral("gone.xlsx"));
    QStringList arguments = {command, missing};
    // convert looks at its required options too. Without a good folder and mapping the run would
    // end with exit code 2 and never get as far as the missing workbook.
    if (command == QLatin1String("convert"))
        arguments << QStringLiteral("--output") << m_dir->path() << QStringLiteral("--map")
                  << QStringLiteral("1=Notes");
    const Run run = RunCommand(arguments);
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    // The message is compared whole. There is no pointer to --help after it, since the arguments
    // themselves were fine.
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("lumora-convert: ") + missing + QStringLiteral(": The file does not exist.\n"));
}

void TestConvertCommand::shouldWriteWhatEngineWrites_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<ConversionOptions>("choices");
    // Each row says the same thing twice, as command line options and as the engine's choices, and
    // both have to change together. The first member is left empty because the test fills in the
    // output folder. This row gives no options at all and so also fixes the defaults: one file per
    // contact, blank contacts not saved, version 2.1.
    QTest::newRow("per contact, 2.1") << QStringList{} << ConversionOptions{{}, false, false, VCardVersion::V21};
    QTest::newRow("single file, blanks, 4.0") << QStringList{"--single-file", "--save-blank", "--vcard", "4.0"}
                                              << ConversionOptions{{}, true, true, VCardVersion::V40};
    QTest::newRow("per contact, blanks, 3.0")
        << QStringList{"--save-blank", "--vcard=3.0"} << ConversionOptions{{}, false, true, VCardVersion::V30};
}

void TestConvertCommand::shouldWriteWhatEngineWrites()
{
    QFETCH(QStringList, options);
    QFETCH(ConversionOptions, choices);
    // The mapping for the engine run: all ten columns by name. The command line below has to pair
    // the same columns with the same fields, or the two folders can't match.
    const QStringList pairs = {"First=FirstName",      "Last=Last Name",     "Full=Full Name", "Email=Email Address",
                               "Mobile=Mobile Number", "Street=Home Street", "City=Home City", "Notes=Notes",
                               "Birthday=Birthday",    "Company=Company"};
    const QString path = Fixture("contacts.xlsx");

    // The engine as the wizard drives it.
    const ScannedFixture scanned = ScanWorkbook(path);
    ConversionJob job;
    job.excelPath = path;
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings = MapByName(scanned.columns, pairs);
    const QString wizardOut = m_dir->filePath(QStringLiteral("wizard"));
    QVERIFY(QDir().mkpath(wizardOut));
    // The folder has to be set before choices goes into ScriptedOptions below, which hands the
    // engine its answers.
    choices.outputFolder = wizardOut;
    RecordingSink sink;
    const ConversionOutcome outcome = RunConversion(job, ScriptedOptions(choices), nullptr, sink);

    // The command line, columns named in other ways and fields in any case.
    const QString cliOut = m_dir->filePath(QStringLiteral("cli"));
    QVERIFY(QDir().mkpath(cliOut));
    QStringList arguments = {"convert", path, "--output", cliOut};
    // The same ten pairs written differently: columns 1 and 5 by number, and several fields in
    // other letter case. Equal files therefore also show that both spellings reach the same column
    // and field.
    for (const char *pair :
         {"1=firstname", "Last=LAST NAME", "Full=full name", "Email=Email Address", "5=Mobile Number",
          "Street=home street", "City=Home City", "Notes=NOTES", "Birthday=Birthday", "Company=company"})
        arguments << QStringLiteral("--map") << QString::fromUtf8(pair);
    const Run run = RunCommand(arguments + options);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // The saved count comes from the engine's outcome, while 13 records and 2 blank ones belong to
    // the workbook. The comparison stops before the rest of the line.
    QVERIFY2(run.out.startsWith(
                 QStringLiteral("13 records: %1 saved, 2 blank, 0 not saved, ").arg(outcome.counts.saved).toUtf8()),
             run.out.constData());
    const QMap<QString, QByteArray> wizardFiles = FolderContents(wizardOut);
    // Two empty folders would compare as equal, so the engine has to have written something first.
    QVERIFY(wizardFiles.size() >= 1);
    QCOMPARE(FolderContents(cliOut), wizardFiles);
}

void TestConvertCommand::shouldResolveColumnsByNameThenNumber()
{
    // A column's name may itself contain "=". Cutting "A=B=Full Name" at the first one would give
    // a column "A" and a field "B=Full Name", neither of which is meant.
    const Run run = RunCommand({"convert", Fixture("odd_columns.xlsx"), "--output", m_dir->path(), "--map",
                                "A=B=Full Name", "--map", "2=Email Address", "--map", "1=firstname", "--single-file"});
    QCOMPARE(run.exitCode, 0);
    // With --single-file all cards go to this one file. The checks below have a line break at both
    // ends, so each has to match a whole line and not a part of one.
    const QByteArray entry = ReadBytes(m_dir->filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(entry.contains("\r\nN;CHARSET=utf-8:;first;;;\r\n")); // column 1 by number
    QVERIFY(entry.contains("\r\nEMAIL;CHARSET=utf-8:two\r\n"));   // the column named "2", not column 2
    QVERIFY(entry.contains("\r\nFN;CHARSET=utf-8:eq\r\n"));       // the column named "A=B": the user's own full name

    const Run twins =
        RunCommand({"convert", Fixture("odd_columns.xlsx"), "--output", m_dir->path(), "--map", "Name=FirstName"});
    // A name that two columns share is refused instead of going to the first of them; the message
    // points to the number, which is unique.
    QCOMPARE(twins.exitCode, 2);
    QVERIFY(twins.err.contains("more than one column is named 'Name'; give its number instead"));
}

void TestConvertCommand::shouldReadTextInTheGivenEncoding()
{
    // The encoding is given in lower case here and as "Shift_JIS" in the scan rows; both have to
    // work.
    const Run run = RunCommand({"convert", kShiftJisCsv, "--encoding=shift_jis", "--output", m_dir->path(), "--map",
                                QStringLiteral("\u59D3=Last Name"), "--map", QStringLiteral("\u540D=FirstName"),
                                "--single-file", "--quiet"});
    QCOMPARE(run.exitCode, 0);
    const QString entry = QString::fromUtf8(ReadBytes(m_dir->filePath(QStringLiteral("All Contacts.vcf"))));
    // The N line puts the family name before the given name, so 山田 comes from the column 姓 and 太郎
    // from 名. The readable characters also show that the bytes were converted to UTF-8.
    QVERIFY2(entry.contains(QStringLiteral("\r\nN;CHARSET=utf-8:\u5C71\u7530;\u592A\u90CE;;;\r\n")), qPrintable(entry));

    // Without the name the bytes are taken for Windows-1252, and no column is named 姓.
    const Run guessed =
        RunCommand({"convert", kShiftJisCsv, "--output", m_dir->path(), "--map", QStringLiteral("\u59D3=Last Name")});
    QCOMPARE(guessed.exitCode, 2);
}

void TestConvertCommand::shouldRefuseWrongArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Most rows use this workbook with its ten columns, First to Company, so that a single
    // argument is wrong and the message can be told from others.
    const QString book = Fixture("contacts.xlsx");
    // The rows need an output folder that exists, or the complaint about the folder would come in
    // place of the one they test.
    const QString out = QDir::tempPath();
    QTest::newRow("no output") << QStringList{"convert", book, "--map", "First=FirstName"}
                               << "--output DIR is required";
    QTest::newRow("output missing") << QStringList{"convert",          book,    "--output",
                                                   "/nonexistent/out", "--map", "First=FirstName"}
                                    << "the output folder '/nonexistent/out' does not exist";
    // The workbook itself serves as a path that exists but is no folder, which gets a message of
    // its own.
    QTest::newRow("output is a file") << QStringList{"convert", book, "--output", book, "--map", "First=FirstName"}
                                      << QStringLiteral("the output folder '%1' is not a folder").arg(book);
    QTest::newRow("no map") << QStringList{"convert", book, "--output", out}
                            << "--map COLUMN=FIELD, --map auto or --map-file FILE is required";
    QTest::newRow("map without =") << QStringList{"convert", book, "--output", out, "--map", "First"}
                                   << "--map needs COLUMN=FIELD, not 'First'";
    QTest::newRow("unknown field") << QStringList{"convert", book, "--output", out, "--map", "First=Nick"}
                                   << "unknown field 'Nick'";
    QTest::newRow("unknown column") << QStringList{"convert", book, "--output", out, "--map", "Phone=FirstName"}
                                    << "unknown column 'Phone' (columns are 1 to 10";
    // The sheet has 10 columns, so 11 is the first number past the end. A number that is neither a
    // column name nor in range is reported like an unknown name.
    QTest::newRow("column number past the last")
        << QStringList{"convert", book, "--output", out, "--map", "11=FirstName"} << "unknown column '11'";
    // The name First and the number 1 mean the same column. The clash shows only once both are
    // resolved, and the message uses the name.
    QTest::newRow("column twice") << QStringList{"convert",         book,    "--output",   out, "--map",
                                                 "First=FirstName", "--map", "1=Last Name"}
                                  << "column 'First' is mapped twice";
    // Fields match without regard to case, so FIRSTNAME is FirstName again; the message has the
    // catalogue's spelling.
    QTest::newRow("field twice") << QStringList{"convert",         book,    "--output",      out, "--map",
                                                "First=FirstName", "--map", "Last=FIRSTNAME"}
                                 << "field 'FirstName' is mapped twice";
    // Two columns go to Custom Text and two to Notes. That the message names Notes shows that the
    // custom pair was accepted.
    QTest::newRow("a custom field takes several columns, another field not")
        << QStringList{"convert",          book,    "--output",     out,     "--map",     "First=Custom Text", "--map",
                       "Last=Custom Text", "--map", "Mobile=Notes", "--map", "City=notes"}
        << "field 'Notes' is mapped twice";
    // A label belongs to a custom field; First is paired with FirstName here, so there is nothing
    // to label.
    QTest::newRow("label of a column not paired with a custom field")
        << QStringList{"convert", book, "--output", out, "--map", "First=FirstName", "--label", "First=Given"}
        << "--label: column 'First' is not paired with a Custom field";
    QTest::newRow("label without =") << QStringList{"convert",           book,      "--output", out, "--map",
                                                    "First=Custom Text", "--label", "First"}
                                     << "--label needs COLUMN=TEXT, not 'First'";
    QTest::newRow("label of no column") << QStringList{"convert",           book,      "--output",   out, "--map",
                                                       "First=Custom Text", "--label", "Hobby=Chess"}
                                        << "unknown column 'Hobby'";
    QTest::newRow("unmapped elsewhere") << QStringList{"convert", book,      "--output",   out,
                                                       "--map",   "1=Notes", "--unmapped", "trash"}
                                        << "--unmapped takes notes, not 'trash'";
    QTest::newRow("groups as what") << QStringList{"convert", book,      "--output",    out,
                                                   "--map",   "1=Notes", "--groups-as", "folders"}
                                    << "--groups-as takes categories, cards or both, not 'folders'";
    // The comma makes this two names, and --group takes one at a time.
    QTest::newRow("two groups in one") << QStringList{"convert", book,      "--output", out,
                                                      "--map",   "1=Notes", "--group",  "Team, Choir"}
                                       << "--group takes one group name";
    QTest::newRow("bad version") << QStringList{"convert", book, "--output", out, "--map", "1=Notes", "--vcard", "5"}
                                 << "--vcard takes 2.1, 3.0 or 4.0, not '5'";
    // Two different versions are refused; the last one does not win over the first.
    QTest::newRow("version twice") << QStringList{"convert", book,      "--output", out,       "--map",
                                                  "1=Notes", "--vcard", "3.0",      "--vcard", "4.0"}
                                   << "--vcard is given more than once";
    QTest::newRow("names without advance")
        << QStringList{"convert", book, "--output", out, "--map", "1=Notes", "--names"} << "--names needs --advance";
    QTest::newRow("advance not a number") << QStringList{"scan", book, "--advance", "three"}
                                          << "--advance needs a column count from 0 to 16384, not 'three'";
    // 16384 is the highest width accepted, so this is the first number above it. The row above
    // shows the allowed range in full.
    QTest::newRow("advance too wide") << QStringList{"scan", book, "--advance", "16385"} << "not '16385'";
    // Rows count from 1, so 0 is the nearest value below the range.
    QTest::newRow("header row 0") << QStringList{"scan", book, "--header-row", "0"}
                                  << "--header-row needs a row number from 1 to 1048576, not '0'";
    QTest::newRow("header row not a number")
        << QStringList{"convert", book, "--output", out, "--map", "1=Notes", "--header-row", "two"} << "not 'two'";
    // With --advance alone no row gives names, so a header row would have no effect; the program
    // asks for --names instead of ignoring it.
    QTest::newRow("header row without names") << QStringList{"scan", book, "--advance", "3", "--header-row", "2"}
                                              << "--header-row needs column names: with --advance, give --names too";
    QTest::newRow("unknown option") << QStringList{"scan", book, "--fast"} << "unknown option '--fast'";
    QTest::newRow("unknown encoding, scan")
        << QStringList{"scan", book, "--encoding", "klingon"} << "unknown encoding 'klingon'";
    QTest::newRow("unknown encoding, convert")
        << QStringList{"convert", book, "--output", out, "--map", "1=Notes", "--encoding=klingon"}
        << "unknown encoding 'klingon'";
    // Giving the option twice is refused even when both values are the same.
    QTest::newRow("encoding twice") << QStringList{"scan", book, "--encoding", "UTF-8", "--encoding", "UTF-8"}
                                    << "--encoding is given more than once";
    // --map is the last argument here, so nothing is left to be its value.
    QTest::newRow("option value missing") << QStringList{"convert", book, "--map"} << "--map needs a value";
    QTest::newRow("flag with value") << QStringList{"scan", book, "--json=yes"} << "--json takes no value";
    QTest::newRow("two workbooks") << QStringList{"scan", book, book} << "unexpected argument";
    QTest::newRow("no workbook") << QStringList{"convert", "--output", out} << "missing argument: WORKBOOK";
    QTest::newRow("unknown command") << QStringList{"convrt"} << "unknown command 'convrt'";
}

void TestConvertCommand::shouldRefuseWrongArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = RunCommand(arguments);
    // Every row has to end with code 2 and without output, whatever the mistake was.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // After the reason comes the pointer to the help. Only its end is compared, as the command
    // named in it differs between the rows.
    QVERIFY(run.err.endsWith("--help'\n"));
}

void TestConvertCommand::shouldWarnWithoutNameField()
{
    const Run run =
        RunCommand({"convert", Fixture("contacts.xlsx"), "--output", m_dir->path(), "--map", "Email=Email Address"});
    QCOMPARE(run.exitCode, 0);
    // A missing name field is worth a warning but does not stop the run, which still ends with
    // exit code 0.
    QVERIFY(run.err.startsWith("lumora-convert: warning: no name field"));
    // Only the mail column is mapped, so the 9 records without an address count as blank; 4 and 9
    // make up the 13.
    QVERIFY(run.out.startsWith("13 records: 4 saved, 9 blank, 0 not saved, "));
    // With no name to go by, the file is named after the number of the record.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("1.vcf"))));
}

void TestConvertCommand::shouldWriteLogWhenAsked()
{
    const QString logPath = m_dir->filePath(QStringLiteral("run.log"));
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // --advance 2 without --names makes the columns "col 1" and "col 2", which is why the mapping
    // can say "col 1".
    const QStringList arguments = {"convert", Fixture("no_header.xlsx"), "--advance", "2",    "--output", out,
                                   "--map",   "col 1=Full Name",         "--log",     logPath};
    QCOMPARE(RunCommand(arguments).exitCode, 0);
    // The same command again, so that the log has to take a second run after the first.
    QCOMPARE(RunCommand(arguments).exitCode, 0);
    const QByteArray bytes = ReadBytes(logPath);
    QVERIFY(bytes.startsWith("\xFF\xFE*\0"));
    // The byte order mark stands once, at the very start. A second one would mean that the second
    // run began the file anew in the middle of it.
    QCOMPARE(bytes.count("\xFF\xFE"), 1);
    const QString text = ReadUtf16Le(logPath);
    // Each run begins with the opening line, so splitting there gives one piece per run, without
    // that line. Two pieces show that the second run was appended and did not replace the first.
    const QStringList runs = text.split(ConversionLogText::OpeningLine(), Qt::SkipEmptyParts);
    QCOMPARE(runs.size(), 2);
    // The second run is the one to check, as it was written to a file that already existed. Paths,
    // the count of 3 and the first contact have to follow one another in this order.
    QVERIFY(runs[1].contains(QStringLiteral("\r\nSource File Path:\t") + Fixture("no_header.xlsx") +
                             QStringLiteral("\r\nSave Folder Path:\t") + out +
                             QStringLiteral("\r\nTotal Contacts Found:\t3\r\ncontact 1 saved\r\n")));
    QVERIFY(runs[1].endsWith(QStringLiteral("Work Completed!!!!\r\n\r\n") + ConversionLogText::Separator()));
    QVERIFY(runs[1].startsWith(QStringLiteral("Start Processing Time:\t")));

    // Without --log nothing is written beside the contacts.
    QTemporaryDir quiet;
    QCOMPARE(RunCommand({"convert", Fixture("no_header.xlsx"), "--advance", "2", "--output", quiet.path(), "--map",
                         "col 1=Full Name"})
                 .exitCode,
             0);
    // One file for each of the 3 records and nothing else.
    QCOMPARE(QDir(quiet.path()).entryList(QDir::Files).size(), 3);

    // The folder "no" does not exist within out, so the log can't be created there. The run then
    // ends with code 2, like one with a wrong argument.
    const Run unwritable = RunCommand({"convert", Fixture("no_header.xlsx"), "--advance", "2", "--output", out, "--map",
                                       "col 1=Full Name", "--log", out + QStringLiteral("/no/such.log")});
    QCOMPARE(unwritable.exitCode, 2);
    QVERIFY(unwritable.err.contains("The conversion log cannot be created at"));
}

void TestConvertCommand::shouldReportContactsNotSaved()
{
    // Where permissions don't bind, as for root on Unix, the cards would be saved after all and
    // the checks below would fail for no fault of the program.
    if (!m_permissionsEnforced)
        QSKIP("file permissions cannot be enforced here");
    // The folder can still be entered and listed, so it passes as an output folder; only creating
    // a file in it fails.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    const Run run = RunCommand({"convert", Fixture("contacts.xlsx"), "--output", m_dir->path(), "--map",
                                "First=FirstName", "--map", "Last=Last Name"});
    // The write permission comes back before the first check. A failing QCOMPARE leaves the
    // function at once, and the temporary folder could then not be emptied.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Code 1 tells a run that did its work but lost contacts from one that was refused, which
    // gives 2 or 3.
    QCOMPARE(run.exitCode, 1);
    const QStringList errors = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // Records 1, 3, 5, 7, 10, 13 have a name; the summary names the columns left out.
    QCOMPARE(errors.filter(QStringLiteral("could not be saved")).size(), 6);
    // Six lines, one per contact not saved, and three of summary. A further warning would change
    // the count.
    QCOMPARE(errors.size(), 6 + 3);
    // The workbook has 10 columns and 2 are mapped, which leaves 8.
    QVERIFY(errors.contains(QStringLiteral("  8 columns with data were not mapped")));
    // The file name is made of first and last name without a space, and the message carries the
    // system's own reason.
    QCOMPARE(errors.first(), QStringLiteral("lumora-convert: contact 1 could not be saved: Cannot open \"") +
                                 m_dir->path() + QStringLiteral("/AnnLee.vcf\": Permission denied"));
    // The counts add up: the 6 records with a name fail, the other 7 are blank, 13 in all.
    QVERIFY(run.out.startsWith("13 records: 0 saved, 7 blank, 6 not saved, "));
}

void TestConvertCommand::shouldStayQuiet()
{
    const Run run = RunCommand(
        {"convert", Fixture("contacts.xlsx"), "--output", m_dir->path(), "--map", "Email=Email Address", "--quiet"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray()); // not even the warning, nor a progress bar on a pipe
    // The 4 records with a mail address, named after their numbers. The list is in text order, so
    // 13 comes before 3.
    QCOMPARE(VcfNames(m_dir->path()), (QStringList{"1.vcf", "13.vcf", "3.vcf", "5.vcf"}));

    // A sheet without records is a success with all counts at 0. --quiet is not given here, so the
    // empty standard error shows that there was truly nothing to warn about.
    const Run header =
        RunCommand({"convert", Fixture("header_only.xlsx"), "--output", m_dir->path(), "--map", "First=FirstName"});
    QCOMPARE(header.exitCode, 0);
    QVERIFY(header.out.startsWith("0 records: 0 saved, 0 blank, 0 not saved, "));
    QVERIFY(header.err.isEmpty());
}

// Two people of one name without an e-mail address share an identity; in a
// file each must still be a card of its own, or a book that syncs the file
// merges them. A row repeated as it was is the same card.
void TestConvertCommand::shouldGiveNamesakesCardsOfTheirOwn()
{
    const QString sheet = m_dir->filePath(QStringLiteral("namesakes.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Name,Phone\r\nJohn Smith,555-0101\r\nJohn Smith,555-0199\r\nJohn Smith,555-0101\r\n"
               "Ann Lee,555-0123\r\n");
    file.close();
    QStringList uids[2];
    // The whole conversion runs twice into separate folders, so that the identifiers of both runs
    // can be compared at the end.
    for (int pass = 0; pass < 2; ++pass) {
        const QString out = m_dir->filePath(QStringLiteral("out%1").arg(pass));
        QVERIFY(QDir().mkpath(out));
        const Run run = RunCommand({"convert", sheet, "--output", out, "--single-file", "--vcard", "3.0", "--map",
                                    "Name=Full Name", "--map", "Phone=Mobile Number", "--quiet"});
        QCOMPARE(run.exitCode, 0);
        const QByteArray cards = ReadBytes(QDir(out).filePath(QStringLiteral("All Contacts.vcf")));
        // The cards end their lines with CR LF. Splitting at LF leaves the CR, which trimmed()
        // removes; mid(4) drops "UID:".
        for (const QByteArray &line : cards.split('\n')) {
            if (line.startsWith("UID:"))
                uids[pass].append(QString::fromUtf8(line.mid(4).trimmed()));
        }
        // Four rows, four cards: the repeated row is written again and not dropped.
        QCOMPARE(uids[pass].size(), 4);
        // Rows 1 and 2 share the name but not the number, 555-0101 against 555-0199, so their
        // identifiers have to differ.
        QVERIFY(uids[pass][0] != uids[pass][1]);
        // Row 3 repeats row 1 to the letter and has to get the same identifier.
        QCOMPARE(uids[pass][2], uids[pass][0]);
        // Four cards with one repeat leave 3 different identifiers, so Ann Lee's is unlike both of
        // the others.
        QCOMPARE(QSet<QString>(uids[pass].begin(), uids[pass].end()).size(), 3);
    }
    QCOMPARE(uids[1], uids[0]); // the same cards next time too
}

void TestConvertCommand::shouldExplainEachCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");
    QTest::newRow("fields") << QStringList{"fields", "--help"} << "Usage: lumora-convert fields";
    QTest::newRow("scan") << QStringList{"scan", "-h"} << "Usage: lumora-convert scan WORKBOOK";
    // x.xlsx does not exist and neither --output nor --map is given; the help has to win over all
    // of these complaints.
    QTest::newRow("convert") << QStringList{"convert", "x.xlsx", "--help"}
                             << "Usage: lumora-convert convert WORKBOOK --output DIR --map COLUMN=FIELD";
    QTest::newRow("program") << QStringList{"--help"} << "Usage: lumora-convert COMMAND";
    // This row has the whole version line, so a new version number has to be entered here.
    QTest::newRow("version") << QStringList{"--version"} << "Tessmark Lumora v2.0\n";
}

void TestConvertCommand::shouldExplainEachCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const Run run = RunCommand(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // Only the beginning is compared, so the text below the first usage line may change without
    // touching these rows.
    QVERIFY2(QString::fromUtf8(run.out).startsWith(start), run.out.constData());
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convertcommand.moc"
