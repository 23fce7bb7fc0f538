#pragma once

#include <QDateTime>

#include <mutex>

// Where the conversion and its log take the local time from. Tests put a
// clock of their own in, so stamps and elapsed times are known.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual QDateTime Now() const = 0;
};

// The machine's local time.
[[nodiscard]] const Clock &SystemClock();

// A clock that shows what it was set to and moves only when told; any
// thread may read it while another moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now) : m_now(std::move(now)) {}

    [[nodiscard]] QDateTime Now() const override;
    void Set(const QDateTime &now);
    void Advance(qint64 seconds);

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
};
