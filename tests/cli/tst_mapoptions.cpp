// lumora-convert convert --map auto and --map-file, beside --map COLUMN=FIELD.
#include "mapping/mappingfile.h"

#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Run = CommandRun;

// Runs the converter whose path the build passes in as LUMORA_CONVERT. The tests below judge a run
// by its exitCode and the bytes in err, and read the cards from the output folder.
Run RunCommand(const QStringList &arguments)
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), arguments);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller has to
// check the content it expects and not only compare two results.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// LinkedIn's Connections.csv as downloaded: a note and a blank line first.
const QString kConnections = QStringLiteral(LUMORA_SOURCE_DIR "/tests/mapping/exports/linkedin-en.csv");

// An address book's export: a phone whose kind is in the column before it.
const QByteArray kExport = "Name,Given Name,Phone 1 - Type,Phone 1 - Value,E-mail 1 - Value,Notes\r\n"
                           "Ada Lovelace,Ada,Mobile,+44 20 7946 0000,ada@example.invalid,first\r\n"
                           "Alan Turing,Alan,Work,+44 161 496 0000,alan@example.invalid,\r\n";
} // namespace

// Every test works on the small export and the saved mapping that init() writes, and starts the
// converter as a user would. The pairing tests compare whole output files, so a difference
// anywhere in the cards shows.
class TestMapOptions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldPairAsExplicitPairsWould_data();
    void shouldPairAsExplicitPairsWould();
    void shouldSayWhatWasPairedUnlessQuiet();
    void shouldRefuse_data();
    void shouldRefuse();
    void shouldMatchNothingAbovePreambleEnd();

private:
    // Converts the export into a fresh folder; the single file's bytes.
    QByteArray Convert(const QStringList &options, Run *run = nullptr);

    // Replaced in init(). The old QTemporaryDir deletes its folder when it goes, so no path may be
    // kept from one test or data row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_book;
    // Takes the place of the word MAPFILE in the data rows. shouldRefuse() may overwrite the file,
    // which init() then writes anew.
    QString m_mapFile;
    // Qt Test runs all functions on one object and init() leaves this alone, so the count goes on
    // rising. It only has to differ between two Convert() calls in one test.
    int m_runs = 0;
};

// Qt Test calls this before each test function and again before each data row, so a row that
// damages the map file cannot affect the row after it.
void TestMapOptions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_book = m_dir->filePath(QStringLiteral("export.csv"));
    QFile book(m_book);
    QVERIFY(book.open(QIODevice::WriteOnly));
    book.write(kExport);
    // Closing flushes what QFile still buffers; the converter opens this path later and must find
    // the whole export.
    book.close();
    m_mapFile = m_dir->filePath(QStringLiteral("saved.json"));
    // Given Name, Name and Phone 1 - Value are columns of kExport, and Fax is not, so one pair of
    // the four has to be dropped when the file is used. The e-mail, notes and phone type columns
    // are left out, which leaves something for auto to pair. An empty string back means that the
    // file was written.
    QCOMPARE(WriteMappingFile(m_mapFile, SavedMapping{{"Given Name", "FirstName"},
                                                      {"Fax", "Business Fax"},
                                                      {"Name", "Full Name"},
                                                      {"Phone 1 - Value", "Mobile Number"}}),
             QString());
}

// Gives an empty array when the run fails. The run itself is handed out before its exit code is
// looked at, so a caller that passes a Run can still show the error text of a failed one.
QByteArray TestMapOptions::Convert(const QStringList &options, Run *run)
{
    // Each call gets a folder of its own, such as out1 and then out2, so the second conversion in
    // a test cannot meet or be mistaken for the first one's file.
    const QString out = m_dir->filePath(QStringLiteral("out%1").arg(++m_runs));
    if (!QDir().mkpath(out))
        return {};
    // The fixed arguments are the same for both sides of a comparison, vCard version included, so
    // only the mapping options can make the bytes differ.
    const Run result =
        RunCommand(QStringList{"convert", m_book, "--output", out, "--single-file", "--vcard", "3.0"} + options);
    if (run)
        *run = result;
    return result.exitCode == 0 ? ReadAll(QDir(out).filePath(QStringLiteral("All Contacts.vcf"))) : QByteArray();
}

