/*
 * Hands work from a calling thread to one serving thread through a queue guarded by one mutex.
 * Submit fills it, Serve empties it from the front, and each side sleeps on its own condition
 * variable. The flags tell the other side whether a wake-up is due, so they change only under the
 * mutex.
 */
#include "convert/orderedwork.h"

#include <algorithm>

// A capacity of 0 or 1 is raised to 2, so m_wakeAt is at least 1; at 0 the idle wait would pass on
// an empty queue and Serve would end.
OrderedWorkThread::OrderedWorkThread(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 2)), m_wakeAt(m_capacity / 2), m_thread([this] { Serve(); })
{
}

OrderedWorkThread::~OrderedWorkThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bEnding = true;
    }
    m_workArrived.notify_one();
    m_thread.join();
}

void OrderedWorkThread::Submit(Work work)
{
    std::unique_lock lock(m_mutex);
    if (m_queue.size() >= m_capacity) {
        m_bSubmitting = true;
        m_workDone.wait(lock, [this] { return m_queue.size() <= m_wakeAt; });
        m_bSubmitting = false;
    }
    m_queue.push_back(std::move(work));
    const bool wake = m_bIdle && m_queue.size() >= m_wakeAt;
    lock.unlock();
    if (wake)
        m_workArrived.notify_one();
}

void OrderedWorkThread::Drain()
{
    std::unique_lock lock(m_mutex);
    m_bDraining = true;
    m_workArrived.notify_one();
    m_workDone.wait(lock, [this] { return m_queue.empty(); });
    m_bDraining = false;
}

void OrderedWorkThread::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_bIdle = true;
        m_workArrived.wait(lock, [this] {
            return m_queue.size() >= m_wakeAt || ((m_bDraining || m_bEnding) && !m_queue.empty()) || m_bEnding;
        });
        m_bIdle = false;
        if (m_queue.empty())
            return;
        while (!m_queue.empty()) {
            // The reference outlives the unlock because push_back on a deque does not move its
            // elements.
            Work &work = m_queue.front();
            lock.unlock();
            work();
            lock.lock();
            m_queue.pop_front();
            if ((m_bSubmitting && m_queue.size() <= m_wakeAt) || (m_bDraining && m_queue.empty()))
                m_workDone.notify_all();
        }
    }
}
