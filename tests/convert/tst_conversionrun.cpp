// Whole conversion runs over fixture workbooks: files, names, counts, log.
#include "contact/contactidentity.h"
#include "contact/contactrecord.h"
#include "convert/clock.h"
#include "convert/conversionlog.h"
#include "convert/conversionlogtext.h"
#include "convert/conversionmessages.h"
#include "converttestsupport.h"
#include "outputtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs RunConversion over real workbooks and compares what it leaves behind: card files, counts,
// sink events and log text. ContactsJob() scans a fixture and fills in the job, Options() points
// the output at a temporary folder, and a RecordingSink keeps what the run reports. Records keep
// their number from the sheet even when blank ones are passed over, and many expected file names
// and log lines rest on that number. A test that needs another case changes the job, the options
// or the folder before the run.
class TestConversionRun : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no run finds
    // files of another test.
    void init();
    void shouldNamePerContactFiles_data();
    void shouldNamePerContactFiles();
    void shouldWriteOneFileInRecordOrder();
    void shouldSaveBlankRowsWhenAsked();
    void shouldNumberNamesLeftByEarlierRun();
    void shouldStartSingleFileOncePerRun();
    void shouldLeaveSingleFileAloneWhenNothingIsWritten();
    void shouldPlaceRecordsByMode_data();
    void shouldPlaceRecordsByMode();
    void shouldRunWithoutRecords();
    void shouldTakeChangedOptionsFromNextRow();
    void shouldCountContactsThatCannotBeSaved();
    void shouldEndCleanlyWhenWorkbookIsGone();
    void shouldWriteLogOfCompleteRun();
    void shouldLogDatesThatAreNotWritten();

private:
    // The options point at the current m_out folder. A test that writes elsewhere builds its
    // ConversionOptions itself.
    [[nodiscard]] ConversionOptions Options(bool singleFile = false, bool saveBlank = false,
                                            VCardVersion version = VCardVersion::V21) const;
    // An empty pair list means kAllPairs, not "map nothing". To run without mappings, clear
    // job.mappings afterwards.
    [[nodiscard]] ConversionJob ContactsJob(const QString &fixture = QStringLiteral("contacts.xlsx"),
                                            const QStringList &pairs = {});
    [[nodiscard]] QString Out(const QString &name) const { return m_out->filePath(name); }

    // Replacing the pointer in init() destroys the previous QTemporaryDir, which removes its
    // folder.
    std::unique_ptr<QTemporaryDir> m_out;
    // Jobs from ContactsJob() keep a pointer to this clock, so they must not outlive the test
    // object.
    ManualClock m_clock{QDateTime(QDate(2016, 3, 5), QTime(14, 7, 10))};
};

namespace {
// The column heading stands on the left and the contact field on the right, which is why
// "City=Birthday" in a later test puts a city into the birthday.
const QStringList kAllPairs = {
    QStringLiteral("First=FirstName"),     QStringLiteral("Last=Last Name"),       QStringLiteral("Full=Full Name"),
    QStringLiteral("Email=Email Address"), QStringLiteral("Mobile=Mobile Number"), QStringLiteral("Street=Home Street"),
    QStringLiteral("City=Home City"),      QStringLiteral("Notes=Notes"),          QStringLiteral("Birthday=Birthday"),
    QStringLiteral("Company=Company"),
};

// The names record by record of contacts.xlsx, in a fresh folder.
QStringList ExpectedNames()
{
    return {
        QStringLiteral("AnnLee.vcf"),                       // 1
        QStringLiteral("AnnLee3.vcf"),                      // 3: 1 took the name
        QStringLiteral("Lee_Ann.vcf"),                      // 4
        QStringLiteral("5.vcf"),                            // 5: first name of spaces
        QStringLiteral(" .vcf"),                            // 6: full name of one space
        QStringLiteral("Bob.vcf"),                          // 7
        QStringLiteral("9.vcf"),                            // 9: no name
        QString::fromUtf8("ZoëÜnal.vcf"),                   // 10
        QString(249, u'x') + QStringLiteral(".vcf"),        // 11
        QString(124, QChar(0xE9)) + QStringLiteral(".vcf"), // 12
        QStringLiteral("AnnLee13.vcf"),                     // 13
    };
}

// Narrows the count to int because QCOMPARE wants both sides of one type and the tests compare
// with int literals.
int Count(const QByteArray &haystack, const QByteArray &needle)
{
    return int(haystack.count(needle));
}

// The separators go away in the split, so a blank line in the log becomes an empty entry and
// neighbouring log lines have neighbouring indexes.
QStringList LogLines(const QString &path)
{
    return ReadUtf16Le(path).split(QStringLiteral("\r\n"));
}
} // namespace

