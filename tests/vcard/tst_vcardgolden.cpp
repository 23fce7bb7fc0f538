#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "converttestsupport.h"
#include "recordtext.h"

// Each golden/<name>.record has its expected entries <name>.21.vcf,
// <name>.30.vcf and <name>.40.vcf, which a conversion of a sheet holding the
// record in one row must write byte for byte. The telephone and date values
// are written in the locale's character set, UTF-8 here; other character
// sets are covered by the table tests.
class TestVCardGolden : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void shouldWriteGoldenEntries_data();
    void shouldWriteGoldenEntries();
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

// A sheet whose row 2 holds the record, field by field in catalogue order,
// every column paired with its field.
std::shared_ptr<const Workbook> SheetOf(const ContactRecord &record, FieldMappingList &mappings)
{
    CellStore cells;
    for (const FieldInfo &info : kFieldTable) {
        const int index = CatalogueIndexOf(info.field);
        if (!record.value(info.field).isEmpty())
            cells.AddText(2, std::uint32_t(index) + 1, record.value(info.field));
        mappings.append(FieldMapping{index, index});
    }
    cells.Finish();
    return std::make_shared<Workbook>(std::move(cells), QStringLiteral("Sheet1"));
}

// What a conversion of the record into an empty folder leaves there.
QByteArray ConvertedEntry(const ContactRecord &record, VCardVersion version, QString &problem)
{
    QTemporaryDir folder;
    ConversionJob job;
    job.excelPath = QStringLiteral("golden");
    job.recordCount = 1;
    job.workbook = SheetOf(record, job.mappings);
    ConversionOptions options;
    options.outputFolder = folder.path();
    options.saveBlank = true; // the empty record too
    options.version = version;
    RecordingSink sink;
    const ConversionOutcome outcome = RunConversion(job, LiveConversionOptions(options), nullptr, sink);
    const QStringList files = VcfNames(folder.path());
    if (outcome.counts.saved != 1 || files.size() != 1) {
        problem = outcome.message + QStringLiteral("; files: ") + files.join(u' ');
        return {};
    }
    return ReadBytes(folder.filePath(files.first()));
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

void TestVCardGolden::initTestCase()
{
    // The conversion takes the character set of telephones and dates from here.
    qputenv("LC_ALL", "C.UTF-8");
}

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
    QVERIFY2(record, qPrintable(recordPath + ": " + (record ? QString() : record.Error())));

    QString problem;
    const QByteArray actual = ConvertedEntry(record.Value(), static_cast<VCardVersion>(version), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const QByteArray expected = ReadAll(expectedPath);
    if (actual != expected)
        QFAIL(qPrintable(QFileInfo(expectedPath).fileName() + ", " + FirstDifference(expected, actual)));
}

QTEST_GUILESS_MAIN(TestVCardGolden)
#include "tst_vcardgolden.moc"
