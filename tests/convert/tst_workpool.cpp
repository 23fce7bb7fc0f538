// The composing threads of a run: every piece handed over is done once, on
// more than one thread, and the pool ends only after the last of them.
#include "convert/workpool.h"

#include <QTest>

#include <atomic>
#include <set>

class TestWorkPool : public QObject {
    Q_OBJECT

private slots:
    void shouldDoEveryPieceOnceBeforeItEnds();
};

void TestWorkPool::shouldDoEveryPieceOnceBeforeItEnds()
{
    constexpr int kPieces = 2000;
    std::vector<std::atomic<int>> done(kPieces);
    std::mutex threadsMutex;
    std::set<std::thread::id> threads;
    {
        WorkPool pool(4);
        for (int piece = 0; piece < kPieces; ++piece) {
            pool.Submit([&, piece] {
                ++done[std::size_t(piece)];
                const std::lock_guard lock(threadsMutex);
                threads.insert(std::this_thread::get_id());
                // Slow enough that the pieces wait when the pool ends.
                if (piece % 100 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        }
    }
    for (int piece = 0; piece < kPieces; ++piece)
        QCOMPARE(done[std::size_t(piece)].load(), 1);
    QVERIFY(threads.size() > 1);
    QVERIFY(!threads.contains(std::this_thread::get_id()));
}

QTEST_GUILESS_MAIN(TestWorkPool)
#include "tst_workpool.moc"