void TestConversionRun::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
}

ConversionOptions TestConversionRun::Options(bool singleFile, bool saveBlank, VCardVersion version) const
{
    return ConversionOptions{m_out->path(), singleFile, saveBlank, version};
}

ConversionJob TestConversionRun::ContactsJob(const QString &fixture, const QStringList &pairs)
{
    const ScannedFixture scanned = ScanWorkbook(kConvertFixtures + fixture);
    // QVERIFY cannot be used in a function that returns a value, since it leaves with a bare
    // return. A missing fixture therefore ends the whole program.
    if (!scanned.wasRead)
        qFatal("fixture not readable: %s", qPrintable(fixture));
    ConversionJob job;
    job.excelPath = kConvertFixtures + fixture;
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings = MapByName(scanned.columns, pairs.isEmpty() ? kAllPairs : pairs);
    job.clock = &m_clock;
    return job;
}

void TestConversionRun::shouldNamePerContactFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("xlsx") << "contacts.xlsx";
    QTest::newRow("xls") << "contacts.xls";
}

void TestConversionRun::shouldNamePerContactFiles()
{
    QFETCH(QString, fixture);
    const ConversionJob job = ContactsJob(fixture);
    // Checked first, because the record numbers in the expected names and counts below assume
    // thirteen records.
    QCOMPARE(job.recordCount, 13u);
    ScriptedOptions options(Options());
    RecordingSink sink;
    const ConversionOutcome outcome = RunConversion(job, options, nullptr, sink);

    QCOMPARE(outcome.status, ConversionOutcome::Status::Completed);
    // The counts read: found, handled, saved, blank, not saved. Here 11 saved and 2 blank make up
    // the 13.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 11, 2, 0}));
    QCOMPARE(outcome.message, ConversionMessages::kCompleted);
    QStringList expected = ExpectedNames();
    expected.sort();
    QCOMPARE(VcfNames(m_out->path()), expected);

    // The text rule: a number cell as the spreadsheet shows it, a date cell
    // in its date form, a cell's spaces and line breaks as they stand.
    const QByteArray bob = ReadBytes(Out(QStringLiteral("Bob.vcf")));
    // The number cell must come out as plain digits, without a decimal part or an exponent.
    QVERIFY(bob.contains("\r\nTEL;TYPE=cell;TYPE=voice:5550199\r\n"));
    // The card keeps the space after "Bob" although the file name drops it.
    QVERIFY(bob.contains("\r\nN;CHARSET=utf-8:;Bob ;;;\r\n"));
    // Four backslashes in this literal are two in the file. Being a pair, they leave the semicolon
    // after them as the divider between street and city.
    QVERIFY(bob.contains(";;Flat 3\\\\;York;;;\r\n"));
    QVERIFY(bob.contains("\r\nNOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:line one=0D=0Aline two=0D=0A\r\nEND:VCARD"));
    QVERIFY(ReadBytes(Out(QStringLiteral("AnnLee.vcf"))).contains("\r\nBDAY:19850314\r\n"));
    // A full name of one space is still a value: it names the file and is written to the card as
    // it stands.
    QVERIFY(ReadBytes(Out(QStringLiteral(" .vcf"))).contains("\r\nFN;CHARSET=utf-8: \r\n"));

    QCOMPARE(sink.events, (QStringList{"started", "found 13", "finished"}));
    QCOMPARE(sink.done.size(), 13);
    // The counts after record 2, which is blank: two handled, one saved, one blank. The total of
    // 13 is already known at this point.
    QCOMPARE(sink.done[1], (ConversionCounts{13, 2, 1, 1, 0}));
    QVERIFY(sink.notSaved.isEmpty());
}

