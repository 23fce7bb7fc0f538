/*
 * Checks a JobRunner from the outside: jobs handed to run() go one after another on a thread that
 * is not the owner's, and a result comes back to a second function on the owner's thread. The
 * owner therefore has to keep its event loop turning while it waits. Destroying the runner sets
 * the stop flag, waits for the jobs and drops results not yet delivered, and the last test rests
 * on that order.
 */
#include "core/jobrunner.h"

#include <QEventLoop>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

class tst_JobRunner : public QObject {
    Q_OBJECT

private slots:
    void jobsRunInOrderOffTheOwnersThreadAndResultsComeBackOnIt();
    void aJobMayRunAnEventLoopOfItsOwn();
    void goingStopsTheJobUnderWayFinishesTheQueuedAndHandsNothingBack();
};

void tst_JobRunner::jobsRunInOrderOffTheOwnersThreadAndResultsComeBackOnIt()
{
    JobRunner runner;
    QList<int> ran;     // written by the jobs only, one after another
    QList<int> results; // on this thread
    QList<QThread *> doneThreads;
    QThread *jobThread = nullptr;
    for (int job = 1; job <= 5; ++job) {
        runner.run(
            [job, &ran, &jobThread] {
                ran.append(job);
                jobThread = QThread::currentThread();
                return job * 10;
            },
            [&](int result) {
                results.append(result);
                doneThreads.append(QThread::currentThread());
            });
    }
    QVERIFY(QTest::qWaitFor([&] { return results.size() == 5; }, 5000));
    QCOMPARE(ran, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(results, (QList<int>{10, 20, 30, 40, 50}));
    QVERIFY(jobThread && jobThread != QThread::currentThread());
    QCOMPARE(doneThreads, QList<QThread *>(5, QThread::currentThread()));
}

void tst_JobRunner::aJobMayRunAnEventLoopOfItsOwn()
{
    JobRunner runner;
    bool fired = false;
    runner.run(
        [] {
            // The timer lives on the job's thread and fires only while this loop runs there.
            QEventLoop loop;
            int ticks = 0;
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
                if (++ticks == 3)
                    loop.quit();
            });
            timer.start(1);
            loop.exec();
            return ticks;
        },
        [&](int ticks) { fired = ticks == 3; });
    QVERIFY(QTest::qWaitFor([&] { return fired; }, 5000));
}

void tst_JobRunner::goingStopsTheJobUnderWayFinishesTheQueuedAndHandsNothingBack()
{
    auto runner = std::make_unique<JobRunner>();
    QSemaphore started;
    bool sawStop = false;
    bool queuedRan = false;
    int delivered = 0;
    runner->run(
        [&, stop = &runner->stopFlag()] {
            started.release();
            while (!stop->load())
                QThread::yieldCurrentThread();
            sawStop = true;
            return 1;
        },
        [&](int) { ++delivered; });
    // Looks at no flag: a secret written must still be written.
    runner->run([&] { queuedRan = true; });
    // Makes sure the first job is inside its loop, so that the reset below meets a job under way
    // and another in the queue.
    QVERIFY(started.tryAcquire(1, 5000));
    QVERIFY(!runner->stopFlag().load());
    runner.reset();
    QVERIFY(sawStop);
    QVERIFY(queuedRan);
    // Delivers what might still be posted to this thread, so a count of 0 means dropped and not
    // merely late.
    QCoreApplication::processEvents();
    QCOMPARE(delivered, 0);
}

QTEST_GUILESS_MAIN(tst_JobRunner)
#include "tst_jobrunner.moc"
