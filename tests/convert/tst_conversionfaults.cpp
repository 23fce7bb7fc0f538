// Whole runs under faults: a full disk through the write seam, the output
// folder removed, a symbolic link, a second run into the same folder at the
// same time, a stop request, a log that cannot be written. Whatever the
// fault, every contact a run calls saved is on disk whole, every other one
// is reported, and nothing outside the folder is touched.
#include "convert/conversionlog.h"
#include "convert/conversionlogtext.h"
#include "convert/conversionmessages.h"
#include "converttestsupport.h"
#include "outputtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "mapping/mappingfile.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <barrier>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Most tests follow one path: Job() describes the run over contacts.xlsx, a fault is put in place,
// RunConversion() does the work, and then the outcome, the folder and the log are compared with
// one another. Faults that must strike in the middle of a run are started from ActingSink, which
// the run calls after each record.
class TestConversionFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldSaveOnlyWholeContacts_data();
    void shouldSaveOnlyWholeContacts();
    void shouldKeepBothRunsIntoOneFolder_data() { BothModes(); }
    void shouldKeepBothRunsIntoOneFolder();
    void shouldStopAfterContactBeingWritten_data() { BothModes(); }
    void shouldStopAfterContactBeingWritten();
    void shouldReportLogThatCannotBeWritten();
    void shouldRefuseUnreadableInput_data();
    void shouldRefuseUnreadableInput();
    void shouldNeverBeEndedByWorkbookShortenedMeanwhile();

private:
    static void BothModes();
    [[nodiscard]] ConversionJob Job() const;
    [[nodiscard]] QString Out(const QString &name) const { return m_out->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_out;
};

namespace {
// The left side is a column heading in contacts.xlsx, the right side a field name from the
// catalogue. MapByName() ends the test program if either is unknown.
const QStringList kPairs = {QStringLiteral("First=FirstName"), QStringLiteral("Last=Last Name"),
                            QStringLiteral("Full=Full Name"), QStringLiteral("Email=Email Address"),
                            QStringLiteral("Company=Company")};
// contacts.xlsx: 13 records, 2 of them blank.
constexpr std::uint32_t kContacts = 11;

// Runs an action once the record with the given number is done.
class ActingSink final : public ConversionSink {
public:
    ActingSink(std::uint32_t afterRecord, std::function<void()> action)
        : m_afterRecord(afterRecord), m_action(std::move(action))
    {
    }
    void OnRecordDone(const ConversionCounts &counts) override
    {
        // The processed count includes blank records, so it equals the number of the record just
        // done. Comparing for equality makes the action run once and not after every later record.
        if (counts.processed == m_afterRecord && m_action)
            m_action();
    }
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override
    {
        notSaved.append(QStringLiteral("%1: %2").arg(record).arg(reason));
    }
    QStringList notSaved;

private:
    std::uint32_t m_afterRecord;
    std::function<void()> m_action;
};

} // namespace

void TestConversionFaults::BothModes()
{
    QTest::addColumn<bool>("singleFile");
    QTest::newRow("per contact") << false;
    QTest::newRow("single file") << true;
}

void TestConversionFaults::init()
{
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid());
}

ConversionJob TestConversionFaults::Job() const
{
    const QString path = kConvertFixtures + QStringLiteral("contacts.xlsx");
    // Scanned anew for each job; the record count stored below is what the run is told to expect,
    // even if a test points the job at another file afterwards.
    const ScannedFixture scanned = ScanWorkbook(path);
    ConversionJob job;
    job.excelPath = path;
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings = MapByName(scanned.columns, kPairs);
    return job;
}

void TestConversionFaults::shouldSaveOnlyWholeContacts_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("saved"); // -1: some, not all
    QTest::addColumn<QString>("reason");
    const QString full = qt_error_string(ENOSPC);
    const QString removed = QStringLiteral("The output folder was removed while the run was writing to it.");
    const QString link = QStringLiteral("is a symbolic link, which is not followed.");
    for (const bool single : {false, true}) {
        const char *mode = single ? "single file" : "per contact";
        QTest::addRow("%s: disk full from the start", mode) << single << "full" << 0 << full;
        // 700 bytes hold some of the contacts but not all. How many depends on the length of the
        // entries, so the row asks only for a number between the two.
        QTest::addRow("%s: disk full after some contacts", mode) << single << "fills" << -1 << full;
        // Records 1 and 3 are saved before the folder goes, record 2 is blank: 2 saved with a file
        // per contact. The single file is not finished by then, so none of its contacts counts as
        // saved.
        QTest::addRow("%s: folder removed after record 3", mode) << single << "removed" << (single ? 0 : 2) << removed;
    }
    // The single file has one fixed name, so a link there stops the whole output and saves
    // nothing.
    QTest::addRow("single file: a symbolic link under its name") << true << "link" << 0 << link;
    // A link under "AnnLee.vcf" counts as a taken name; that contact gets a numbered one and all
    // 11 are saved. The empty reason skips the checks of the message and the log.
    QTest::addRow("per contact: a symbolic link under a contact's name")
        << false << "link" << int(kContacts) << QString();
}

