// The conversion log's file: name, bytes, appending, failures.
#include "convert/conversionlog.h"
#include "convert/conversionlogtext.h"
#include "converttestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Checks the log file byte by byte on a real file system, each file test in its own temporary
// folder. The expected text comes from ConversionLogText, whose own output is first pinned against
// literals, so a wrong stamp or separator shows up there and not as a puzzling file mismatch. A
// fixed moment drives the clocks, which makes the file names predictable. The later tests make
// opening fail and look at the path and reason that come back in the result.
class TestConversionLog : public QObject {
    Q_OBJECT

private slots:
    void shouldFormatStampsWithoutLeadingZeros();
    void shouldShowElapsedTimeModuloOneDay_data();
    void shouldShowElapsedTimeModuloOneDay();
    void shouldHoldFixedLines();
    void shouldStartNewFileWithByteOrderMark();
    void shouldAppendPressInSameSecondWithoutSecondMark();
    void shouldStartNewFileInNextSecond();
    void shouldCreateMissingDesktopFolder();
    void shouldAppendToChosenFile();
    void shouldReportPathAndReasonWhenNotCreated();
    void shouldRefuseFileHeldByAnotherProgram();

private:
    // The single-digit day, month, minute and second would show any zero padding in a stamp.
    const QDateTime m_pressed{QDate(2016, 3, 5), QTime(14, 7, 9)};
};

namespace {
// Builds the expected bytes without the byte order mark, low byte first: U+4E2D becomes 2D 4E.
// Callers put kMark in front where a whole file is compared.
QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

const QByteArray kMark = QByteArrayLiteral("\xFF\xFE");
} // namespace

void TestConversionLog::shouldFormatStampsWithoutLeadingZeros()
{
    QCOMPARE(ConversionLogText::FileName(m_pressed), QStringLiteral("Lumora_log_5-3-2016-14-7-9.txt"));
    // One second later is 14:07:10, so a two-digit second stands beside a one-digit minute. The
    // start stamp joins date and time with two colons, which the file name does not use.
    QCOMPARE(ConversionLogText::StartStamp(m_pressed.addSecs(1)), QStringLiteral("5-3-2016::14-7-10"));
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 58));
    QCOMPARE(ConversionLogText::FileName(late), QStringLiteral("Lumora_log_31-12-2026-23-59-58.txt"));
    QCOMPARE(ConversionLogText::StartStamp(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0))),
             QStringLiteral("1-1-2026::0-0-0"));
}

void TestConversionLog::shouldShowElapsedTimeModuloOneDay_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << qint64(0) << "0:0:0";
    QTest::newRow("two minutes five") << qint64(125) << "0:2:5";
    QTest::newRow("an hour, two minutes, five") << qint64(3725) << "1:2:5";
    // 90061 is 86400 + 3661, and the whole day drops out, leaving 1:1:1.
    QTest::newRow("a day and an hour, a minute, a second") << qint64(90061) << "1:1:1";
    QTest::newRow("one day exactly") << qint64(86400) << "0:0:0";
    // A negative span is held at zero. A bare remainder would give -5 here, not a time.
    QTest::newRow("clock set back") << qint64(-5) << "0:0:0";
}

void TestConversionLog::shouldShowElapsedTimeModuloOneDay()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(ConversionLogText::ElapsedText(seconds), expected);
}

void TestConversionLog::shouldHoldFixedLines()
{
    QCOMPARE(ConversionLogText::OpeningLine(), QString(149, u'*') + QStringLiteral("\r\n"));
    QCOMPARE(ConversionLogText::Separator(),
             QStringLiteral("\r\n//////////////////////////////////////////////////////////////////////////////////"
                            "////////\r\n\r\n"));
    // Counts the slashes so that the literal above, split over two source lines, cannot be
    // miscounted unnoticed.
    QCOMPARE(ConversionLogText::Separator().count(u'/'), 90);
}

void TestConversionLog::shouldStartNewFileWithByteOrderMark()
{
    QTemporaryDir dir;
    ManualClock clock(m_pressed);
    ConversionLog log(clock);
    const LogOpenResult opened = log.OpenInFolder(dir.path());
    QVERIFY(opened);
    QCOMPARE(opened.Value(), dir.filePath(QStringLiteral("Lumora_log_5-3-2016-14-7-9.txt")));
    QVERIFY(log.Write(QStringLiteral("contact 1 saved\r\n")));
    // Each write is in the file at once, while the log is still open.
    QCOMPARE(ReadBytes(opened.Value()),
             kMark + Utf16Le(QString(149, u'*') + QStringLiteral("\r\ncontact 1 saved\r\n")));
    QVERIFY(log.Write(QString::fromUtf8("Zoë 中")));
    // The length of 10 is given because the text holds zero bytes, at which a plain C string would
    // end. It covers five characters of two bytes: ë is EB 00 and 中 is 2D 4E.
    QVERIFY(ReadBytes(opened.Value()).endsWith(QByteArray("Z\0o\0\xEB\0 \0\x2D\x4E", 10)));
}

