#include "fileopencounter.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

FileOpenCounter::FileOpenCounter(const QString &path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (m_fd >= 0)
        // Closes are watched too: the kernel merges an event with the unread
        // one before it when the two are alike, and a close between two
        // opens keeps them apart.
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
}

FileOpenCounter::~FileOpenCounter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileOpenCounter::Opens()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0)
            return m_opens;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if (event.mask & IN_OPEN)
                ++m_opens;
            at += ssize_t(sizeof event + event.len);
        }
    }
}