// Each row holds two ways to ask for one result: the short options, and the explicit pairs they
// should amount to. Columns that auto or the file must leave alone are simply absent from the
// second list.
void TestMapOptions::shouldPairAsExplicitPairsWould_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("same"); // the explicit --map pairs that write the same bytes

    // The phone's kind lives in another column: auto pairs the two as one
    // source. An English "Name" beside a given name may be the surname or the
    // whole name: auto leaves it free.
    QTest::newRow("auto") << QStringList{"--map", "auto"}
                          << QStringList{"--map",       "Given Name=FirstName",
                                         "--map",       "Phone 1 - Value=Custom Phone",
                                         "--kind-from", "Phone 1 - Value=Phone 1 - Type",
                                         "--map",       "E-mail 1 - Value=Email Address",
                                         "--map",       "Notes=Notes"};
    // Given pairs win.
    QTest::newRow("auto with given pairs")
        << QStringList{"--map", "Given Name=Full Name", "--map", "auto", "--map", "Phone 1 - Value=Mobile Number"}
        << QStringList{"--map", "Given Name=Full Name",           "--map", "Phone 1 - Value=Mobile Number",
                       "--map", "E-mail 1 - Value=Email Address", "--map", "Notes=Notes"};
    // "Fax" is not in the sheet; the rest of the file fits.
    QTest::newRow("map file") << QStringList{"--map-file", "MAPFILE"}
                              << QStringList{"--map", "Given Name=FirstName",         "--map", "Name=Full Name",
                                             "--map", "Phone 1 - Value=Mobile Number"};
    // Given pairs first, then the file's that still fit, then auto.
    QTest::newRow("given, file and auto")
        << QStringList{"--map", "auto", "--map-file", "MAPFILE", "--map", "Name=Notes"}
        << QStringList{"--map", "Name=Notes",
                       "--map", "Given Name=FirstName",
                       "--map", "Phone 1 - Value=Mobile Number",
                       "--map", "E-mail 1 - Value=Email Address"};
}

// Converts the same export twice, once with each option list of the row, and wants identical
// files.
void TestMapOptions::shouldPairAsExplicitPairsWould()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, same);
    // The data function runs before init() has made a folder, so the rows can only hold a
    // placeholder for the map file's path.
    options.replaceInStrings(QStringLiteral("MAPFILE"), m_mapFile);
    Run run;
    const QByteArray written = Convert(options, &run);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // A missing file reads as an empty array, and two empty arrays would compare equal below; this
    // makes sure that there are cards to compare.
    QVERIFY(written.startsWith("BEGIN:VCARD"));
    QCOMPARE(written, Convert(same));
}

void TestMapOptions::shouldSayWhatWasPairedUnlessQuiet()
{
    Run run;
    // The cards are not looked at here; only the exit code and standard error count.
    Convert({"--map", "auto", "--map-file", m_mapFile}, &run);
    QCOMPARE(run.exitCode, 0);
    // Skipping empty parts drops the one after the last line break.
    const QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // The whole list is compared, so an added, missing or moved line fails too. The six columns
    // add up: the file pairs three (Given Name, Name, Phone 1 - Value), auto pairs two, and Phone
    // 1 - Type is the one left with data.
    QCOMPARE(
        lines,
        (QStringList{"lumora-convert: warning: --map-file: \"Fax\" to \"Business Fax\": the sheet has no such column",
                     "lumora-convert: --map auto paired 2: E-mail 1 - Value=Email Address, Notes=Notes",
                     // The file pairs the phone with one field: its kinds go nowhere.
                     "lumora-convert: not written or changed:", "  1 column with data was not mapped",
                     "  not mapped: \"Phone 1 - Type\""}));

    // The same command with --quiet must still succeed but say nothing at all, the warning about
    // Fax included.
    Convert({"--map", "auto", "--map-file", m_mapFile, "--quiet"}, &run);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
}

