// Writing each contact into a file of its own: names, collisions with
// earlier runs and with a run writing at the same time, and faults: a full
// disk, symbolic links, a folder removed under the run. Each case runs both
// ways the writer makes a file: unnamed first, and created under its name.
#include "convert/contactfilename.h"
#include "convert/contactfilewriter.h"
#include "convert/outputfolder.h"
#include "converttestsupport.h"
#include "outputtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// Each test row starts in an empty temporary folder made by init(). Most tests get their writer
// from Writer(), which reads the current row's tag to choose how files are made, so a test body
// needs no code of its own for the two ways. Files of an earlier run are imitated with
// WriteEarlierFile(), which also dates them back.
class TestContactFileWriter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so the two
    // ways of one test never share a folder.
    void init();
    void shouldAddRecordNumberWhenNameExists_data() { BothWays(); }
    void shouldAddRecordNumberWhenNameExists();
    void shouldReplaceEarlierRunsFileUnderNumberedName_data() { BothWays(); }
    void shouldReplaceEarlierRunsFileUnderNumberedName();
    void shouldKeepEarlierFilesOfOtherContacts_data();
    void shouldKeepEarlierFilesOfOtherContacts();
    void shouldNeverReplaceFileOfSameRun_data() { BothWays(); }
    void shouldNeverReplaceFileOfSameRun();
    void shouldKeepFilesOfRunWritingAtSameTime_data() { BothWays(); }
    void shouldKeepFilesOfRunWritingAtSameTime();
    void shouldKeepNumberedCopiesWithinLimit_data() { BothWays(); }
    void shouldKeepNumberedCopiesWithinLimit();
    void shouldLeaveNoFileWhenWriteFails_data();
    void shouldLeaveNoFileWhenWriteFails();
    void shouldNeverWriteThroughSymbolicLink_data() { BothWays(); }
    void shouldNeverWriteThroughSymbolicLink();
    void shouldReportFolderRemovedDuringRun_data() { BothWays(); }
    void shouldReportFolderRemovedDuringRun();
    void shouldReportFolderThatCannotBeOpened();

private:
    static void BothWays();
    // A writer for the folder as a run starting now makes it.
    [[nodiscard]] std::unique_ptr<ContactFileWriter> Writer(RawWrite rawWrite = {}) const;
    [[nodiscard]] QString Out(const QString &name) const { return m_dir->filePath(name); }

    // Replaced in init(); giving up the old object also removes the old folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// The number makes entries differ, so a comparison of bytes shows which write a file came from and
// not merely that some entry is there.
QByteArray Entry(int n)
{
    return QByteArray("BEGIN:VCARD\r\nFN:contact ") + QByteArray::number(n) + "\r\nEND:VCARD\r\n";
}
} // namespace

void TestContactFileWriter::BothWays()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed file, then linked") << false;
    // Writer() compares the row's tag with this exact text; change both together, or the second
    // row silently repeats the first way.
    QTest::newRow("created under its name") << true;
}

void TestContactFileWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<ContactFileWriter> TestContactFileWriter::Writer(RawWrite rawWrite) const
{
    QString reason;
    auto folder = OutputFolder::Open(m_dir->path(), reason);
    if (!folder)
        qFatal("cannot open the test folder: %s", qPrintable(reason));
    auto writer = std::make_unique<ContactFileWriter>(std::move(folder), QString(), std::move(rawWrite));
    // currentDataTag() is null in a test without data rows, hence the check before the comparison.
    // Rows with any other tag leave the writer in its default way.
    if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()) == "created under its name")
        writer->UseNamedFiles();
    return writer;
}

void TestContactFileWriter::shouldAddRecordNumberWhenNameExists()
{
    auto writer = Writer();
    const OutputResult first = writer->Write(QStringLiteral("Ann Lee"), 1, Entry(1));
    QVERIFY2(first.Written(), qPrintable(first.message));
    QCOMPARE(first.fileName, QStringLiteral("Ann Lee.vcf"));
    // The name is taken by record 1, so the record number is put straight after it: "Ann Lee" and
    // 5 give "Ann Lee5".
    const OutputResult fifth = writer->Write(QStringLiteral("Ann Lee"), 5, Entry(5));
    QCOMPARE(fifth.fileName, QStringLiteral("Ann Lee5.vcf"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee.vcf"))), Entry(1));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee5.vcf"))), Entry(5));
    QCOMPARE(AllNames(m_dir->path()), (QStringList{"Ann Lee.vcf", "Ann Lee5.vcf"}));
}

