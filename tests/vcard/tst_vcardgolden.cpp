/*
 * Runs stored contact records through WriteVCard in three vCard versions and compares each written
 * file byte for byte with a stored one. The data function turns the .record files found on disk
 * into one row per record and version. The test function then parses the record, writes it into a
 * temporary directory and, on a mismatch, names the first line that differs.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "recordtext.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardwriter.h"

// Each golden/<name>.record has its expected entries <name>.21.vcf,
// <name>.30.vcf and <name>.40.vcf. The telephone and date values are
// written as UTF-8 here; other character sets are covered by the table tests.
class TestVCardGolden : public QObject {
    Q_OBJECT

private slots:
    void shouldWriteGoldenEntries_data();
    void shouldWriteGoldenEntries();

private:
    // Shared by all rows. Outputs do not overwrite each other because each takes the name of its
    // expected file, which carries the version suffix.
    QTemporaryDir m_outputDir;
};

namespace {
const QString kGoldenDir = QStringLiteral(LUMORA_SOURCE_DIR "/tests/vcard/golden");

// An unreadable file gives an empty array, just like an empty file, so callers must check
// existence themselves when the difference matters.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Lines split at LF only, so a 2.1 quoted-printable break shows as its own line.
QByteArrayList SplitLines(const QByteArray &bytes)
{
    return bytes.split('\n');
}

QByteArray Visible(const QByteArray &line)
{
    QByteArray shown = line;
    // Without this, a line ended by LF instead of CR LF would look the same on both sides of the
    // failure message.
    shown.replace("\r", "\\r");
    return shown;
}

QString FirstDifference(const QByteArray &expected, const QByteArray &actual)
{
    const QByteArrayList expectedLines = SplitLines(expected);
    const QByteArrayList actualLines = SplitLines(actual);
    // Runs to the longer of the two lists, so a missing or extra tail is reported against the
    // end-of-file marker.
    for (qsizetype i = 0; i < std::max(expectedLines.size(), actualLines.size()); ++i) {
        const QByteArray want = i < expectedLines.size() ? expectedLines[i] : QByteArray("<end of file>");
        const QByteArray got = i < actualLines.size() ? actualLines[i] : QByteArray("<end of file>");
        if (want != got) {
            return QStringLiteral("line %1\n   expected: %2\n   actual:   %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(Visible(want)), QString::fromUtf8(Visible(got)));
        }
    }
    return QStringLiteral("no line differs");
}
} // namespace

void TestVCardGolden::shouldWriteGoldenEntries_data()
{
    QTest::addColumn<QString>("recordPath");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("expectedPath");

    const QDir dir(kGoldenDir);
    const QStringList records = dir.entryList({QStringLiteral("*.record")}, QDir::Files, QDir::Name);
    QVERIFY2(!records.isEmpty(), qPrintable(kGoldenDir + " holds no records"));
    const std::pair<VCardVersion, const char *> versions[] = {
        {VCardVersion::V21, "21"}, {VCardVersion::V30, "30"}, {VCardVersion::V40, "40"}};
    for (const QString &record : records) {
        // sizeof counts the terminating zero, hence the 1: "ann.record" loses 7 characters and
        // becomes "ann", which gives "ann.21.vcf" below.
        const QString base = record.chopped(int(sizeof(".record") - 1));
        for (const auto &[version, suffix] : versions) {
            const QString expected = QStringLiteral("%1.%2.vcf").arg(base, QLatin1String(suffix));
            QTest::newRow(qPrintable(expected))
                << dir.filePath(record) << static_cast<int>(version) << dir.filePath(expected);
        }
    }
}

void TestVCardGolden::shouldWriteGoldenEntries()
{
    QFETCH(QString, recordPath);
    QFETCH(int, version);
    QFETCH(QString, expectedPath);

    QVERIFY2(QFile::exists(expectedPath), qPrintable(expectedPath + " is missing"));
    Expected<ContactRecord, QString> record = ParseRecordText(QString::fromUtf8(ReadAll(recordPath)));
    // Error() is asked for only after a failed parse, even if the message is built on success too.
    QVERIFY2(record, qPrintable(recordPath + ": " + (record ? QString() : record.Error())));

    QVERIFY(m_outputDir.isValid());
    const QString outputPath = m_outputDir.filePath(QFileInfo(expectedPath).fileName());
    const VCardWriteResult result =
        WriteVCard(outputPath, false, record.Value(), static_cast<VCardVersion>(version), AnsiEncoder::Utf8());
    QVERIFY2(result.Written(), qPrintable(result.strMessage));

    const QByteArray expected = ReadAll(expectedPath);
    const QByteArray actual = ReadAll(outputPath);
    if (actual != expected)
        QFAIL(qPrintable(QFileInfo(expectedPath).fileName() + ", " + FirstDifference(expected, actual)));
}

QTEST_GUILESS_MAIN(TestVCardGolden)
#include "tst_vcardgolden.moc"