// The rows keep two exit codes apart: 2 when the options ask for something that cannot be done
// with this sheet, 3 when the map file itself cannot be used.
void TestMapOptions::shouldRefuse_data()
{
    QTest::addColumn<QByteArray>("mapFile"); // written to the map file when not empty
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no pairs at all") << QByteArray() << QStringList() << 2
                                     << "--map COLUMN=FIELD, --map auto or --map-file FILE is required";
    // The text breaks off inside its second key, so it is not complete JSON.
    QTest::newRow("damaged file") << QByteArray("{\"format\": \"Tessmark Lumora column mapping\", \"vers")
                                  << QStringList{"--map-file", "MAPFILE"} << 3 << "The mapping file is damaged";
    // This is valid JSON, but an array of numbers instead of an object with a format and pairs, so
    // it gets a different message from the damaged file.
    QTest::newRow("foreign file") << QByteArray("[1, 2, 3]") << QStringList{"--map-file", "MAPFILE"} << 3
                                  << "The file is not a column mapping saved by this program.";
    QTest::newRow("missing file") << QByteArray() << QStringList{"--map-file", "/nonexistent/saved.json"} << 3
                                  << "The mapping file \"/nonexistent/saved.json\" cannot be read";
    // A well-formed file whose only pair names a column that the export lacks. Dropping one pair
    // of several is a warning, but here none is left, and the run is refused.
    QTest::newRow("nothing fits") << QByteArray(R"({"format": "Tessmark Lumora column mapping", "version": 1,
                                                    "pairs": [{"column": "Fax", "field": "Business Fax"}]})")
                                  << QStringList{"--map-file", "MAPFILE"} << 2 << "no column is paired with a field";
    // The export has Phone 1 - Type and Phone 1 - Value but no column named just Phone. The
    // refusal stands although auto could pair other columns.
    QTest::newRow("a given pair is still checked")
        << QByteArray() << QStringList{"--map", "auto", "--map", "Phone=Mobile Number"} << 2
        << "unknown column 'Phone'";
}

void TestMapOptions::shouldRefuse()
{
    QFETCH(QByteArray, mapFile);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // For rows with an empty mapFile the good file from init() stays in place.
    if (!mapFile.isEmpty()) {
        QFile file(m_mapFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is flushed and closed at the end of this block, before the converter reads it.
        file.write(mapFile);
    }
    options.replaceInStrings(QStringLiteral("MAPFILE"), m_mapFile);
    Run run;
    const QString out = m_dir->filePath(QStringLiteral("out"));
    // The folder is made beforehand and given only to this run, so finding it empty afterwards
    // shows that the refusal came before any output.
    QVERIFY(QDir().mkpath(out));
    run = RunCommand(QStringList{"convert", m_book, "--output", out} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(QDir(out).isEmpty());
}

// Runs the same file twice: first without --header-row, which must be refused with a hint, then
// with the very row number that the hint gives.
void TestMapOptions::shouldMatchNothingAbovePreambleEnd()
{
    const QString out = m_dir->filePath(QStringLiteral("connections"));
    QVERIFY(QDir().mkpath(out));
    // Read from row 1, the one column is the note: every contact would be one.
    const Run refused = RunCommand({"convert", kConnections, "--output", out, "--map", "auto"});
    // Auto finding nothing is refused like a missing mapping, with code 2, and leaves the folder
    // empty for the second run.
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains("--map auto paired no column: the column names seem to be on row 4, after a "
                                  "preamble; give --header-row 4 to use them"),
             refused.err.constData());
    QVERIFY(QDir(out).isEmpty());

    const Run run = RunCommand(
        {"convert", kConnections, "--output", out, "--map", "auto", "--header-row", "4", "--single-file", "--quiet"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray written = ReadAll(QDir(out).filePath(QStringLiteral("All Contacts.vcf")));
    // With row 4 as the header, one card for each contact below it is expected. No --vcard is
    // given in this test, unlike in Convert(), and the lines checked next carry a CHARSET
    // parameter.
    QCOMPARE(written.count("BEGIN:VCARD"), 3);
    QVERIFY(written.contains("\r\nN;CHARSET=utf-8:Berg;Anna;;;\r\n"));
    QVERIFY(written.contains("\r\nEMAIL;CHARSET=utf-8:anna.berg@example.org\r\n"));
    QVERIFY(!written.contains("Notes:"));
}

QTEST_GUILESS_MAIN(TestMapOptions)
#include "tst_mapoptions.moc"
