/*
 * Supplies the local time, either from the system or from a clock set by hand, whose time is read
 * and changed under one mutex.
 */
#include "convert/clock.h"

namespace {
class LocalClock final : public Clock {
public:
    [[nodiscard]] QDateTime Now() const override { return QDateTime::currentDateTime(); }
};
} // namespace

const Clock &SystemClock()
{
    // Created once, on first use, even if several threads ask together.
    static const LocalClock clock;
    return clock;
}

QDateTime ManualClock::Now() const
{
    const std::lock_guard lock(m_mutex);
    return m_now;
}

void ManualClock::Set(const QDateTime &now)
{
    const std::lock_guard lock(m_mutex);
    m_now = now;
}

void ManualClock::Advance(qint64 seconds)
{
    const std::lock_guard lock(m_mutex);
    // Read and written under one lock, so simultaneous advances add up.
    m_now = m_now.addSecs(seconds);
}
