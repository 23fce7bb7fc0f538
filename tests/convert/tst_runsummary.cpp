/*
 * Checks the tally of what a conversion changed or left out, first on summaries filled by hand,
 * then on the one a whole run returns. Counts by kind and keyed notes make up the summary's lines,
 * while details are kept apart from them. For the whole runs, WriteCsv puts a small sheet on disk,
 * and Convert scans it, maps its two columns and runs the job, which may start with a summary
 * already filled.
 */
#include "converttestsupport.h"

#include "convert/conversionrun.h"
#include "convert/runsummary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRunSummary : public QObject {
    Q_OBJECT

private slots:
    void shouldTellEachKindOnceWithItsCount();
    void shouldTellANamedNoteOnce();
    void shouldMergeAnotherSummary();
    void shouldSayNothingWhenNothingWasLeftOut();
    void shouldCountTheDatesARunLeftOut();
    void shouldKeepTheJobsItemsFirst();
};

void TestRunSummary::shouldTellEachKindOnceWithItsCount()
{
    RunSummary summary;
    summary.add(SummaryKinds::kPhonesChanged);
    summary.add(SummaryKinds::kDatesNotRead);
    // Adds to the count of the same kind, 1 + 2 = 3, and makes no second line.
    summary.add(SummaryKinds::kPhonesChanged, 2);
    // Adding zero leaves the kind without a line.
    summary.add(SummaryKinds::kPhotosLeftOut, 0);
    QCOMPARE(summary.count(SummaryKinds::kPhonesChanged), 3);
    QCOMPARE(summary.count(SummaryKinds::kPhotosLeftOut), 0);
    QCOMPARE(summary.lines(), QStringList({QStringLiteral("3 phone numbers were changed"),
                                           QStringLiteral("1 date could not be read and was not written")}));
}

void TestRunSummary::shouldTellANamedNoteOnce()
{
    RunSummary summary;
    summary.note(QStringLiteral("dates:Birthday"), QStringLiteral("Birthday: 2 dates read as month-first"));
    summary.note(QStringLiteral("sheets"), QStringLiteral("The workbook has other sheets"));
    // The same key replaces the text but keeps its place: 14 dates instead of 2, still ahead of
    // the sheets note.
    summary.note(QStringLiteral("dates:Birthday"), QStringLiteral("Birthday: 14 dates read as month-first"));
    summary.add(SummaryKinds::kRowsNotRead, 12);
    // Counts first, then the notes in the order their keys came.
    QCOMPARE(summary.lines(), QStringList({QStringLiteral("12 rows were not read"),
                                           QStringLiteral("Birthday: 14 dates read as month-first"),
                                           QStringLiteral("The workbook has other sheets")}));
    QVERIFY(summary.text().startsWith(QStringLiteral("Not written or changed:\n12 rows were not read\n")));
}

void TestRunSummary::shouldMergeAnotherSummary()
{
    RunSummary scan;
    scan.add(SummaryKinds::kColumnsNotMapped, 2);
    scan.note(QStringLiteral("sheets"), QStringLiteral("other sheets"));
    RunSummary run;
    run.add(SummaryKinds::kColumnsNotMapped);
    run.add(SummaryKinds::kDatesNotRead);
    run.detail(QStringLiteral("contact 4: birthday \"soon\" is not a date and was not written"));
    // Counts of the same kind are added up, here 2 + 1 = 3, and kinds found only in the other
    // summary are taken over.
    scan.merge(run);
    QCOMPARE(scan.count(SummaryKinds::kColumnsNotMapped), 3);
    QCOMPARE(scan.count(SummaryKinds::kDatesNotRead), 1);
    // Two kinds and one note give three lines; the detail gives none.
    QCOMPARE(scan.lines().size(), 3);
    QCOMPARE(scan.details(), run.details());
}

void TestRunSummary::shouldSayNothingWhenNothingWasLeftOut()
{
    RunSummary summary;
    // A detail alone leaves the summary empty, so not even the heading appears in the text.
    summary.detail(QStringLiteral("a line without a count"));
    QVERIFY(summary.isEmpty());
    QVERIFY(summary.text().isEmpty());
}

namespace {
// A comma-separated sheet in a folder of its own.
QString WriteCsv(const QTemporaryDir &dir, const QByteArray &rows)
{
    // The name is fixed, so a second sheet in the same folder would overwrite the first.
    const QString path = dir.filePath(QStringLiteral("dates.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write %s", qPrintable(path));
    // The file is closed when it goes out of scope here, which writes out its buffer before the
    // caller scans the path.
    return path;
}

ConversionOutcome Convert(const QString &path, const QString &outFolder, RunSummary seed = {})
{
    const ScannedFixture scanned = ScanWorkbook(path);
    if (!scanned.wasRead)
        qFatal("not readable: %s", qPrintable(path));
    ConversionJob job;
    job.excelPath = path;
    job.firstRecordRow = scanned.firstRecordRow;
    job.recordCount = scanned.recordCount;
    job.mappings = MapByName(scanned.columns, {QStringLiteral("Name=FirstName"), QStringLiteral("Born=Birthday")});
    // The seed is a copy of its own, so the caller's summary stays as it was.
    job.summary = std::move(seed);
    const LiveConversionOptions options(ConversionOptions{outFolder, false, false, VCardVersion::V30});
    RecordingSink sink;
    return RunConversion(job, options, nullptr, sink);
}
} // namespace

void TestRunSummary::shouldCountTheDatesARunLeftOut()
{
    QTemporaryDir dir;
    QTemporaryDir out;
    // Ann's date can be read, Bob's and Cy's cannot, and Dee has none. An empty cell is not
    // counted as unreadable, which makes 2 and not 3.
    const QString path = WriteCsv(dir, "Name,Born\nAnn,1985-03-14\nBob,soon\nCy,later\nDee,\n");
    const ConversionOutcome outcome = Convert(path, out.path());
    // A date that cannot be read costs the contact only its birthday; all four are still saved.
    QCOMPARE(outcome.counts.saved, 4u);
    QCOMPARE(outcome.summary.count(SummaryKinds::kDatesNotRead), 2);
    // The details count records, not sheet rows: Bob stands in the third line of the file but is
    // contact 2.
    QCOMPARE(outcome.summary.details(),
             QStringList({QStringLiteral("contact 2: birthday \"soon\" is not a date and was not written"),
                          QStringLiteral("contact 3: birthday \"later\" is not a date and was not written")}));
    // The completion message ends with the summary.
    QVERIFY2(outcome.message.endsWith(
                 QStringLiteral("Not written or changed:\n2 dates could not be read and were not written")),
             qPrintable(outcome.message));
}

void TestRunSummary::shouldKeepTheJobsItemsFirst()
{
    QTemporaryDir dir;
    QTemporaryDir out;
    const QString path = WriteCsv(dir, "Name,Born\nAnn,1985-03-14\n");
    RunSummary seed;
    // Stands for rows already missed before the run begins.
    seed.add(SummaryKinds::kRowsNotRead, 12);
    const ConversionOutcome outcome = Convert(path, out.path(), seed);
    // The only date can be read, so the run adds nothing and the job's own count comes through
    // alone.
    QCOMPARE(outcome.summary.lines(), QStringList{QStringLiteral("12 rows were not read")});
    // The leading line break shows that the heading starts a line of its own after the rest of the
    // message.
    QVERIFY(outcome.message.contains(QStringLiteral("\nNot written or changed:\n12 rows were not read")));
}

QTEST_GUILESS_MAIN(TestRunSummary)
#include "tst_runsummary.moc"