void TestConversionRun::shouldWriteOneFileInRecordOrder()
{
    const ConversionJob job = ContactsJob();
    ScriptedOptions perContact(Options());
    RecordingSink sink;
    RunConversion(job, perContact, nullptr, sink);
    QByteArray joined;
    // The per-contact files serve as the expected value, so this test checks that both ways of
    // saving write the same cards in the same order, whatever the cards contain.
    for (const QString &name : ExpectedNames())
        joined += ReadBytes(Out(name));

    // A folder of its own, since m_out already holds the separate files and the listing below must
    // show exactly one.
    QTemporaryDir single;
    ScriptedOptions singleFile(ConversionOptions{single.path(), true, false, VCardVersion::V21});
    const ConversionOutcome outcome = RunConversion(job, singleFile, nullptr, sink);
    QCOMPARE(outcome.counts.saved, 11u);
    QCOMPARE(VcfNames(single.path()), QStringList{QStringLiteral("All Contacts.vcf")});
    QCOMPARE(ReadBytes(single.filePath(QStringLiteral("All Contacts.vcf"))), joined);
}

void TestConversionRun::shouldSaveBlankRowsWhenAsked()
{
    const ConversionJob job = ContactsJob();
    ScriptedOptions options(Options(false, true));
    RecordingSink sink;
    ConversionLog log(m_clock);
    QVERIFY(log.OpenInFolder(m_out->path()));
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);
    // A blank record that is saved counts in both columns: 13 saved and still 2 blank. The two do
    // not add up to the total in this case.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 13, 2, 0}));
    // With no name to use, a blank record takes its number as its file name.
    QVERIFY(QFile::exists(Out(QStringLiteral("2.vcf"))));
    QVERIFY(QFile::exists(Out(QStringLiteral("8.vcf"))));
    // A blank card still has the name lines every version needs.
    QVERIFY(ReadBytes(Out(QStringLiteral("2.vcf")))
                .contains("\r\nN;CHARSET=utf-8:;;;;\r\nFN;CHARSET=utf-8:\r\nEND:VCARD\r\n"));
    const QStringList lines = LogLines(log.Path());
    const qsizetype blank = lines.indexOf(QStringLiteral("contact 2 is Blank"));
    // indexOf gives -1 for a missing line, and index 0 is the line of stars. The check also guards
    // the lookup of the next entry.
    QVERIFY(blank > 0);
    QCOMPARE(lines[blank + 1], QStringLiteral("contact 2 saved"));
    QVERIFY(lines.contains(QStringLiteral("Blank contact items found:\t2")));
    QVERIFY(lines.contains(QStringLiteral("Total contact items saved:\t13")));
}

