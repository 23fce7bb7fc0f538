// The single file of a run: written aside and named at the end, so a run
// that fails, is stopped or runs beside another never leaves a short or
// mixed "All Contacts.vcf"; faults: a full disk, a second writer, a
// symbolic link, a folder removed under the run.
#include "convert/outputfolder.h"
#include "convert/singlefileoutput.h"
#include "converttestsupport.h"
#include "outputtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

class TestSingleFileOutput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldNameFileOnlyWhenFinished();
    void shouldCutBackFailedAppend_data();
    void shouldCutBackFailedAppend();
    void shouldFinishShortAndInterruptedWrites();
    void shouldGiveEachEntryOfABlockItsOwnResult_data();
    void shouldGiveEachEntryOfABlockItsOwnResult();
    void shouldTakeBackEntriesNotYetTold();
    void shouldLeaveEarlierFileWhenNothingWasAdded();
    void shouldKeepFileWrittenMeanwhile_data();
    void shouldKeepFileWrittenMeanwhile();
    void shouldNeverMixTwoRuns();
    void shouldRefuseSymbolicLink_data();
    void shouldRefuseSymbolicLink();
    void shouldFailWhenFolderIsRemoved();
    void shouldLeaveNothingWhenAbandoned();

private:
    [[nodiscard]] std::shared_ptr<OutputFolder> Folder() const;
    [[nodiscard]] QString Out(const QString &name) const { return m_dir->filePath(name); }
    [[nodiscard]] QString Single() const { return Out(SingleFileOutput::kFileName); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const QByteArray kEarlier = QByteArrayLiteral("BEGIN:VCARD\r\nFN:earlier\r\nEND:VCARD\r\n");

// One contact whose text depends on n, so order, loss and doubling show in a plain byte
// comparison. For n from 0 to 9 the length is the same: 13 + 14 + 11 = 38 bytes for the three
// lines. Tests that work out where a write breaks off rest on that; Entry(100) has 40.
QByteArray Entry(int n)
{
    return QByteArray("BEGIN:VCARD\r\nFN:contact ") + QByteArray::number(n) + "\r\nEND:VCARD\r\n";
}
} // namespace

