#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs pieces of work on a thread of its own, one after another in the order
// given, while the caller goes on preparing the next ones (a conversion reads
// and composes contacts while their files are written). At most `capacity`
// pieces wait or run; Submit waits beyond that, so a slow disk holds the
// caller back instead of filling memory. Either side is woken only once a
// good part of the queue has filled or emptied, so the two threads do not
// hand the processor to each other for every piece.
class OrderedWorkThread {
public:
    using Work = std::function<void()>;

    explicit OrderedWorkThread(std::size_t capacity);
    // Does the work still waiting, then ends the thread.
    ~OrderedWorkThread();
    OrderedWorkThread(const OrderedWorkThread &) = delete;
    OrderedWorkThread &operator=(const OrderedWorkThread &) = delete;

    void Submit(Work work);
    // Waits until every piece submitted is done; whatever they did is then
    // visible to the caller.
    void Drain();

private:
    void Serve();

    const std::size_t m_capacity;
    // The idle thread starts once this many pieces wait; a full queue takes
    // more once it is down to this many.
    const std::size_t m_wakeAt;
    std::mutex m_mutex;
    std::condition_variable m_workArrived;
    std::condition_variable m_workDone;
    // Waiting pieces; the front one stays here while it runs.
    std::deque<Work> m_queue;
    bool m_ending = false;
    bool m_draining = false;
    bool m_idle = false;       // the thread waits for work
    bool m_submitting = false; // the caller waits for room
    // Last, so that it starts once everything above is built.
    std::thread m_thread;
};
