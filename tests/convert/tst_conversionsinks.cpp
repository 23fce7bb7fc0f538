// Passing a run's reports on: thinned out for a display, queued to a page.
#include "convert/conversionreporter.h"
#include "convert/throttledsink.h"
#include "converttestsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

// The first two tests feed a throttled sink by hand and look at what its target recorded. The last
// runs a whole conversion on a second thread.
class TestConversionSinks : public QObject {
    Q_OBJECT

private slots:
    void shouldPassFirstAndLastCountsOnly();
    void shouldFlushPendingCountsBeforeEnd();
    void shouldQueueReportsToOwnThread();
};

void TestConversionSinks::shouldPassFirstAndLastCountsOnly()
{
    RecordingSink target;
    // The interval is far longer than the test runs, so no count passes because time ran out.
    ThrottledConversionSink throttled(target, 60 * 60 * 1000);
    throttled.OnStarted();
    throttled.OnRecordsFound(1000);
    for (std::uint32_t i = 1; i <= 1000; ++i) {
        // The counts pass once all records are processed: i = 1 to 999 are held back, 1000 of 1000
        // goes through.
        throttled.OnRecordDone(ConversionCounts{1000, i, i, 0, 0});
        if (i == 500)
            throttled.OnContactNotSaved(500, QStringLiteral("full"));
    }
    // The interval has not passed since the start: only the last record.
    QCOMPARE(target.done.size(), 1);
    QCOMPARE(target.done.last().processed, 1000u);
    QCOMPARE(target.notSaved, QStringList{QStringLiteral("500: full")});
    // There is no "finished" here because OnFinished is not called.
    QCOMPARE(target.events, (QStringList{"started", "found 1000"}));
}

void TestConversionSinks::shouldFlushPendingCountsBeforeEnd()
{
    RecordingSink target;
    ThrottledConversionSink throttled(target, 60 * 60 * 1000);
    throttled.OnStarted();
    throttled.OnRecordsFound(10);
    // With 3 of 10 processed this is not the last record, so the counts wait in the sink.
    throttled.OnRecordDone(ConversionCounts{10, 3, 2, 1, 0});
    QVERIFY(target.done.isEmpty());
    ConversionOutcome outcome;
    outcome.counts = ConversionCounts{10, 3, 2, 1, 0};
    // No later record will push the waiting counts out, so they would be lost if the end did not
    // hand them on.
    throttled.OnFinished(outcome);
    QCOMPARE(target.done, (QList<ConversionCounts>{ConversionCounts{10, 3, 2, 1, 0}}));
    QCOMPARE(target.events.last(), QStringLiteral("finished"));

    // With no interval every record passes.
    RecordingSink every;
    ThrottledConversionSink unthrottled(every, 0);
    unthrottled.OnStarted();
    for (std::uint32_t i = 1; i <= 5; ++i)
        unthrottled.OnRecordDone(ConversionCounts{5, i, i, 0, 0});
    QCOMPARE(every.done.size(), 5);
}

void TestConversionSinks::shouldQueueReportsToOwnThread()
{
    QTemporaryDir out;
    const ScannedFixture scanned = ScanWorkbook(kConvertFixtures + QStringLiteral("contacts.xlsx"));
    ConversionJob job;
    job.excelPath = kConvertFixtures + QStringLiteral("contacts.xlsx");
    job.recordCount = scanned.recordCount;
    job.mappings = MapByName(scanned.columns, {QStringLiteral("Full=Full Name")});
    const ScriptedOptions options(ConversionOptions{out.path(), true, false, VCardVersion::V21});

    ConversionReporter reporter;
    QList<ConversionCounts> done;
    ConversionOutcome outcome;
    int finished = 0;
    Qt::HANDLE receivingThread = nullptr;
    // With this object as context, the handlers run on its thread, so they can change the locals
    // without a lock.
    connect(&reporter, &ConversionReporter::recordDone, this,
            [&done](const ConversionCounts &counts) { done.append(counts); });
    connect(&reporter, &ConversionReporter::finished, this, [&](const ConversionOutcome &reported) {
        outcome = reported;
        receivingThread = QThread::currentThreadId();
        ++finished;
    });
    std::thread worker([&] { RunConversion(job, options, nullptr, reporter); });
    // The worker holds references to locals of this function and must end before they do.
    worker.join();
    // Nothing arrives until this thread's event loop serves the queue.
    QCOMPARE(finished, 0);
    // Waiting here runs the event loop, which delivers the queued calls.
    QTRY_COMPARE(finished, 1);
    QCOMPARE(receivingThread, QThread::currentThreadId());
    // The last three counts add up to the total: 4 + 9 + 0 = 13.
    QCOMPARE(outcome.counts, (ConversionCounts{13, 13, 4, 9, 0}));
    // Queued calls reach one receiver in the order they were posted, so every record's report is
    // in before the end is.
    QCOMPARE(done.size(), 13);
    QCOMPARE(done.last().processed, 13u);
}

QTEST_GUILESS_MAIN(TestConversionSinks)
#include "tst_conversionsinks.moc"