void TestConversionRun::shouldNumberNamesLeftByEarlierRun()
{
    const ConversionJob job = ContactsJob();
    RecordingSink sink;
    ScriptedOptions first(Options());
    RunConversion(job, first, nullptr, sink);
    // Frees one name, so the second run has to show that it looks at the folder and does not
    // number everything.
    QFile::remove(Out(QStringLiteral("Bob.vcf")));
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("AnnLee3.vcf")), "earlier run"));
    QVERIFY(AgeFiles(m_out->path()));

    ScriptedOptions second(Options());
    const ConversionOutcome outcome = RunConversion(job, second, nullptr, sink);
    QCOMPARE(outcome.counts.saved, 11u);
    const QStringList names = VcfNames(m_out->path());
    // Existing names get the record number; Bob's was free again.
    QVERIFY(names.contains(QStringLiteral("AnnLee1.vcf")));
    QVERIFY(names.contains(QStringLiteral("Lee_Ann4.vcf")));
    QVERIFY(names.contains(QStringLiteral("Bob.vcf")));
    QVERIFY(!names.contains(QStringLiteral("Bob7.vcf")));
    QVERIFY(names.contains(QString(249, u'x') + QStringLiteral("11.vcf")));
    // A numbered name the program did not write for that contact (another
    // text put there since) is left alone; record 3 takes the next free name.
    QCOMPARE(ReadBytes(Out(QStringLiteral("AnnLee3.vcf"))), QByteArray("earlier run"));
    QVERIFY(ReadBytes(Out(QStringLiteral("AnnLee3 (2).vcf"))).startsWith("BEGIN:VCARD"));
    // Record 13 finds AnnLee.vcf and AnnLee13.vcf from the earlier run, the
    // latter with its own UID: replaced.
    QVERIFY(!names.contains(QStringLiteral("AnnLee13 (2).vcf")));
    // Ten files were left; ten names were new (Bob's again among them).
    QCOMPARE(names.size(), 10 + 10);
}

void TestConversionRun::shouldStartSingleFileOncePerRun()
{
    ConversionJob job = ContactsJob();
    const QString single = Out(QStringLiteral("All Contacts.vcf"));
    QFile earlier(single);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    // The old content is a well-formed card, so a run that appended to it would give a file that
    // looks right but holds one card too many.
    earlier.write("BEGIN:VCARD\r\nFN:earlier run\r\nEND:VCARD\r\n");
    earlier.close();

    // Record 1 is blank here (only the Company column is mapped, and only
    // record 9 has one) and not saved: the file is emptied at record 9.
    job.mappings = MapByName(ScanWorkbook(job.excelPath).columns, {QStringLiteral("Company=Company")});
    RecordingSink sink;
    ScriptedOptions options(Options(true));
    const ConversionOutcome outcome = RunConversion(job, options, nullptr, sink);
    QCOMPARE(outcome.counts.saved, 2u); // records 1 and 9 have a company
    const QByteArray bytes = ReadBytes(single);
    QVERIFY(!bytes.contains("earlier run"));
    // Two cards show that the file was emptied once and then appended to. Emptying it for each
    // record would leave just the last card.
    QCOMPARE(Count(bytes, "BEGIN:VCARD\r\n"), 2);
    // The cards follow each other directly, with no blank line in between.
    QVERIFY(bytes.contains("END:VCARD\r\nBEGIN:VCARD\r\n"));
    QVERIFY(bytes.contains("ORG;CHARSET=utf-8:Only Company;"));
}

void TestConversionRun::shouldLeaveSingleFileAloneWhenNothingIsWritten()
{
    ConversionJob job = ContactsJob();
    job.mappings = {FieldMapping{40, 0}}; // a column no row fills: every row blank
    const QString single = Out(QStringLiteral("All Contacts.vcf"));
    QFile earlier(single);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("kept");
    earlier.close();

    RecordingSink sink;
    ScriptedOptions options(Options(true));
    const ConversionOutcome outcome = RunConversion(job, options, nullptr, sink);
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 0, 13, 0}));
    // The old file survives because it is emptied when the first card is written, not when the run
    // starts.
    QCOMPARE(ReadBytes(single), QByteArray("kept"));

    // No pair at all makes every row blank too.
    job.mappings.clear();
    QCOMPARE(RunConversion(job, options, nullptr, sink).counts.blank, 13u);
}