void TestConversionFaults::shouldSaveOnlyWholeContacts()
{
    QFETCH(bool, singleFile);
    QFETCH(QString, fault);
    QFETCH(int, saved);
    QFETCH(QString, reason);
    ConversionJob job = Job();
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target.vcf"));
    // Stands outside the output folder and is compared again at the end of every row, so a write
    // that followed the link would show.
    QVERIFY(WriteEarlierFile(target, "outside"));
    if (fault == QLatin1String("full"))
        job.outputWrite = FailingAfter(0, ENOSPC);
    else if (fault == QLatin1String("fills"))
        job.outputWrite = FailingAfter(700, ENOSPC);
    else if (fault == QLatin1String("link"))
        QVERIFY(
            QFile::link(target, Out(singleFile ? QStringLiteral("All Contacts.vcf") : QStringLiteral("AnnLee.vcf"))));
    // The sink is the same for every fault; its action does something only in the "removed" rows,
    // after record 3.
    ActingSink sink(3, [&] {
        if (fault == QLatin1String("removed"))
            QVERIFY(m_out->remove());
    });
    // The log lies in a folder of its own, so it outlives the removal of the output folder and can
    // still be searched for the reason.
    QTemporaryDir logDir;
    ConversionLog log;
    QVERIFY(log.OpenInFolder(logDir.path()));
    ScriptedOptions options(ConversionOptions{m_out->path(), singleFile, false, VCardVersion::V30});
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);

    // Completed says that the run got to its last record, not that every contact was saved; the
    // faults show in the counts and the message.
    QCOMPARE(outcome.status, ConversionOutcome::Status::Completed);
    // The two blank records belong to neither count, so the sum is 11 and not 13.
    QCOMPARE(outcome.counts.saved + outcome.counts.notSaved, kContacts);
    if (saved >= 0) {
        QCOMPARE(int(outcome.counts.saved), saved);
    } else {
        QVERIFY(outcome.counts.saved > 0);
        QVERIFY(outcome.counts.notSaved > 0);
    }
    QCOMPARE(outcome.AllSaved(), outcome.counts.saved == kContacts);
    if (!reason.isEmpty()) {
        QVERIFY2(outcome.message.contains(QStringLiteral("could not be saved")), qPrintable(outcome.message));
        QVERIFY(ReadUtf16Le(log.Path()).contains(reason));
    }
    if (fault != QLatin1String("removed")) {
        // What the run calls saved is there, whole; nothing else is.
        QCOMPARE(WholeEntries(m_out->path()), int(outcome.counts.saved));
        QVERIFY(!HasTemporaryFiles(m_out->path()));
    } else {
        // The run must not bring back the folder that was removed under it.
        QVERIFY(!QFileInfo::exists(m_out->path()));
    }
    QCOMPARE(ReadBytes(target), QByteArray("outside"));
    QCOMPARE(AllNames(outside.path()), QStringList{"target.vcf"});
}

void TestConversionFaults::shouldKeepBothRunsIntoOneFolder()
{
    QFETCH(bool, singleFile);
    const ConversionJob job = Job();
    // Two runs of the same sheet into one folder, on two threads at once:
    // each waits after its first record until the other has got there.
    ConversionOutcome outcomes[2];
    // Each run arrives once, after its record 1, so two arrivals release both. The rest of the two
    // runs then overlaps instead of one finishing before the other starts.
    std::barrier meet(2);
    const auto run = [&](ConversionOutcome &outcome) {
        ActingSink sink(1, [&] { meet.arrive_and_wait(); });
        ScriptedOptions options(ConversionOptions{m_out->path(), singleFile, false, VCardVersion::V21});
        outcome = RunConversion(job, options, nullptr, sink);
    };
    // std::thread copies its arguments; std::ref makes the run fill the array element itself. Each
    // thread writes only its own element, and they are read after the join.
    std::thread other(run, std::ref(outcomes[1]));
    run(outcomes[0]);
    other.join();
    for (const ConversionOutcome &outcome : outcomes) {
        QVERIFY(outcome.AllSaved());
        QCOMPARE(outcome.counts.saved, kContacts);
    }
    // Every contact of both runs, each entry whole.
    QCOMPARE(WholeEntries(m_out->path()), int(2 * kContacts));
    if (singleFile) {
        // A space sorts before a dot, so the numbered name comes first in the list.
        QCOMPARE(VcfNames(m_out->path()), (QStringList{"All Contacts (2).vcf", "All Contacts.vcf"}));
        // Same sheet and same options must give the same bytes; entries of one run mixed into the
        // file of the other would make them differ.
        QCOMPARE(ReadBytes(Out(QStringLiteral("All Contacts.vcf"))),
                 ReadBytes(Out(QStringLiteral("All Contacts (2).vcf"))));
        // Which run gets the plain name depends on timing, so the two reported names are sorted
        // before they are compared.
        QStringList names{outcomes[0].singleFileName, outcomes[1].singleFileName};
        names.sort();
        QCOMPARE(names, (QStringList{"All Contacts (2).vcf", "All Contacts.vcf"}));
    } else {
        QCOMPARE(VcfNames(m_out->path()).size(), int(2 * kContacts));
    }
    QVERIFY(!HasTemporaryFiles(m_out->path()));
}

