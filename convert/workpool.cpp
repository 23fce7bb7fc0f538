#include "convert/workpool.h"

#include <algorithm>

WorkPool::WorkPool(unsigned threadCount)
{
    for (unsigned i = 0; i < std::max(threadCount, 1u); ++i)
        m_threads.emplace_back([this] { Serve(); });
}

WorkPool::~WorkPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_workArrived.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void WorkPool::Submit(Work work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_workArrived.notify_one();
}

unsigned WorkPool::ComposingThreads()
{
    // Reading telephone numbers makes composing the dearest part of a run;
    // past four threads they mostly wait for each other's memory (the
    // phone library's regular expressions allocate on every match).
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors > 2 ? processors - 2 : 1u, 1u, 4u);
}

void WorkPool::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workArrived.wait(lock, [this] { return m_ending || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        Work work = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        work();
        lock.lock();
    }
}