void TestContactFileWriter::shouldReplaceEarlierRunsFileUnderNumberedName()
{
    const QString uid = QStringLiteral("94e92ba9-a51e-57d7-9656-9900262e0a65");
    // The file under the plain name has no UID and must survive; only the one under the numbered
    // name carries this contact's UID and may be replaced.
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann Lee.vcf")), "earlier base"));
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann Lee5.vcf")), "BEGIN:VCARD\r\nUID:" + uid.toLatin1() + "\r\n"));
    // The UID passed here is the same as the one in "Ann Lee5.vcf"; that match is what lets the
    // writer reuse the name instead of going on to "Ann Lee5 (2).vcf".
    const OutputResult result = Writer()->Write(QStringLiteral("Ann Lee"), 5, Entry(5), uid);
    QVERIFY2(result.Written(), qPrintable(result.message));
    QCOMPARE(result.fileName, QStringLiteral("Ann Lee5.vcf"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee5.vcf"))), Entry(5));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee.vcf"))), QByteArray("earlier base"));
    // No temporary file is left beside them.
    QCOMPARE(AllNames(m_dir->path()), (QStringList{"Ann Lee.vcf", "Ann Lee5.vcf"}));
}

// The program's own earlier file is known by the UID it carries; the
// user's file, another person's card (another UID or none, in UTF-8 or
// UTF-16) keep their names and the contact takes the next free one.
void TestContactFileWriter::shouldKeepEarlierFilesOfOtherContacts_data()
{
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<bool>("replaced");
    const QByteArray uid = "94e92ba9-a51e-57d7-9656-9900262e0a65";
    // The card ends after its UID line, without END:VCARD, so the UID has to be recognised even in
    // a card that is not complete.
    const QString card = QStringLiteral("BEGIN:VCARD\r\nUID:") + QLatin1String(uid) + QStringLiteral("\r\n");
    QTest::newRow("the user's own file") << QByteArray("my notes on Bob") << false;
    QTest::newRow("a card without UID") << QByteArray("BEGIN:VCARD\r\nFN:Bob Other\r\nEND:VCARD\r\n") << false;
    QTest::newRow("another contact's card")
        << QByteArray("BEGIN:VCARD\r\nUID:0000aaaa-a51e-57d7-9656-9900262e0a65\r\n") << false;
    QTest::newRow("this contact's card") << card.toUtf8() << true;
    // utf16() gives two bytes per unit in the machine's byte order, so the size is doubled. No
    // byte-order mark is put in front, and the UID must be found all the same.
    QTest::newRow("this contact's card in UTF-16")
        << QByteArray(reinterpret_cast<const char *>(card.utf16()), card.size() * 2) << true;
}

void TestContactFileWriter::shouldKeepEarlierFilesOfOtherContacts()
{
    QFETCH(QByteArray, earlier);
    QFETCH(bool, replaced);
    // Takes the plain name, which forces record 2 on to "Bob2.vcf", the file the rows vary.
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Bob.vcf")), "not a card"));
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Bob2.vcf")), earlier));
    const OutputResult result =
        Writer()->Write(QStringLiteral("Bob"), 2, Entry(2), QStringLiteral("94e92ba9-a51e-57d7-9656-9900262e0a65"));
    QVERIFY2(result.Written(), qPrintable(result.message));
    // With a matching UID the numbered file is overwritten in place. Otherwise "Bob2.vcf" stays as
    // it was and the contact gets a copy number, which starts at 2.
    QCOMPARE(result.fileName, replaced ? QStringLiteral("Bob2.vcf") : QStringLiteral("Bob2 (2).vcf"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Bob.vcf"))), QByteArray("not a card"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Bob2.vcf"))), replaced ? Entry(2) : earlier);
}

void TestContactFileWriter::shouldNeverReplaceFileOfSameRun()
{
    auto writer = Writer();
    // Record 1 is called "Ann Lee5"; record 5, "Ann Lee", finds "Ann Lee.vcf"
    // from an earlier run, and its numbered name is the file of record 1.
    QCOMPARE(writer->Write(QStringLiteral("Ann Lee5"), 1, Entry(1)).fileName, QStringLiteral("Ann Lee5.vcf"));
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann Lee.vcf")), "earlier"));
    // A copy name left by an earlier run is not free either.
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann Lee5 (2).vcf")), "earlier copy"));
    // "Ann Lee" is taken, "Ann Lee5" belongs to record 1 and "Ann Lee5 (2)" to an earlier run, so
    // the search ends at (3). The earlier files appeared after the writer was made, so it has to
    // look at the folder at the time of each write.
    QCOMPARE(writer->Write(QStringLiteral("Ann Lee"), 5, Entry(5)).fileName, QStringLiteral("Ann Lee5 (3).vcf"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee5.vcf"))), Entry(1));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee5 (2).vcf"))), QByteArray("earlier copy"));
    QCOMPARE(ReadBytes(Out(QStringLiteral("Ann Lee5 (3).vcf"))), Entry(5));
}