void TestConversionFaults::shouldStopAfterContactBeingWritten()
{
    QFETCH(bool, singleFile);
    // One whole entry of an earlier run: it is replaced in single-file mode but stays beside the
    // new files in the other, where it adds one to the count.
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("All Contacts.vcf")), "BEGIN:VCARD\r\nFN:earlier\r\nEND:VCARD\r\n"));
    std::atomic<bool> stop{false};
    ConversionJob job = Job();
    job.stopRequested = &stop;
    // The flag is set while the run reports record 4 as done, so that record is complete and
    // record 5 must not be started.
    ActingSink sink(4, [&] { stop = true; }); // records 1, 3 and 4 saved; 2 is blank
    QTemporaryDir logDir;
    ConversionLog log;
    QVERIFY(log.OpenInFolder(logDir.path()));
    ScriptedOptions options(ConversionOptions{m_out->path(), singleFile, false, VCardVersion::V21});
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);

    QCOMPARE(outcome.status, ConversionOutcome::Status::Stopped);
    // Of 13 records 4 were processed: 3 saved, 1 blank and none failed.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 4, 3, 1, 0}));
    // No contact failed, yet those after the stop are missing, so this must not count as all
    // saved.
    QVERIFY(!outcome.AllSaved());
    const QString where = QStringLiteral("The conversion was stopped after contact 4 of 13; contacts 5 to 13 were not "
                                         "converted.");
    QCOMPARE(outcome.message, where);
    if (singleFile) {
        // The earlier file gives way to the run's three contacts, as told.
        QCOMPARE(outcome.singleFileName, QStringLiteral("All Contacts.vcf"));
        QCOMPARE(WholeEntries(m_out->path()), 3);
    } else {
        QCOMPARE(WholeEntries(m_out->path()), 1 + 3);
    }
    QVERIFY(!HasTemporaryFiles(m_out->path()));
    const QString text = ReadUtf16Le(log.Path());
    // One joined string checks the order too: the stop message follows the last contact directly,
    // then the separator, then the totals.
    QVERIFY(text.contains(QStringLiteral("contact 4 saved\r\n") + where + QStringLiteral("\r\n") +
                          ConversionLogText::Separator() + QStringLiteral("Total contact items saved:\t3\r\n")));
    // The line for a finished run must not appear in the log of a stopped one.
    QVERIFY(!text.contains(QStringLiteral("Work Completed")));
    QVERIFY(text.endsWith(ConversionLogText::Separator()));
}

void TestConversionFaults::shouldReportLogThatCannotBeWritten()
{
    ConversionLog log;
    QVERIFY(log.OpenInFolder(m_out->path()));
    // Taken before the write limit is set: what OpenInFolder() wrote does not count towards the
    // 400 bytes.
    const qint64 opened = QFileInfo(log.Path()).size();
    // Room for the opening lines and a few more, then the disk is full.
    log.SetRawWrite(FailingAfter(400, ENOSPC));
    RecordingSink sink;
    // The contacts go to a different folder than the log, so only the log meets the full disk.
    QTemporaryDir vcards;
    ScriptedOptions options(ConversionOptions{vcards.path(), false, false, VCardVersion::V21});
    const ConversionOutcome outcome = RunConversion(Job(), options, &log, sink);

    // The contacts are all saved; the log is not whole, and that is told.
    QCOMPARE(outcome.counts.saved, kContacts);
    QVERIFY(outcome.AllSaved());
    // AllSaved() looks at the contacts alone; Succeeded() also needs a whole log.
    QVERIFY(!outcome.Succeeded());
    const QString failure = ConversionMessages::LogFailed(log.Path(), qt_error_string(ENOSPC));
    QCOMPARE(outcome.logFailure, failure);
    QCOMPARE(outcome.message, ConversionMessages::kCompleted + u'\n' + failure);
    // The log ends with its last whole line.
    const qint64 size = QFileInfo(log.Path()).size();
    // The log must have grown, but by no more than the 400 bytes allowed.
    QVERIFY(size > opened && size <= opened + 400);
    // The limit can fall inside a line, or between the two bytes of a character; a half line left
    // at the end would fail here.
    QVERIFY(ReadUtf16Le(log.Path()).endsWith(QStringLiteral("\r\n")));
}

