// lumora-convert end to end under faults: stopped by SIGINT or SIGTERM, a
// disk that fills up (a small tmpfs, where the test may mount one), a log
// that cannot be written to the end.
#include "commandrun.h"
#include "converttestsupport.h"
#include "outputtestsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The tests judge the program from outside, by its exit code, its output streams and the files it
// leaves behind.
class TestConvertFaults : public QObject {
    Q_OBJECT

private slots:
    void shouldFinishFilesAndLogWhenStopped_data();
    void shouldFinishFilesAndLogWhenStopped();
    void shouldReportFullDisk_data();
    void shouldReportFullDisk();
    void shouldReportLogOnFullDisk();
    void shouldTakePathsThatAreNotUtf8();
    // Qt Test calls this slot by its name after each test function and each data row, even a
    // failed or skipped one, so a mounted disk does not outlive its row.
    void cleanup();

private:
    // A tmpfs of the given size at a new folder, or a reason it cannot be.
    QString MountSmallDisk(const QString &size, QString &why);

    // Non-null tells cleanup() that a tmpfs is mounted on this folder and has to be unmounted.
    std::unique_ptr<QTemporaryDir> m_mountPoint;
};

namespace {
const QString kProgram = QStringLiteral(LUMORA_CONVERT);

// A text file of n contacts: First,Last,Note.
QString WriteContacts(const QTemporaryDir &dir, int n)
{
    // A row takes at least 70 bytes: 4 for "Ann1", 5 for ",Lee,", 60 for the note and 1 for the
    // line end. The file is closed, and so flushed, on return, before the child process opens it.
    const QString path = dir.filePath(QStringLiteral("contacts.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray bytes = "First,Last,Note\n";
    for (int i = 1; i <= n; ++i)
        bytes += "Ann" + QByteArray::number(i) + ",Lee," + QByteArray(60, 'n') + "\n";
    file.write(bytes);
    return path;
}

const QStringList kMap = {"--map", "First=FirstName", "--map", "Last=Last Name", "--map", "Note=Notes"};

// The saved count of the summary line.
int SavedIn(const QByteArray &summary)
{
    // In "Done: 12 saved, 3 not saved" the colon is at 4 and the first " saved" at 8, so mid(6, 2)
    // yields 12. Without a colon the result is -1, and text that is no number gives 0; the
    // callers' checks reject both.
    const qsizetype colon = summary.indexOf(": ");
    return colon < 0 ? -1 : summary.mid(colon + 2, summary.indexOf(" saved") - colon - 2).toInt();
}
} // namespace

void TestConvertFaults::cleanup()
{
    // The unmount comes first, because deleting the QTemporaryDir removes its folder, which fails
    // while a disk is mounted on it. MNT_DETACH works even if a file there is still open.
    if (m_mountPoint)
        ::umount2(QFile::encodeName(m_mountPoint->path()).constData(), MNT_DETACH);
    m_mountPoint.reset();
}

QString TestConvertFaults::MountSmallDisk(const QString &size, QString &why)
{
    m_mountPoint = std::make_unique<QTemporaryDir>();
    const QByteArray options = ("size=" + size).toUtf8();
    // Mounting needs privileges that an ordinary user lacks, so a refusal is handed back as text
    // for QSKIP and does not fail the test.
    if (::mount("tmpfs", QFile::encodeName(m_mountPoint->path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        why = QStringLiteral("a small tmpfs cannot be mounted here (%1); run the tests as root to include it")
                  .arg(qt_error_string(errno));
        // Back to null, or cleanup() would try to unmount a folder on which nothing was mounted.
        m_mountPoint.reset();
        return {};
    }
    return m_mountPoint->path();
}

void TestConvertFaults::shouldFinishFilesAndLogWhenStopped_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("singleFile");
    QTest::newRow("SIGTERM, per contact") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, single file") << int(SIGINT) << true;
}

void TestConvertFaults::shouldFinishFilesAndLogWhenStopped()
{
    QFETCH(int, signal);
    QFETCH(bool, singleFile);
    QTemporaryDir dir;
    // Large enough for the run to be still under way when the signal arrives; the check saved <
    // kContacts below relies on it.
    constexpr int kContacts = 100000;
    const QString book = WriteContacts(dir, kContacts);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString logPath = dir.filePath(QStringLiteral("run.log"));
    QStringList arguments = QStringList{"convert", book, "--output", out, "--log", logPath, "--quiet"} + kMap;
    if (singleFile)
        arguments << "--single-file";
    QProcess process;
    process.start(kProgram, arguments);
    QVERIFY(process.waitForStarted());
    // Signal once the run is writing contacts.
    QTRY_VERIFY_WITH_TIMEOUT(ReadUtf16Le(logPath).contains(QStringLiteral("contact 1 saved")), 60000);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(60000));

    // A process killed by the signal itself counts as CrashExit, so NormalExit shows that the
    // program caught it and ended on its own.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 143 for SIGTERM (15) and 130 for SIGINT (2), as a shell reports a command ended by that
    // signal.
    QCOMPARE(process.exitCode(), 128 + signal);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("The conversion was stopped after contact ")), qPrintable(err));
    const QString log = ReadUtf16Le(logPath);
    const qsizetype at = log.indexOf(QStringLiteral("The conversion was stopped after contact "));
    QVERIFY(at > 0);
    QVERIFY(log.endsWith(QStringLiteral("//////////\r\n\r\n")));
    QVERIFY(!log.contains(QStringLiteral("Work Completed")));
    const qsizetype savedAt = log.indexOf(QStringLiteral("Total contact items saved:\t"));
    // The label with its tab is 27 characters long; the number runs from there to the carriage
    // return.
    const int saved = log.mid(savedAt + 27).section(u'\r', 0, 0).toInt();
    QVERIFY(saved > 0 && saved < kContacts);
    // Each contact the log calls saved is in the folder, whole; no more.
    QCOMPARE(WholeEntries(out), saved);
    // The total line has a colon after "saved", so this counts the lines of single contacts and
    // leaves the total out.
    QCOMPARE(int(log.count(QStringLiteral(" saved\r\n"))), saved);
    QVERIFY(!HasTemporaryFiles(out));
}