void TestConversionRun::shouldPlaceRecordsByMode_data()
{
    QTest::addColumn<bool>("firstRowHasNames");
    QTest::addColumn<QStringList>("expected");
    // The expected names are in alphabetical order, not row order, because they are compared
    // directly with the folder listing.
    QTest::newRow("no names: record 1 on row 1") << false << QStringList{"Row One.vcf", "Row Three.vcf", "Row Two.vcf"};
    QTest::newRow("names: record 1 on row 2") << true << QStringList{"Row Three.vcf", "Row Two.vcf"};
}

void TestConversionRun::shouldPlaceRecordsByMode()
{
    QFETCH(bool, firstRowHasNames);
    QFETCH(QStringList, expected);
    const QString path = kConvertFixtures + QStringLiteral("no_header.xlsx");
    const ScannedFixture scanned = ScanWorkbook(path, SheetScanParams{true, firstRowHasNames, 2});
    ConversionJob job;
    job.excelPath = path;
    // The start row comes from the scan and must travel with the record count. A start off by one
    // would turn the heading into a contact or lose the first one.
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings = {FieldMapping{0, 3}, FieldMapping{1, 8}};
    RecordingSink sink;
    ScriptedOptions options(Options());
    const ConversionOutcome outcome = RunConversion(job, options, nullptr, sink);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(outcome.counts.saved, std::uint32_t(expected.size()));
    QCOMPARE(VcfNames(m_out->path()), expected);
    const QString last = Out(QStringLiteral("Row Three.vcf"));
    // Name and address must come from the same row, so this catches a shift that the file names
    // alone would not show.
    QVERIFY(ReadBytes(last).contains("EMAIL;CHARSET=utf-8:r3@example.com\r\n"));
}

void TestConversionRun::shouldRunWithoutRecords()
{
    const QString path = kConvertFixtures + QStringLiteral("header_only.xlsx");
    const ScannedFixture scanned = ScanWorkbook(path);
    QCOMPARE(scanned.columns, (QStringList{"First", "Last"}));
    QCOMPARE(scanned.recordCount, 0u);
    ConversionJob job;
    job.excelPath = path;
    job.recordCount = scanned.recordCount;
    job.mappings = {FieldMapping{0, 0}};
    ConversionLog log(m_clock);
    QVERIFY(log.OpenInFolder(m_out->path()));
    RecordingSink sink;
    ScriptedOptions options(Options());
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);
    // Value-initialised counts are all zero, yet the run still counts as completed and sends its
    // start and finish events.
    QCOMPARE(outcome.counts, (ConversionCounts{}));
    QCOMPARE(outcome.message, ConversionMessages::kCompleted);
    QVERIFY(sink.done.isEmpty());
    QCOMPARE(sink.events, (QStringList{"started", "found 0", "finished"}));
    QVERIFY(VcfNames(m_out->path()).isEmpty());
    const QString text = ReadUtf16Le(log.Path());
    // Comparing across the separator shows that no contact line stands between the number found
    // and the totals.
    QVERIFY(text.contains(QStringLiteral("Total Contacts Found:\t0\r\n") + ConversionLogText::Separator() +
                          QStringLiteral("Total contact items saved:\t0\r\nBlank contact items found:\t0\r\n")));
}