void TestContactFileWriter::shouldKeepFilesOfRunWritingAtSameTime()
{
    // Two runs of the same sheet into one folder, their records interleaved:
    // every contact of each run ends in a file of its own, whole.
    auto first = Writer();
    // Both writers exist before either writes, so neither can learn of the other's files from what
    // was in the folder at its start.
    auto second = Writer();
    const QList<std::pair<QString, std::uint32_t>> records = {
        {QStringLiteral("Ann"), 1}, {QStringLiteral("Bob"), 2}, {QStringLiteral("Ann"), 3}, {QStringLiteral("Ann"), 4}};
    QSet<QString> names;
    for (const auto &[name, record] : records) {
        for (int run = 0; run < 2; ++run) {
            // Gives each write its own content: record 3 gives 30 in the first run and 31 in the
            // second, so a file overwritten by the other run would be noticed.
            const int tag = int(record) * 10 + run;
            const OutputResult result = (run == 0 ? first : second)->Write(name, record, Entry(tag));
            QVERIFY2(result.Written(), qPrintable(result.message));
            // Has to come before the insert: a name handed out twice means that one contact has
            // replaced another.
            QVERIFY2(!names.contains(result.fileName), qPrintable(result.fileName));
            names.insert(result.fileName);
            QCOMPARE(ReadBytes(Out(result.fileName)), Entry(tag));
        }
    }
    // Four records in each of two runs make eight files.
    QCOMPARE(VcfNames(m_dir->path()).size(), 8);
    // Checked again at the end, because a later write could have damaged a file that was whole
    // when it was first compared.
    for (const QString &name : names)
        QCOMPARE(ReadBytes(Out(name)).count("BEGIN:VCARD"), 1);
}

void TestContactFileWriter::shouldKeepNumberedCopiesWithinLimit()
{
    auto writer = Writer();
    const QString longName(300, u'y');
    QStringList names;
    // The same name and record four times: the plain name, then the tails "7", "7 (2)" and "7
    // (3)". The last tail and ".vcf" take 9 bytes, so at most 246 of the 300 letters fit; the cut
    // has to make room for the tail and must not shorten it.
    for (int i = 0; i < 4; ++i) {
        const OutputResult result = writer->Write(longName, 7, Entry(i));
        QVERIFY2(result.Written(), qPrintable(result.message));
        QVERIFY(QFile::encodeName(result.fileName).size() <= kMaxFileNameBytes);
        QVERIFY(!names.contains(result.fileName));
        names.append(result.fileName);
    }
    QVERIFY(names.last().endsWith(QStringLiteral("7 (3).vcf")));
}

void TestContactFileWriter::shouldLeaveNoFileWhenWriteFails_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<qsizetype>("allowed");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("earlierFile"); // the name falls on an earlier run's file
    // Entry(4) is 38 bytes long, so limits of 20 and 5 both stop inside it, while 0 fails before
    // the first byte is stored.
    for (const bool named : {false, true}) {
        const char *way = named ? "named" : "unnamed";
        QTest::addRow("%s, full disk at once", way) << named << qsizetype(0) << ENOSPC << false;
        QTest::addRow("%s, full disk mid-entry", way) << named << qsizetype(20) << ENOSPC << false;
        QTest::addRow("%s, I/O error mid-entry", way) << named << qsizetype(5) << EIO << false;
        QTest::addRow("%s, full disk over an earlier file", way) << named << qsizetype(20) << ENOSPC << true;
    }
}

void TestContactFileWriter::shouldLeaveNoFileWhenWriteFails()
{
    QFETCH(bool, named);
    QFETCH(qsizetype, allowed);
    QFETCH(int, error);
    QFETCH(bool, earlierFile);
    // Stays empty when there is no earlier file, so the comparison after the write then demands an
    // empty folder.
    QStringList before;
    if (earlierFile) {
        QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann.vcf")), "earlier base"));
        QVERIFY(WriteEarlierFile(Out(QStringLiteral("Ann4.vcf")), "earlier, complete"));
        before = AllNames(m_dir->path());
    }
    QString reason;
    ContactFileWriter writer(OutputFolder::Open(m_dir->path(), reason), QString(), FailingAfter(allowed, error));
    // The tags of these rows are not the ones Writer() knows, so the way is set from the column
    // and the writer is built here by hand.
    if (named)
        writer.UseNamedFiles();
    const OutputResult result = writer.Write(QStringLiteral("Ann"), 4, Entry(4));
    QCOMPARE(result.status, OutputResult::Status::WriteFailed);
    QVERIFY2(result.message.startsWith(QStringLiteral("Cannot write \"") + m_dir->path()), qPrintable(result.message));
    QVERIFY(result.message.endsWith(qt_error_string(error)));
    // Nothing half-written, no empty file, no temporary file; an earlier
    // file keeps every byte.
    QCOMPARE(AllNames(m_dir->path()), before);
    if (earlierFile)
        QCOMPARE(ReadBytes(Out(QStringLiteral("Ann4.vcf"))), QByteArray("earlier, complete"));
}

