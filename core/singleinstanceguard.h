#pragma once

#include <QString>

// The name of a guard held per user session: base, then the user's id, then
// the display the program runs on. Several users on one machine, or one
// user on two displays, each get a name of their own.
[[nodiscard]] QString PerSessionName(const QString &base);

// Single-instance guard: an abstract-namespace Unix socket bound under the
// guard's name. The kernel frees the name when the process ends, however it
// ends, so a crashed instance never blocks the next start.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString &name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True only when the name is held by another process. Any other failure
    // to take the name lets the program start.
    [[nodiscard]] bool AnotherInstanceRunning() const { return m_anotherRunning; }

private:
    int m_fd = -1;
    bool m_anotherRunning = false;
};