void TestConversionLog::shouldAppendPressInSameSecondWithoutSecondMark()
{
    QTemporaryDir dir;
    ManualClock clock(m_pressed);
    ConversionLog log(clock);
    QVERIFY(log.OpenInFolder(dir.path()));
    log.Write(ConversionLogText::Separator());
    // Opened again without Close() and with the clock standing still, so the same name comes up
    // and the log has to go on in the file it already holds.
    const LogOpenResult again = log.OpenInFolder(dir.path());
    QVERIFY(again);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    const QString stars = ConversionLogText::OpeningLine();
    // The opening line is written at both openings, the mark just at the start of the file. A
    // second mark would sit in the middle of the text.
    QCOMPARE(ReadBytes(again.Value()), kMark + Utf16Le(stars + ConversionLogText::Separator() + stars));
}

void TestConversionLog::shouldStartNewFileInNextSecond()
{
    QTemporaryDir dir;
    ManualClock clock(m_pressed);
    ConversionLog log(clock);
    const LogOpenResult first = log.OpenInFolder(dir.path());
    clock.Advance(1);
    const LogOpenResult second = log.OpenInFolder(dir.path());
    QVERIFY(first && second);
    QVERIFY(first.Value() != second.Value());
    // Compares three bytes, the mark and the low byte of the first star.
    QVERIFY(ReadBytes(second.Value()).startsWith(kMark + "*"));
    // The first file still ends after its opening line, so the second opening wrote nothing to it.
    QCOMPARE(ReadBytes(first.Value()), kMark + Utf16Le(ConversionLogText::OpeningLine()));
}

void TestConversionLog::shouldCreateMissingDesktopFolder()
{
    QTemporaryDir home;
    // Both variables point into the temporary folder, so neither the real desktop nor the user's
    // folder settings are touched. They stay changed for the rest of the process; the tests that
    // follow pass their own paths.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    const QString desktop = home.filePath(QStringLiteral("Desktop"));
    QCOMPARE(DesktopFolder(), desktop);
    // The folder must be absent beforehand, otherwise the test would not show that Open() creates
    // it.
    QVERIFY(!QFile::exists(desktop));

    ManualClock clock(m_pressed);
    ConversionLog log(clock);
    const LogOpenResult opened = log.Open();
    QVERIFY(opened);
    QCOMPARE(opened.Value(), desktop + QStringLiteral("/Lumora_log_5-3-2016-14-7-9.txt"));
    QVERIFY(QFile::exists(opened.Value()));
}

void TestConversionLog::shouldAppendToChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.log"));
    // No clock is passed: the caller chooses the file name, so no stamp is needed for it.
    ConversionLog log;
    QVERIFY(log.OpenFile(path));
    log.Close();
    QVERIFY(log.OpenFile(path));
    QCOMPARE(ReadBytes(path), kMark + Utf16Le(ConversionLogText::OpeningLine() + ConversionLogText::OpeningLine()));
}

void TestConversionLog::shouldReportPathAndReasonWhenNotCreated()
{
    QTemporaryDir dir;
    // A folder cannot be made under a file, not even by root.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ManualClock clock(m_pressed);
    ConversionLog log(clock);
    const LogOpenResult inFolder = log.OpenInFolder(blocker + QStringLiteral("/Desktop"));
    QVERIFY(!inFolder);
    // The error carries the full path of the file that was to be created, not just the folder that
    // could not be made.
    QCOMPARE(inFolder.Error().path, blocker + QStringLiteral("/Desktop/Lumora_log_5-3-2016-14-7-9.txt"));
    QVERIFY(!inFolder.Error().reason.isEmpty());
    QVERIFY(inFolder.Error().Message().contains(inFolder.Error().path));
    QVERIFY(inFolder.Error().Message().contains(inFolder.Error().reason));
    QVERIFY(!log.IsOpen());

    const LogOpenResult atPath = log.OpenFile(blocker + QStringLiteral("/run.log"));
    QVERIFY(!atPath);
    QVERIFY(atPath.Error().reason.contains(QStringLiteral("directory")));

    // A null folder stands for a desktop that could not be found. There is no path to show then,
    // so the message has to speak of the desktop.
    const LogOpenResult noDesktop = log.OpenInFolder(QString());
    QVERIFY(!noDesktop);
    QVERIFY(noDesktop.Error().Message().contains(QStringLiteral("desktop")));
}

void TestConversionLog::shouldRefuseFileHeldByAnotherProgram()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.log"));
    // A flock lock belongs to the open file description, so a second descriptor in this same
    // process conflicts with the log just as one in another program would.
    const int other = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0666);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX), 0);

    ConversionLog log;
    const LogOpenResult opened = log.OpenFile(path);
    QVERIFY(!opened);
    QVERIFY(opened.Error().reason.contains(QStringLiteral("in use")));
    // A refused opening must leave the file as it was. Writing the mark or the stars before the
    // lock is held would put text into another program's file.
    QCOMPARE(ReadBytes(path), QByteArray());
    ::close(other);
    // Closing the descriptor gave up the lock, and the same log object can open the file after its
    // earlier failure.
    QVERIFY(log.OpenFile(path));
}

QTEST_GUILESS_MAIN(TestConversionLog)
#include "tst_conversionlog.moc"
