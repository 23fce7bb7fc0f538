/*
 * Passes work from a calling thread to one serving thread through a queue guarded by a single
 * mutex. Submit and Drain wait on m_workDone, Serve waits on m_workArrived, and the flags tell
 * each side what the other is waiting for. The destructor lets Serve empty the queue before it
 * joins.
 */
#include "convert/orderedwork.h"

#include <algorithm>

// Raising the capacity to 2 keeps m_wakeAt at 1 or more; at 0, Serve would wake on an empty queue
// and end the thread.
OrderedWorkThread::OrderedWorkThread(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 2)), m_wakeAt(m_capacity / 2), m_thread([this] { Serve(); })
{
}

OrderedWorkThread::~OrderedWorkThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_workArrived.notify_one();
    m_thread.join();
}

void OrderedWorkThread::Submit(Work work)
{
    std::unique_lock lock(m_mutex);
    if (m_queue.size() >= m_capacity) {
        m_submitting = true;
        m_workDone.wait(lock, [this] { return m_queue.size() <= m_wakeAt; });
        m_submitting = false;
    }
    m_queue.push_back(std::move(work));
    const bool wake = m_idle && m_queue.size() >= m_wakeAt;
    lock.unlock();
    if (wake)
        m_workArrived.notify_one();
}

void OrderedWorkThread::Drain()
{
    std::unique_lock lock(m_mutex);
    m_draining = true;
    m_workArrived.notify_one();
    m_workDone.wait(lock, [this] { return m_queue.empty(); });
    m_draining = false;
}

void OrderedWorkThread::Serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_idle = true;
        m_workArrived.wait(lock, [this] {
            return m_queue.size() >= m_wakeAt || ((m_draining || m_ending) && !m_queue.empty()) || m_ending;
        });
        m_idle = false;
        if (m_queue.empty())
            return;
        while (!m_queue.empty()) {
            // push_back on a deque leaves this reference valid, so Submit may add pieces while the
            // lock is released.
            Work &work = m_queue.front();
            lock.unlock();
            work();
            lock.lock();
            m_queue.pop_front();
            if ((m_submitting && m_queue.size() <= m_wakeAt) || (m_draining && m_queue.empty()))
                m_workDone.notify_all();
        }
    }
}