void TestConvertFaults::shouldReportFullDisk_data()
{
    QTest::addColumn<bool>("singleFile");
    QTest::newRow("per contact") << false;
    QTest::newRow("single file") << true;
}

void TestConvertFaults::shouldReportFullDisk()
{
    QFETCH(bool, singleFile);
    QString why;
    const QString out = MountSmallDisk(QStringLiteral("64k"), why);
    if (out.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir dir;
    // The notes alone take 2000 * 60 = 120000 bytes, more than the 65536 of the disk, so the
    // single file runs out of room too.
    const QString book = WriteContacts(dir, 2000);
    QStringList arguments = QStringList{"convert", book, "--output", out} + kMap;
    if (singleFile)
        arguments << "--single-file";
    const CommandRun run = RunConvertCommand(kProgram, arguments);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("could not be saved: Cannot write"), run.err.left(400).constData());
    QVERIFY(run.err.contains("No space left on device"));
    const int saved = SavedIn(run.out);
    // Some contacts must fit and some must not. The next check wants the two counts to add up to
    // 2000, as in 12 saved and 1988 not saved.
    QVERIFY2(saved > 0 && saved < 2000, run.out.constData());
    QVERIFY(run.out.contains(QByteArray::number(2000 - saved) + " not saved"));
    // What it calls saved is on the disk, whole; no empty or half file.
    QCOMPARE(WholeEntries(out), saved);
    QVERIFY(!HasTemporaryFiles(out));
}

void TestConvertFaults::shouldReportLogOnFullDisk()
{
    QString why;
    // The log has a line for each saved contact, in UTF-16, where " saved\r\n" alone is 16 bytes:
    // 2000 of them need 32000 bytes, and the disk has 16384.
    const QString disk = MountSmallDisk(QStringLiteral("16k"), why);
    if (disk.isEmpty())
        QSKIP(qPrintable(why));
    QTemporaryDir dir;
    const QString book = WriteContacts(dir, 2000);
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString logPath = QDir(disk).filePath(QStringLiteral("run.log"));
    const CommandRun run =
        RunConvertCommand(kProgram, QStringList{"convert", book, "--output", out, "--log", logPath} + kMap);

    // Every contact is saved; the log is not whole, and that is told.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(SavedIn(run.out), 2000);
    QCOMPARE(WholeEntries(out), 2000);
    QVERIFY2(run.err.contains("could not be written to the end: No space left on device"), run.err.constData());
    QVERIFY(ReadUtf16Le(logPath).endsWith(QStringLiteral("\r\n")));
}

void TestConvertFaults::shouldTakePathsThatAreNotUtf8()
{
    // A Latin-1 workbook name and output folder: bytes that are no UTF-8.
    QTemporaryDir dir;
    // The names are built as bytes and go through POSIX calls, since a QString under a UTF-8
    // locale would not carry a lone \xE9 or \xFF to the file system unchanged.
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray book = base + "/book\xE9.xlsx";
    const QByteArray out = base + "/out\xFF";
    QVERIFY(::mkdir(out.constData(), 0700) == 0);
    const QByteArray intact = ReadBytes(QStringLiteral(LUMORA_SOURCE_DIR "/tests/convert/fixtures/contacts.xlsx"));
    const int fd = ::open(book.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, intact.constData(), std::size_t(intact.size())), ssize_t(intact.size()));
    ::close(fd);

    // The shell passes the bytes on as they are.
    QProcess process;
    // QProcess takes its arguments as QString, so printf in the shell makes the bytes: octal 351
    // is 0xE9 and 377 is 0xFF. "sh" fills $0, the program $1 and the folder $2. With exec the exit
    // code is the program's own.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c",
                   "exec \"$1\" convert \"$(printf '%s/book\\351.xlsx' \"$2\")\" --output \"$(printf '%s/out\\377' "
                   "\"$2\")\" --map First=FirstName --map 'Last=Last Name'",
                   "sh", kProgram, dir.path()});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(process.exitCode() == 0, err.constData());
    const int saved = SavedIn(process.readAllStandardOutput());
    int files = 0;
    // readdir gives the names as raw bytes. If the folder cannot be opened, files stays 0 and the
    // comparison with a positive saved fails.
    if (DIR *folder = ::opendir(out.constData())) {
        while (const dirent *entry = ::readdir(folder))
            files += QByteArray(entry->d_name).endsWith(".vcf");
        ::closedir(folder);
    }
    QVERIFY(saved > 0);
    QCOMPARE(files, saved);
}

QTEST_GUILESS_MAIN(TestConvertFaults)
#include "tst_convertfaults.moc"