void TestConversionFaults::shouldRefuseUnreadableInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a FIFO") << "fifo"
                            << "The path is not a regular file but a pipe, device or socket; only files are "
                               "read.";
    QTest::newRow("a device") << "device"
                              << "The path is not a regular file but a pipe, device or socket; only "
                                 "files are read.";
    QTest::newRow("a folder") << "folder"
                              << "The path is a folder, not a file.";
    // Only the start of the message is given, as the test compares with startsWith(); what follows
    // it is left open.
    QTest::newRow("shortened after the scan") << "truncated"
                                              << "The workbook is damaged";
}

void TestConversionFaults::shouldRefuseUnreadableInput()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir source;
    QString path = source.filePath(QStringLiteral("contacts.xlsx"));
    if (kind == QLatin1String("fifo")) {
        // Nothing ever writes to it: opening it for reading would wait for ever.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
        // A device that yields zeros without end: reading it to its end would never finish.
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QFile::copy(kConvertFixtures + QStringLiteral("contacts.xlsx"), path));
        // An .xlsx file is a ZIP archive with its directory at the end, so the first half has lost
        // the list of its contents.
        QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
    }
    ConversionJob job = Job(); // scanned from the intact file
    job.excelPath = path;
    ConversionLog log;
    QVERIFY(log.OpenInFolder(m_out->path()));
    RecordingSink sink;
    ScriptedOptions options(ConversionOptions{m_out->path(), false, false, VCardVersion::V21});
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);
    QCOMPARE(outcome.status, ConversionOutcome::Status::WorkbookUnreadable);
    // The kind of input decides the text: a pipe, a device and a folder must be turned down for
    // what they are, not as damaged workbooks.
    QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
    QVERIFY(!outcome.Succeeded());
    // The folder holds the log but no contact: the run gives up before it writes any output.
    QVERIFY(VcfNames(m_out->path()).isEmpty());
    QVERIFY(ReadUtf16Le(log.Path()).contains(QStringLiteral("The selected excel file cannot be read: ") + reason));

    // The mapping file is held to the same rule.
    if (kind != QLatin1String("truncated")) {
        const auto mapping = ReadMappingFile(path);
        QVERIFY(!mapping);
        // The final full stop is cut off, so the reason may also stand inside a longer sentence.
        QVERIFY2(mapping.Error().contains(reason.chopped(1)), qPrintable(mapping.Error()));
    }
}

void TestConversionFaults::shouldNeverBeEndedByWorkbookShortenedMeanwhile()
{
    // Another program saves the workbook over and over, shortening it first,
    // while it is opened again and again: each open reads the whole of one
    // version or says why not; none ends the process.
    QTemporaryDir source;
    const QString path = source.filePath(QStringLiteral("contacts.xlsx"));
    QVERIFY(QFile::copy(kConvertFixtures + QStringLiteral("contacts.xlsx"), path));
    // Read before the saver starts, so it is the undamaged content that is written back each time.
    const QByteArray intact = ReadBytes(path);
    std::atomic<bool> done{false};
    std::thread saver([&] {
        const QByteArray native = QFile::encodeName(path);
        while (!done) {
            // Opened without O_TRUNC: the file shrinks to its first 100 bytes, which stay as they
            // are, and the rest is written back from offset 100. In between, a reader may find it
            // short or partly filled.
            const int fd = ::open(native.constData(), O_WRONLY);
            if (fd < 0)
                continue;
            (void)::ftruncate(fd, 100);
            (void)::pwrite(fd, intact.constData() + 100, std::size_t(intact.size() - 100), 100);
            ::close(fd);
        }
    });
    int whole = 0;
    for (int i = 0; i < 300; ++i) {
        const auto opened = Workbook::Open(path);
        if (opened) {
            ++whole;
            // Each round restores the same content, so any open that succeeds must find all 13
            // records; a smaller number would mean that a partial file was taken for a whole one.
            QCOMPARE(ScanSheet(*opened.Value(), {}).recordCount, 13);
        } else {
            // A failed open is allowed here, but it has to give a reason.
            QVERIFY(!opened.Error().message.isEmpty());
        }
    }
    // Has to be set before the join, since the saver's loop ends only on this flag.
    done = true;
    saver.join();
    // Reported but not checked, because the number depends on how the two threads happen to be
    // scheduled.
    qInfo("%d of 300 opens read a whole version", whole);
}

QTEST_GUILESS_MAIN(TestConversionFaults)
#include "tst_conversionfaults.moc"