void TestConversionRun::shouldTakeChangedOptionsFromNextRow()
{
    const ConversionJob job = ContactsJob();
    // Rows 1-3 per contact in 2.1; from row 4 blanks are saved in 4.0; from
    // row 9 everything goes to the single file in 3.0.
    ScriptedOptions options(Options());
    options.ChangeFromRow(4, Options(false, true, VCardVersion::V40));
    options.ChangeFromRow(9, Options(true, true, VCardVersion::V30));
    RecordingSink sink;
    const ConversionOutcome outcome = RunConversion(job, options, nullptr, sink);
    // Record 2 is passed over under the first options, while blank record 8 falls under the second
    // and is saved: 13 less 1 gives 12. Both still count as blank.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 12, 2, 0}));

    QVERIFY(ReadBytes(Out(QStringLiteral("AnnLee.vcf"))).contains("\r\nVERSION:2.1\r\n"));
    QVERIFY(ReadBytes(Out(QStringLiteral("AnnLee3.vcf"))).contains("\r\nVERSION:2.1\r\n"));
    QVERIFY(ReadBytes(Out(QStringLiteral("Lee_Ann.vcf"))).contains("\r\nVERSION:4.0\r\n"));
    QVERIFY(!QFile::exists(Out(QStringLiteral("2.vcf")))); // blank before the change
    QVERIFY(ReadBytes(Out(QStringLiteral("8.vcf"))).contains("\r\nVERSION:4.0\r\n"));
    // Record 9 has no personal name and would have become 9.vcf, so the missing file shows that
    // the change took effect at record 9 itself.
    QVERIFY(!QFile::exists(Out(QStringLiteral("9.vcf"))));
    const QByteArray single = ReadBytes(Out(QStringLiteral("All Contacts.vcf")));
    QCOMPARE(Count(single, "BEGIN:VCARD\r\nVERSION:3.0\r\n"), 5); // records 9 to 13
    // The file carries the UID an upload gives the card; a company is named after itself.
    ContactRecord company;
    company.setValue(Field::Company, QStringLiteral("Only Company"));
    // Record 9 opens the single file. Its UID is computed here from a record with just the company
    // set, so this fails if the run fills in anything else that enters the UID.
    QVERIFY(single.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + ContactUid(company).toLatin1() +
                              "\r\nN:;;;;\r\nFN:Only Company\r\nORG:Only Company;\r\nX-ABShowAs:COMPANY\r\n"));
}