void TestSingleFileOutput::init()
{
    // Qt Test calls init() before each test and again for each data row, so no row sees the files
    // of another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Calls Open() each time, as two separate runs would. qFatal stands in for QVERIFY, which returns
// without a value and so cannot be used in a function that returns one.
std::shared_ptr<OutputFolder> TestSingleFileOutput::Folder() const
{
    QString reason;
    auto folder = OutputFolder::Open(m_dir->path(), reason);
    if (!folder)
        qFatal("cannot open the test folder: %s", qPrintable(reason));
    return folder;
}

void TestSingleFileOutput::shouldNameFileOnlyWhenFinished()
{
    QVERIFY(WriteEarlierFile(Single(), kEarlier));
    SingleFileOutput single(Folder(), QString());
    QVERIFY(single.Append(Entry(1)).Written());
    QVERIFY(single.Append(Entry(2)).Written());
    // While the run writes, the earlier file is whole and in place.
    QCOMPARE(ReadBytes(Single()), kEarlier);
    QCOMPARE(single.EntryCount(), 2u);
    const OutputResult finished = single.Finish();
    QVERIFY2(finished.Written(), qPrintable(finished.message));
    QCOMPARE(finished.fileName, SingleFileOutput::kFileName);
    QCOMPARE(ReadBytes(Single()), Entry(1) + Entry(2));
    QCOMPARE(AllNames(m_dir->path()), QStringList{SingleFileOutput::kFileName});
}

void TestSingleFileOutput::shouldCutBackFailedAppend_data()
{
    // How much of the second entry reaches the disk before the write fails.
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("error");
    QTest::newRow("nothing") << 0 << ENOSPC;
    QTest::newRow("a few bytes") << 10 << ENOSPC;
    // The BEGIN line with its line end is 13 bytes, so the break falls on a line boundary and what
    // is left looks like a whole line.
    QTest::newRow("one line") << 13 << ENOSPC;
    QTest::newRow("all but the last byte") << int(Entry(2).size()) - 1 << EIO;
}

void TestSingleFileOutput::shouldCutBackFailedAppend()
{
    QFETCH(int, written);
    QFETCH(int, error);
    // The first entry passes through the same write function, so its 38 bytes are added to the
    // allowance. In the row "a few bytes" 38 + 10 = 48 bytes go through, and the 10 of the second
    // entry must be gone from the finished file.
    SingleFileOutput single(Folder(), QString(), FailingAfter(int(Entry(1).size()) + written, error));
    QVERIFY(single.Append(Entry(1)).Written());
    const OutputResult failed = single.Append(Entry(2));
    QCOMPARE(failed.status, OutputResult::Status::WriteFailed);
    QCOMPARE(failed.message, QStringLiteral("Cannot write \"%1\": %2").arg(Single(), qt_error_string(error)));
    QCOMPARE(single.EntryCount(), 1u);
    QVERIFY(single.Finish().Written());
    // The file ends with its last whole entry.
    QCOMPARE(ReadBytes(Single()), Entry(1));
}

void TestSingleFileOutput::shouldFinishShortAndInterruptedWrites()
{
    int calls = 0;
    const RawWrite trickle = [&calls](int fd, const void *data, std::size_t size) -> ssize_t {
        // A write stopped by a signal before it moved a byte is no failure: it must be tried again
        // with the same data.
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        // At most 7 bytes go out per call, and the return value says how many. The caller must go
        // on from there; taking the call for complete would drop the rest of the entry.
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    SingleFileOutput single(Folder(), QString(), trickle);
    QVERIFY(single.Append(Entry(1)).Written());
    QVERIFY(single.Append(Entry(2)).Written());
    QVERIFY(single.Finish().Written());
    QCOMPARE(ReadBytes(Single()), Entry(1) + Entry(2));
    // Proof that the function was really used: 76 bytes at 7 per call take at least 11 writes,
    // interrupted ones not counted.
    QVERIFY(calls > 10);
}

void TestSingleFileOutput::shouldGiveEachEntryOfABlockItsOwnResult_data()
{
    // Entries 1 to 5 after entry 0 went in alone; the write fails once
    // `allowed` bytes of the block have reached the disk, or on every write
    // holding entry 3 ("refused").
    QTest::addColumn<int>("allowed"); // -1: refuse entry 3
    QTest::addColumn<QList<int>>("saved");
    const int one = int(Entry(1).size());
    QTest::newRow("nothing of the block") << 0 << QList<int>{0};
    QTest::newRow("within the first entry") << 5 << QList<int>{0};
    QTest::newRow("two entries exactly") << 2 * one << QList<int>{0, 1, 2};
    QTest::newRow("into the third entry") << 2 * one + 3 << QList<int>{0, 1, 2};
    QTest::newRow("all but the last byte") << 5 * one - 1 << QList<int>{0, 1, 2, 3, 4};
    // The other entries are kept although the refused one sits in the middle, so a failed write of
    // the whole block must not decide the result of all five.
    QTest::newRow("one entry refused, the others kept") << -1 << QList<int>{0, 1, 2, 4, 5};
}

void TestSingleFileOutput::shouldGiveEachEntryOfABlockItsOwnResult()
{
    QFETCH(int, allowed);
    QFETCH(QList<int>, saved);
    RawWrite rawWrite;
    if (allowed < 0) {
        rawWrite = [](int fd, const void *data, std::size_t size) -> ssize_t {
            // Looks for the whole entry in whatever is written, so one write of the full block
            // fails too. Only a write without it gets through.
            if (QByteArrayView(static_cast<const char *>(data), qsizetype(size)).contains(Entry(3))) {
                errno = EIO;
                return -1;
            }
            return ::write(fd, data, size);
        };
    } else {
        // Entry 0 uses up part of the allowance first: for "into the third entry" 38 + 79 = 117
        // bytes pass before ENOSPC.
        rawWrite = FailingAfter(int(Entry(0).size()) + allowed, ENOSPC);
    }
    SingleFileOutput single(Folder(), QString(), rawWrite);
    QVERIFY(single.Append(Entry(0)).Written());
    QList<QByteArray> block;
    for (int n = 1; n <= 5; ++n)
        block.append(Entry(n));
    // AppendAll() takes pointers, so they are collected in a loop of their own once the block is
    // full; a QList that grows may move its elements.
    std::vector<const QByteArray *> entries;
    for (const QByteArray &entry : block)
        entries.push_back(&entry);
    const std::vector<OutputResult> results = single.AppendAll(entries);
    QCOMPARE(results.size(), entries.size());
    QByteArray expected;
    for (int n = 0; n <= 5; ++n) {
        if (saved.contains(n))
            expected += Entry(n);
        // Entry 0 was not part of the block, so entry n has its result at n - 1.
        if (n > 0)
            QCOMPARE(results[std::size_t(n - 1)].Written(), saved.contains(n));
    }
    QCOMPARE(single.EntryCount(), std::uint32_t(saved.size()));
    QVERIFY(single.Finish().Written());
    QCOMPARE(ReadBytes(Single()), expected);
}

void TestSingleFileOutput::shouldTakeBackEntriesNotYetTold()
{
    SingleFileOutput single(Folder(), QString());
    QVERIFY(single.Append(Entry(0)).Written());
    const QByteArray block[] = {Entry(1), Entry(2), Entry(3)};
    const std::vector<const QByteArray *> entries{&block[0], &block[1], &block[2]};
    for (const OutputResult &result : single.AppendAll(entries))
        QVERIFY(result.Written());
    // Drops the last two, entries 2 and 3, though they were reported as written. Of the count of
    // 4, 2 remain: entries 0 and 1.
    single.TakeBack(2);
    QCOMPARE(single.EntryCount(), 2u);
    // The file goes on from where the taken-back entries began.
    QVERIFY(single.Append(Entry(4)).Written());
    QVERIFY(single.Finish().Written());
    QCOMPARE(ReadBytes(Single()), Entry(0) + Entry(1) + Entry(4));
}

void TestSingleFileOutput::shouldLeaveEarlierFileWhenNothingWasAdded()
{
    QVERIFY(WriteEarlierFile(Single(), kEarlier));
    {
        // Not one byte gets through, so the run ends with no entry at all.
        SingleFileOutput single(Folder(), QString(), FailingAfter(0, ENOSPC));
        QCOMPARE(single.Append(Entry(1)).status, OutputResult::Status::WriteFailed);
        // With nothing to name, Finish() succeeds and gives an empty file name; callers must not
        // take Written() alone as a sign that there is a file.
        const OutputResult finished = single.Finish();
        QVERIFY(finished.Written());
        QVERIFY(finished.fileName.isEmpty());
    }
    QCOMPARE(ReadBytes(Single()), kEarlier);
    QCOMPARE(AllNames(m_dir->path()), QStringList{SingleFileOutput::kFileName});
}

void TestSingleFileOutput::shouldKeepFileWrittenMeanwhile_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QString>("meanwhile"); // "write", "replace" or "link"
    // Opened for appending, a missing file is created, so "write" serves both for a new file and
    // for one changed in place.
    QTest::newRow("none before, one written meanwhile") << false << "write";
    QTest::newRow("earlier file replaced meanwhile") << true << "replace";
    QTest::newRow("earlier file written to meanwhile") << true << "write";
    QTest::newRow("a symbolic link put there meanwhile") << true << "link";
}

void TestSingleFileOutput::shouldKeepFileWrittenMeanwhile()
{
    QFETCH(bool, earlier);
    QFETCH(QString, meanwhile);
    if (earlier)
        QVERIFY(WriteEarlierFile(Single(), kEarlier));
    SingleFileOutput single(Folder(), QString());
    QVERIFY(single.Append(Entry(1)).Written());
    QTemporaryDir outside;
    if (meanwhile == QLatin1String("write")) {
        // The QFile goes out of scope with this branch and is closed there, so its bytes are
        // flushed before they are read back below.
        QFile other(Single());
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Append));
        other.write("other program\r\n");
    } else if (meanwhile == QLatin1String("replace")) {
        QVERIFY(QFile::remove(Single()));
        QVERIFY(WriteEarlierFile(Single(), "other program\r\n"));
    } else {
        QVERIFY(QFile::remove(Single()));
        // The target does not exist. Writing through the link would create it, which the last
        // check on the outside folder would show.
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("target")), Single()));
    }
    const QByteArray theirs = meanwhile == QLatin1String("link") ? QByteArray() : ReadBytes(Single());

    const OutputResult finished = single.Finish();
    QVERIFY2(finished.Written(), qPrintable(finished.message));
    // The name is taken by something the run did not find at its start, so the run must step aside
    // to the next number rather than replace it.
    QCOMPARE(finished.fileName, QStringLiteral("All Contacts (2).vcf"));
    QCOMPARE(ReadBytes(Out(finished.fileName)), Entry(1));
    if (meanwhile == QLatin1String("link"))
        QVERIFY(QFileInfo(Single()).isSymLink());
    else
        QCOMPARE(ReadBytes(Single()), theirs);
    QVERIFY(AllNames(outside.path()).isEmpty());
}

