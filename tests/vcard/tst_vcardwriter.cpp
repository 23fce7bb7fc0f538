/*
 * Checks WriteVCard against real files in a temporary directory. Expected bytes come from
 * ComposeVCard with the same contact, version and encoder, so these tests cover opening, appending
 * and recovery rather than vCard wording. Failures come either from the file system or from a
 * replacement write function passed as the last argument. Each test sets up its own starting file
 * through the helpers below, and the directory is the only state the test object holds.
 */
#include <cerrno>
#include <memory>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "failingwrite.h"
#include "recordtext.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"
#include "vcard/vcardwriter.h"

// Qt Test calls init before each test function and again before each data row, so no row sees
// files left by another.
class TestVCardWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldCreateFileHoldingOneEntry();
    void shouldTruncateExistingFile();
    void shouldAppendEntriesBackToBack();
    void shouldNotCreateMissingFileInAppendMode();
    void shouldRefuseUnopenablePaths_data();
    void shouldRefuseUnopenablePaths();
    void shouldRefuseReadOnlyFile();
    void shouldReportFullDevice();
    void shouldCutBackFailedEntry_data();
    void shouldCutBackFailedEntry();
    void shouldFinishShortAndInterruptedWrites();

private:
    [[nodiscard]] QString PathOf(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }

    // Replacing the pointer destroys the previous QTemporaryDir, which removes its directory and
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
const QByteArray kEarlierEntries = QByteArrayLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nEND:VCARD\r\n");

ContactRecord Contact(const char *text)
{
    // Each field is a name, a tab and a value. Text that does not parse stops the whole run, since
    // comparing against a broken record would prove nothing.
    Expected<ContactRecord, QString> record = ParseRecordText(QString::fromUtf8(text));
    if (!record)
        qFatal("bad record in a test: %s", qPrintable(record.Error()));
    return record.Value();
}