void TestContactFileWriter::shouldNeverWriteThroughSymbolicLink()
{
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target.vcf"));
    QVERIFY(WriteEarlierFile(target, "outside"));
    // A link under the contact's own name is a taken name: the record
    // number follows, as for any file.
    QVERIFY(QFile::link(target, Out(QStringLiteral("Ann.vcf"))));
    // The target does not exist, so a check that follows links would call the name free, and the
    // write would then create "dangling.vcf" outside the folder.
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("dangling.vcf")), Out(QStringLiteral("Bob.vcf"))));
    auto writer = Writer();
    QCOMPARE(writer->Write(QStringLiteral("Ann"), 1, Entry(1)).fileName, QStringLiteral("Ann1.vcf"));
    QCOMPARE(writer->Write(QStringLiteral("Bob"), 2, Entry(2)).fileName, QStringLiteral("Bob2.vcf"));

    // A link under the numbered name, which an earlier run's file would
    // give up, is neither followed nor replaced.
    QVERIFY(QFile::link(target, Out(QStringLiteral("Ann3.vcf"))));
    // "Ann.vcf" is still a link, so record 3 moves on to "Ann3.vcf" and meets the second one. Here
    // the write is refused and not passed on to a copy number.
    const OutputResult refused = writer->Write(QStringLiteral("Ann"), 3, Entry(3));
    QCOMPARE(refused.status, OutputResult::Status::Refused);
    QCOMPARE(refused.message,
             QStringLiteral("Not written: \"%1\" is a symbolic link, which is not followed.").arg(Out("Ann3.vcf")));

    QCOMPARE(ReadBytes(target), QByteArray("outside"));
    // The listing also proves that nothing was created through the dangling link.
    QCOMPARE(AllNames(outside.path()), QStringList{"target.vcf"});
    QVERIFY(QFileInfo(Out(QStringLiteral("Ann3.vcf"))).isSymLink());
}

void TestContactFileWriter::shouldReportFolderRemovedDuringRun()
{
    auto writer = Writer();
    QVERIFY(writer->Write(QStringLiteral("Ann"), 1, Entry(1)).Written());
    QVERIFY(m_dir->remove());
    // A new folder at the same path is not the one the run writes into.
    QVERIFY(QDir().mkpath(m_dir->path()));
    const OutputResult result = writer->Write(QStringLiteral("Bob"), 2, Entry(2));
    // The writer holds on to the folder it opened, so a write must fail although the path exists
    // again; the new folder has to stay empty.
    QVERIFY(!result.Written());
    QVERIFY2(result.message.endsWith(QStringLiteral("The output folder was removed while the run was writing to it.")),
             qPrintable(result.message));
    QVERIFY(AllNames(m_dir->path()).isEmpty());
}

void TestContactFileWriter::shouldReportFolderThatCannotBeOpened()
{
    QString reason;
    QVERIFY(!OutputFolder::Open(Out(QStringLiteral("missing")), reason));
    QVERIFY2(reason.contains(QStringLiteral("No such file or directory")), qPrintable(reason));
    QVERIFY(WriteEarlierFile(Out(QStringLiteral("file")), "x"));
    // This time the path exists but is a file. The call overwrites the reason left by the first
    // attempt, and the writer below is given this second text.
    QVERIFY(!OutputFolder::Open(Out(QStringLiteral("file")), reason));
    QCOMPARE(reason, QStringLiteral("The output folder \"%1\" is not a folder.").arg(Out("file")));

    // A writer may be built without a folder: each Write() then fails with CannotOpen and hands
    // back the given reason word for word.
    ContactFileWriter writer(nullptr, reason);
    const OutputResult result = writer.Write(QStringLiteral("Ann"), 1, Entry(1));
    QCOMPARE(result.status, OutputResult::Status::CannotOpen);
    QCOMPARE(result.message, reason);
}

QTEST_GUILESS_MAIN(TestContactFileWriter)
#include "tst_contactfilewriter.moc"