void TestSingleFileOutput::shouldNeverMixTwoRuns()
{
    QVERIFY(WriteEarlierFile(Single(), kEarlier));
    SingleFileOutput first(Folder(), QString());
    SingleFileOutput second(Folder(), QString());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(first.Append(Entry(i)).Written());
        QVERIFY(second.Append(Entry(100 + i)).Written());
    }
    const OutputResult firstDone = first.Finish();
    const OutputResult secondDone = second.Finish();
    QCOMPARE(firstDone.fileName, SingleFileOutput::kFileName);
    // The first run's file appeared while the second wrote: it is kept.
    QCOMPARE(secondDone.fileName, QStringLiteral("All Contacts (2).vcf"));
    QCOMPARE(ReadBytes(Single()), Entry(0) + Entry(1) + Entry(2));
    QCOMPARE(ReadBytes(Out(secondDone.fileName)), Entry(100) + Entry(101) + Entry(102));
}

void TestSingleFileOutput::shouldRefuseSymbolicLink_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::newRow("link to a file outside") << false;
    QTest::newRow("dangling link") << true;
}

// Here the link is in place before the output is made, and the first Append() is refused. A link
// that turns up later, as in shouldKeepFileWrittenMeanwhile(), only leads to another name.
void TestSingleFileOutput::shouldRefuseSymbolicLink()
{
    QFETCH(bool, dangling);
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target.vcf"));
    if (!dangling)
        QVERIFY(WriteEarlierFile(target, "outside"));
    QVERIFY(QFile::link(target, Single()));
    SingleFileOutput single(Folder(), QString());
    const OutputResult refused = single.Append(Entry(1));
    QCOMPARE(refused.status, OutputResult::Status::Refused);
    QCOMPARE(refused.message,
             QStringLiteral("Not written: \"%1\" is a symbolic link, which is not followed.").arg(Single()));
    QVERIFY(single.Finish().fileName.isEmpty());
    QCOMPARE(AllNames(outside.path()), dangling ? QStringList() : QStringList{"target.vcf"});
    if (!dangling)
        QCOMPARE(ReadBytes(target), QByteArray("outside"));
    QCOMPARE(AllNames(m_dir->path()), QStringList{SingleFileOutput::kFileName});
}

