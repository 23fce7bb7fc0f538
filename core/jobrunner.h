#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

// Runs long work off the thread that owns the runner: one job after another,
// in the order given, on one thread of the runner's own, each job's result
// handed back on the owner's thread. A job reports through queued signals
// or its result only and touches no widget. A job may run an event loop of
// its own (network work does). The thread starts with the first job.
class JobRunner final : public QObject {
    Q_OBJECT

public:
    explicit JobRunner(QObject *parent = nullptr);
    // Sets the stop flag and waits for every job given: one that looks at
    // the flag ends early, one that does not (a secret kept or forgotten) is
    // done. No result is handed back after this.
    ~JobRunner() override;

    // Runs work; done gets its result on the owner's thread unless the
    // runner has gone by then.
    template <typename Work, typename Done>
    void run(Work work, Done done)
    {
        post([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            QMetaObject::invokeMethod(
                this, [done = std::move(done), result = std::move(result)]() { done(result); }, Qt::QueuedConnection);
        });
    }
    void run(std::function<void()> work) { post(std::move(work)); }

    // Set once the runner is going: a job under way ends early when it can.
    [[nodiscard]] const std::atomic<bool> &stopFlag() const { return m_stop; }

private:
    void post(std::function<void()> job);
    void serve();

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::unique_ptr<QThread> m_thread;
};
