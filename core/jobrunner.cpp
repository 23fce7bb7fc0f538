#include "core/jobrunner.h"

#include <QCoreApplication>
#include <QThread>

JobRunner::JobRunner(QObject *parent) : QObject(parent) {}

JobRunner::~JobRunner()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread)
        m_thread->wait();
}

void JobRunner::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    if (!m_thread) {
        // A QThread, so that a job can run an event loop on it.
        m_thread.reset(QThread::create([this] { serve(); }));
        m_thread->setObjectName(QStringLiteral("JobRunner"));
        m_thread->start();
    }
}

void JobRunner::serve()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
        // What a job left for deletion (network replies) goes with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