void TestSingleFileOutput::shouldFailWhenFolderIsRemoved()
{
    SingleFileOutput single(Folder(), QString());
    QVERIFY(single.Append(Entry(1)).Written());
    QVERIFY(m_dir->remove());
    // Writes into the removed folder still go through; the end cannot.
    QVERIFY(single.Append(Entry(2)).Written());
    const OutputResult finished = single.Finish();
    QCOMPARE(finished.status, OutputResult::Status::WriteFailed);
    QCOMPARE(finished.message,
             QStringLiteral("Cannot write \"%1\": The output folder was removed while the run was writing to it.")
                 .arg(Single()));
    QVERIFY(!QFileInfo::exists(m_dir->path()));
}

// No call of Finish(): the object just goes out of scope, as in a run that is stopped, and its
// destructor has to remove the file written aside.
void TestSingleFileOutput::shouldLeaveNothingWhenAbandoned()
{
    QVERIFY(WriteEarlierFile(Single(), kEarlier));
    {
        SingleFileOutput single(Folder(), QString());
        QVERIFY(single.Append(Entry(1)).Written());
        // Shows that there is something to remove; otherwise the check after the scope would prove
        // nothing.
        QCOMPARE(AllNames(m_dir->path()).size(), 2); // the earlier file and the run's own
    }
    QCOMPARE(AllNames(m_dir->path()), QStringList{SingleFileOutput::kFileName});
    QCOMPARE(ReadBytes(Single()), kEarlier);
}

QTEST_GUILESS_MAIN(TestSingleFileOutput)
#include "tst_singlefileoutput.moc"
