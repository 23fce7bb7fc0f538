#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that take pieces of work as they come and do them in any
// order (a conversion composes its contacts there, a batch at a time, while
// one thread reads the rows and another writes the files in order). The
// caller bounds how much it hands over.
class WorkPool {
public:
    using Work = std::function<void()>;

    explicit WorkPool(unsigned threadCount);
    // Does the work still waiting, then ends the threads.
    ~WorkPool();
    WorkPool(const WorkPool &) = delete;
    WorkPool &operator=(const WorkPool &) = delete;

    void Submit(Work work);

    // As many threads as composing is worth on this machine: the processors
    // beyond the reading and the writing thread, four at most.
    [[nodiscard]] static unsigned ComposingThreads();

private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::deque<Work> m_queue;
    bool m_ending = false;
    // Last, so that they start once everything above is built.
    std::vector<std::thread> m_threads;
};
