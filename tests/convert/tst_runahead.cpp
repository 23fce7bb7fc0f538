// A run reads and composes contacts ahead while their files are written on
// another thread. Over far more rows than it reads ahead, with blank rows,
// writes that fail, and the version and the single-file choice changing
// mid-run, everything must come out as one row after another would give it:
// the log's lines and the reports in record order, each failure told for its
// own contact, each row written as the options read for that row say.
#include "converttestsupport.h"

#include "convert/conversionlog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

namespace {
constexpr std::uint32_t kRecords = 1500;
constexpr std::uint32_t kVersion40From = 600;
constexpr std::uint32_t kSingleFileFrom = 1000;

bool IsBlank(std::uint32_t record)
{
    return record % 9 == 0;
}

// Their writes fail: they work for "Fail Co", whose bytes cannot be written.
bool CannotBeWritten(std::uint32_t record)
{
    return record == 5 || record == 7 || record == 1207;
}
} // namespace

class TestRunAhead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryRowInOrderAndAsItsOptionsSay();
};

void TestRunAhead::keepsEveryRowInOrderAndAsItsOptionsSay()
{
    QTemporaryDir source;
    QTemporaryDir out;
    QTemporaryDir logs;
    // Column 1 names the contact "P<record mod 40>", so names repeat.
    QByteArray csv("First Name,Company\n");
    for (std::uint32_t record = 1; record <= kRecords; ++record)
        csv += IsBlank(record)
                   ? QByteArray(",\n")
                   : "P" + QByteArray::number(record % 40) + (CannotBeWritten(record) ? ",Fail Co\n" : ",Co\n");
    const QString path = source.filePath(QStringLiteral("people.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size());
    file.close();

    const ScannedFixture scanned = ScanWorkbook(path);
    QCOMPARE(scanned.recordCount, kRecords);
    ConversionJob job;
    job.outputWrite = [](int fd, const void *data, std::size_t size) -> ssize_t {
        if (QByteArrayView(static_cast<const char *>(data), qsizetype(size)).contains("Fail Co")) {
            errno = EIO;
            return -1;
        }
        return ::write(fd, data, size);
    };
    job.excelPath = path;
    job.recordCount = scanned.recordCount;
    job.mappings =
        MapByName(scanned.columns, {QStringLiteral("First Name=FirstName"), QStringLiteral("Company=Company")});
    ScriptedOptions options(ConversionOptions{out.path(), false, false, VCardVersion::V21});
    options.ChangeFromRow(int(kVersion40From), ConversionOptions{out.path(), false, false, VCardVersion::V40});
    options.ChangeFromRow(int(kSingleFileFrom), ConversionOptions{out.path(), true, false, VCardVersion::V30});
    ConversionLog log;
    QVERIFY(log.OpenInFolder(logs.path()));
    RecordingSink sink;
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);

    QStringList expectedLines;
    QList<std::uint32_t> expectedFailures;
    std::uint32_t saved = 0;
    std::uint32_t savedIntoOneFile = 0;
    for (std::uint32_t record = 1; record <= kRecords; ++record) {
        const QString contact = QStringLiteral("contact %1").arg(record);
        if (IsBlank(record)) {
            expectedLines.append(contact + QStringLiteral(" is Blank"));
        } else if (CannotBeWritten(record)) {
            expectedLines.append(contact + QStringLiteral(" could not be saved"));
            expectedFailures.append(record);
        } else {
            expectedLines.append(contact + QStringLiteral(" saved"));
            ++saved;
            savedIntoOneFile += record >= kSingleFileFrom ? 1 : 0;
        }
    }
    QStringList lines;
    for (const QString &line : ReadUtf16Le(log.Path()).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QStringLiteral("contact ")))
            lines.append(line.section(u':', 0, 0));
    }
    QCOMPARE(lines, expectedLines);

    QCOMPARE(sink.done.size(), qsizetype(kRecords));
    for (qsizetype i = 0; i < sink.done.size(); ++i)
        QCOMPARE(sink.done[i].processed, std::uint32_t(i + 1));
    QCOMPARE(sink.notSaved.size(), expectedFailures.size());
    for (qsizetype i = 0; i < expectedFailures.size(); ++i)
        QVERIFY2(sink.notSaved[i].startsWith(QString::number(expectedFailures[i]) + u':'),
                 qPrintable(sink.notSaved[i]));
    QCOMPARE(outcome.counts.saved, saved);
    QCOMPARE(outcome.counts.notSaved, std::uint32_t(expectedFailures.size()));
    QCOMPARE(sink.events, (QStringList{"started", QStringLiteral("found %1").arg(kRecords), "finished"}));

    // Each file in the version of its own row: records 11 and 599 before the
    // change, 611 and 959 (names taken, so numbered) after it.
    QVERIFY(ReadBytes(out.filePath(QStringLiteral("P11.vcf"))).contains("\r\nVERSION:2.1\r\n"));
    QVERIFY(ReadBytes(out.filePath(QStringLiteral("P39599.vcf"))).contains("\r\nVERSION:2.1\r\n"));
    QVERIFY(ReadBytes(out.filePath(QStringLiteral("P11611.vcf"))).contains("\r\nVERSION:4.0\r\n"));
    QVERIFY(ReadBytes(out.filePath(QStringLiteral("P39959.vcf"))).contains("\r\nVERSION:4.0\r\n"));
    // From row 1,000 on, one file in 3.0 with every contact saved there.
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("P191019.vcf"))));
    const QByteArray single = ReadBytes(out.filePath(QStringLiteral("All Contacts.vcf")));
    QCOMPARE(single.count("BEGIN:VCARD\r\nVERSION:3.0\r\n"), qsizetype(savedIntoOneFile));
    QCOMPARE(single.count("BEGIN:VCARD"), single.count("BEGIN:VCARD\r\nVERSION:3.0\r\n"));
}

QTEST_GUILESS_MAIN(TestRunAhead)
#include "tst_runahead.moc"