void TestConversionRun::shouldCountContactsThatCannotBeSaved()
{
    const ConversionJob job = ContactsJob();
    ConversionLog log(m_clock);
    // The log needs a folder of its own, because the output folder is about to become read-only.
    QTemporaryDir logDir;
    QVERIFY(log.OpenInFolder(logDir.path()));
    // Without write permission the folder can still be entered and listed, but no file can be
    // created in it.
    QVERIFY(QFile::setPermissions(m_out->path(), QFile::ReadOwner | QFile::ExeOwner));
    ConversionOutcome outcome;
    RecordingSink sink;
    {
        PermissionsEnforced enforced;
        // Root passes over permission bits, so the failures this test waits for might never come.
        if (!enforced.Active())
            QSKIP("file permissions cannot be enforced here");
        ScriptedOptions options(Options());
        outcome = RunConversion(job, options, &log, sink);
    }
    // Write permission has to return, otherwise the folder could not be changed or cleaned up
    // later.
    QFile::setPermissions(m_out->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(outcome.status, ConversionOutcome::Status::Completed);
    // Contacts that fail do not stop the run: the status stays Completed, and 2 blank plus 11 not
    // saved account for all 13.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 0, 2, 11}));
    QVERIFY(!outcome.AllSaved());
    QCOMPARE(outcome.message,
             ConversionMessages::kCompleted + QStringLiteral("\n11 contacts could not be saved; the log names them."));
    QCOMPARE(sink.notSaved.size(), 11);
    // The sink receives the record number in front of the reason, and the reason names the file
    // that could not be opened.
    QVERIFY(sink.notSaved.first().startsWith(QStringLiteral("1: Cannot open \"") + Out(QStringLiteral("AnnLee.vcf"))));
    QVERIFY(VcfNames(m_out->path()).isEmpty());

    const QStringList lines = LogLines(log.Path());
    QVERIFY(lines.contains(QStringLiteral("contact 1 could not be saved: Cannot open \"") +
                           Out(QStringLiteral("AnnLee.vcf")) + QStringLiteral("\": Permission denied")));
    // The failure line contains the word "saved" too, so the second filter looks for the exact
    // success wording and must find none.
    QVERIFY(!lines.filter(QStringLiteral(" saved")).filter(QStringLiteral("contact 1 saved")).size());
    const qsizetype blank = lines.indexOf(QStringLiteral("Blank contact items found:\t2"));
    QVERIFY(blank > 0);
    // This line stands directly after the blank total. The log of a run without failures, compared
    // in full in another test, has no such line.
    QCOMPARE(lines[blank + 1], QStringLiteral("Contacts not saved:\t11"));
    QVERIFY(lines.contains(QStringLiteral("Work Completed!!!!")));

    // The single file cannot be started either: every contact says why.
    RecordingSink singleSink;
    {
        QVERIFY(QFile::setPermissions(m_out->path(), QFile::ReadOwner | QFile::ExeOwner));
        PermissionsEnforced enforced;
        ScriptedOptions options(Options(true));
        outcome = RunConversion(job, options, nullptr, singleSink);
    }
    QFile::setPermissions(m_out->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(outcome.counts.notSaved, 11u);
    QVERIFY(singleSink.notSaved.last().contains(QStringLiteral("All Contacts.vcf")));
}

void TestConversionRun::shouldEndCleanlyWhenWorkbookIsGone()
{
    QTemporaryDir source;
    const QString path = source.filePath(QStringLiteral("moved.xlsx"));
    QVERIFY(QFile::copy(kConvertFixtures + QStringLiteral("contacts.xlsx"), path));
    // The job is scanned from the intact fixture, then pointed at the copy, so it holds the row
    // and count of a workbook that has since gone.
    ConversionJob job = ContactsJob();
    job.excelPath = path;
    QVERIFY(QFile::remove(path)); // after the scan, before Convert

    ConversionLog log(m_clock);
    QVERIFY(log.OpenInFolder(m_out->path()));
    RecordingSink sink;
    ScriptedOptions options(Options());
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);
    QCOMPARE(outcome.status, ConversionOutcome::Status::WorkbookUnreadable);
    QCOMPARE(outcome.message, QStringLiteral("The selected excel file cannot be read.\nThe file does not exist."));
    // There is no "found" event, since the workbook could not be opened. The finish event still
    // comes, so a listener is not left waiting.
    QCOMPARE(sink.events, (QStringList{"started", "finished"}));
    QCOMPARE(sink.finished.status, ConversionOutcome::Status::WorkbookUnreadable);
    QVERIFY(VcfNames(m_out->path()).isEmpty());

    const QString text = ReadUtf16Le(log.Path());
    // The log ends with the reason and a separator in place of the totals. The same text stands on
    // one line here, while the message breaks it after the first sentence.
    QVERIFY(text.endsWith(QStringLiteral("Save Folder Path:\t") + m_out->path() +
                          QStringLiteral("\r\nThe selected excel file cannot be read: The file does not exist.\r\n") +
                          ConversionLogText::Separator()));
    QVERIFY(!text.contains(QStringLiteral("Work Completed")));

    // A file that is no workbook any more reads the same way, with its reason.
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a workbook");
    garbage.close();
    const ConversionOutcome changed = RunConversion(job, options, nullptr, sink);
    QCOMPARE(changed.status, ConversionOutcome::Status::WorkbookUnreadable);
    QVERIFY(changed.reason.contains(QStringLiteral("not a workbook")));
}

void TestConversionRun::shouldWriteLogOfCompleteRun()
{
    // Each look at this clock is an hour, two minutes and five seconds later.
    class SteppingClock final : public Clock {
    public:
        [[nodiscard]] QDateTime Now() const override
        {
            return QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9)).addSecs(3725 * m_reads++);
        }

    private:
        // Mutable because Now() is const yet has to count its calls.
        mutable int m_reads = 0;
    } clock;
    ConversionLog log(clock);
    QVERIFY(log.OpenInFolder(m_out->path()));
    ConversionJob job = ContactsJob();
    // The run goes by the count in the job, so it stops after record 3 although the sheet has
    // more.
    job.recordCount = 3; // record 2 is blank and not saved
    job.mappings = MapByName(ScanWorkbook(job.excelPath).columns,
                             {QStringLiteral("First=FirstName"), QStringLiteral("Last=Last Name")});
    job.clock = &clock;
    RecordingSink sink;
    ScriptedOptions options(Options());
    RunConversion(job, options, &log, sink);

    const QString separator = ConversionLogText::Separator();
    // Compares the whole log, so a new, missing or reordered line fails here. The start stamp is
    // later than the one in the file name because it comes from the second reading of the clock.
    const QString expected = QString(149, u'*') +
                             QStringLiteral("\r\n"
                                            "Start Processing Time:\t5-3-2016::15-9-14\r\n"
                                            "Source File Path:\t") +
                             job.excelPath + QStringLiteral("\r\nSave Folder Path:\t") + m_out->path() +
                             QStringLiteral("\r\n"
                                            "Total Contacts Found:\t3\r\n"
                                            "contact 1 saved\r\n"
                                            "contact 2 is Blank\r\n"
                                            "contact 3 saved\r\n") +
                             separator +
                             QStringLiteral("Total contact items saved:\t2\r\n"
                                            "Blank contact items found:\t1\r\n"
                                            "Elapse Time: 1:2:5\r\n\r\n"
                                            "Work Completed!!!!\r\n\r\n") +
                             separator;
    QCOMPARE(log.Path(), m_out->filePath(QStringLiteral("Lumora_log_5-3-2016-14-7-9.txt")));
    QVERIFY(ReadBytes(log.Path()).startsWith("\xFF\xFE*\0*\0"));
    QCOMPARE(ReadUtf16Le(log.Path()), expected);
}