const ContactRecord &Ann()
{
    // Parsed on the first call and shared afterwards. The doubled backslash hands the parser a
    // backslash and an "n", not a real line break.
    static const ContactRecord contact = Contact("FirstName\tAnn\nLast Name\tLee\nNotes\tline 1\\nline 2");
    return contact;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The marker keeps an unreadable file distinct from an empty one, which
    // shouldCutBackFailedEntry accepts as a correct result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    // Creates or truncates the file; the destructor flushes and closes it before the caller goes
    // on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

void TestVCardWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestVCardWriter::shouldCreateFileHoldingOneEntry()
{
    const QString path = PathOf("Ann Lee.vcf");
    const VCardWriteResult result = WriteVCard(path, false, Ann(), VCardVersion::V30, AnsiEncoder::Utf8());
    QVERIFY2(result.Written(), qPrintable(result.strMessage));
    QVERIFY(result.strMessage.isEmpty());

    const QByteArray written = ReadAll(path);
    QCOMPARE(written, ComposeVCard(Ann(), VCardVersion::V30, AnsiEncoder::Utf8()));
    QVERIFY(written.startsWith("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
    QVERIFY(written.endsWith("END:VCARD\r\n"));
}

void TestVCardWriter::shouldTruncateExistingFile()
{
    const QString path = PathOf("Ann Lee.vcf");
    // The filler is longer than the entry, so without truncation a tail of "x" would remain after
    // END:VCARD.
    QVERIFY(WriteFile(path, QByteArray(5000, 'x')));
    QVERIFY(WriteVCard(path, false, Ann(), VCardVersion::V21, AnsiEncoder::Utf8()).Written());
    QCOMPARE(ReadAll(path), ComposeVCard(Ann(), VCardVersion::V21, AnsiEncoder::Utf8()));
}

void TestVCardWriter::shouldAppendEntriesBackToBack()
{
    const QString path = PathOf("All Contacts.vcf");
    // The empty file has to exist first, because append mode refuses to create one.
    QVERIFY(WriteFile(path, QByteArray()));
    const ContactRecord bob = Contact("FirstName\tBob");

    QVERIFY(WriteVCard(path, true, Ann(), VCardVersion::V40, AnsiEncoder::Utf8()).Written());
    QVERIFY(WriteVCard(path, true, bob, VCardVersion::V21, AnsiEncoder::Utf8()).Written());

    const QByteArray first = ComposeVCard(Ann(), VCardVersion::V40, AnsiEncoder::Utf8());
    const QByteArray second = ComposeVCard(bob, VCardVersion::V21, AnsiEncoder::Utf8());
    QCOMPARE(ReadAll(path), first + second);
    QVERIFY(ReadAll(path).contains("END:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"));
}

void TestVCardWriter::shouldNotCreateMissingFileInAppendMode()
{
    const QString path = PathOf("All Contacts.vcf");
    const VCardWriteResult result = WriteVCard(path, true, Ann(), VCardVersion::V21, AnsiEncoder::Utf8());
    QCOMPARE(result.status, VCardWriteStatus::CannotOpen);
    QVERIFY2(result.strMessage.contains(path), qPrintable(result.strMessage));
    // The status alone would not reveal an empty file left behind by the refused call.
    QVERIFY(!QFile::exists(path));
}

void TestVCardWriter::shouldRefuseUnopenablePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bAppend");
    QTest::newRow("missing folder") << "no such folder/Ann.vcf" << false;
    QTest::newRow("missing folder, append") << "no such folder/Ann.vcf" << true;
    // "." resolves to the temporary directory itself, which exists but cannot be opened for
    // writing.
    QTest::newRow("a folder") << "." << false;
    QTest::newRow("a folder, append") << "." << true;
    QTest::newRow("empty path") << "" << false;
    // The NUL goes in through arg() because a plain C string literal would end at it.
    QTest::newRow("NUL in the name") << QStringLiteral("Ann%1.vcf").arg(QChar(u'\0')) << false;
}

void TestVCardWriter::shouldRefuseUnopenablePaths()
{
    QFETCH(QString, name);
    QFETCH(bool, bAppend);
    // Joining an empty name to the directory would repeat the folder case instead of testing an
    // empty path.
    const QString path = name.isEmpty() ? QString() : m_dir->filePath(name);
    const VCardWriteResult result = WriteVCard(path, bAppend, Ann(), VCardVersion::V30, AnsiEncoder::Utf8());
    QCOMPARE(result.status, VCardWriteStatus::CannotOpen);
    QVERIFY(!result.strMessage.isEmpty());
    // A path cut at its NUL would have created "Ann", so that file must be absent.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Ann"))));
}

void TestVCardWriter::shouldRefuseReadOnlyFile()
{
    // Permission bits do not stop root, so the open would succeed and the test would fail for the
    // wrong reason.
    if (::geteuid() == 0)
        QSKIP("root writes to read-only files");
    const QString path = PathOf("All Contacts.vcf");
    QVERIFY(WriteFile(path, kEarlierEntries));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // The contents are compared after both modes, so a refused create must not have truncated the
    // file either.
    for (bool bAppend : {false, true}) {
        const VCardWriteResult result = WriteVCard(path, bAppend, Ann(), VCardVersion::V21, AnsiEncoder::Utf8());
        QCOMPARE(result.status, VCardWriteStatus::CannotOpen);
    }
    QCOMPARE(ReadAll(path), kEarlierEntries);
}

void TestVCardWriter::shouldReportFullDevice()
{
    // This device opens normally and fails writes with ENOSPC, which is why WriteFailed is
    // expected rather than CannotOpen.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    const VCardWriteResult result =
        WriteVCard(QStringLiteral("/dev/full"), false, Ann(), VCardVersion::V21, AnsiEncoder::Utf8());
    QCOMPARE(result.status, VCardWriteStatus::WriteFailed);
    QVERIFY2(result.strMessage.contains(qt_error_string(ENOSPC)), qPrintable(result.strMessage));
}

void TestVCardWriter::shouldCutBackFailedEntry_data()
{
    QTest::addColumn<bool>("bAppend");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<int>("error");

    // Measured from the composed entry, so the cut points follow any change to its contents.
    const int entrySize = int(ComposeVCard(Ann(), VCardVersion::V21, AnsiEncoder::Utf8()).size());
    QTest::newRow("append, nothing written") << true << 0 << ENOSPC;
    // "BEGIN:VCARD" is 11 bytes and its CR LF adds 2, giving 13.
    QTest::newRow("append, one line written") << true << 13 << ENOSPC;
    // Only the final LF is missing here, yet the whole entry must still be removed.
    QTest::newRow("append, all but the last byte") << true << entrySize - 1 << EIO;
    QTest::newRow("create, half written") << false << entrySize / 2 << ENOSPC;
}

void TestVCardWriter::shouldCutBackFailedEntry()
{
    QFETCH(bool, bAppend);
    QFETCH(int, allowed);
    QFETCH(int, error);

    const QString path = PathOf("All Contacts.vcf");
    QVERIFY(WriteFile(path, kEarlierEntries));
    const VCardWriteResult result =
        WriteVCard(path, bAppend, Ann(), VCardVersion::V21, AnsiEncoder::Utf8(), FailingAfter(allowed, error));
    QCOMPARE(result.status, VCardWriteStatus::WriteFailed);
    QVERIFY2(result.strMessage.contains(path), qPrintable(result.strMessage));
    QVERIFY2(result.strMessage.contains(qt_error_string(error)), qPrintable(result.strMessage));
    // Appending keeps the earlier entries; a new file is left empty.
    QCOMPARE(ReadAll(path), bAppend ? kEarlierEntries : QByteArray());
}

void TestVCardWriter::shouldFinishShortAndInterruptedWrites()
{
    const QString path = PathOf("All Contacts.vcf");
    QVERIFY(WriteFile(path, kEarlierEntries));
    int calls = 0;
    // Every third call fails with EINTR and writes nothing; the others pass on at most 7 bytes. A
    // 20-byte buffer would go out as 7, 7, an interruption, then 6.
    const RawWrite trickle = [&calls](int fd, const void *data, std::size_t size) -> ssize_t {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    QVERIFY(WriteVCard(path, true, Ann(), VCardVersion::V30, AnsiEncoder::Utf8(), trickle).Written());
    QCOMPARE(ReadAll(path), kEarlierEntries + ComposeVCard(Ann(), VCardVersion::V30, AnsiEncoder::Utf8()));
    // Ten calls include three interruptions and so carry at most 49 bytes; a longer entry needs
    // more, which shows that the replacement really did the writing.
    QVERIFY(calls > 10);
}

// Runs without a GUI. The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestVCardWriter)
#include "tst_vcardwriter.moc"