void TestConversionRun::shouldLogDatesThatAreNotWritten()
{
    // Record 1: the city "Leeds" as its birthday, its real birthday as its anniversary.
    const ConversionJob job = ContactsJob(
        QStringLiteral("contacts.xlsx"),
        {QStringLiteral("First=FirstName"), QStringLiteral("City=Birthday"), QStringLiteral("Birthday=Anniversary")});
    RecordingSink sink;
    ConversionLog log(m_clock);
    QVERIFY(log.OpenInFolder(m_out->path()));
    ScriptedOptions options(Options(true, false, VCardVersion::V30));
    // A date that cannot be written does not count as a contact that was not saved; the rest of
    // the card is still written.
    QCOMPARE(RunConversion(job, options, &log, sink).counts.notSaved, 0u);
    const QStringList lines = LogLines(log.Path());
    const qsizetype saved = lines.indexOf(QStringLiteral("contact 1 saved"));
    QVERIFY(saved > 0);
    QCOMPARE(lines[saved + 1], QStringLiteral("contact 1: birthday \"Leeds\" is not a date and was not written"));
    // The next line already belongs to contact 2, so the anniversary, which is a real date, caused
    // no remark.
    QVERIFY(lines[saved + 2].startsWith(QStringLiteral("contact 2 ")));
    const QByteArray written = ReadBytes(Out(QStringLiteral("All Contacts.vcf")));
    QVERIFY(!written.contains("BDAY"));
    // The date cell keeps its date form even when it is mapped to another date field.
    QVERIFY(written.contains("\r\nX-MS-ANNIVERSARY:19850314\r\n"));

    // 4.0 writes the text, and says so.
    QTemporaryDir dir40;
    ConversionLog log40(m_clock);
    QVERIFY(log40.OpenInFolder(dir40.path()));
    ScriptedOptions options40(ConversionOptions{dir40.path(), true, false, VCardVersion::V40});
    RunConversion(job, options40, &log40, sink);
    QVERIFY(LogLines(log40.Path())
                .contains(QStringLiteral("contact 1: birthday \"Leeds\" is not a date and was written as text")));
    QVERIFY(ReadBytes(dir40.filePath(QStringLiteral("All Contacts.vcf"))).contains("\r\nBDAY;VALUE=text:Leeds\r\n"));
}

QTEST_GUILESS_MAIN(TestConversionRun)
#include "tst_conversionrun.moc"
