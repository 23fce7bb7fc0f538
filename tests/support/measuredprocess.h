#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program run in the background with what it printed going to files and
// its peak memory read when it ends, from the kernel's own count: for
// bounds on memory, which a sample taken from outside could miss.
class MeasuredProcess {
public:
    struct Options {
        QStringList environment; // "NAME=value" entries added to the test's
        QString outPath;
        QString errPath;
        // When the test runs as root: run as nobody, so what the kernel shows
        // of the process (the owner of /proc/PID) depends on it.
        bool asNobody = false;
    };

    MeasuredProcess() = default;
    ~MeasuredProcess();
    MeasuredProcess(const MeasuredProcess &) = delete;
    MeasuredProcess &operator=(const MeasuredProcess &) = delete;

    // False with the reason when it cannot start.
    bool Start(const QString &program, const QStringList &arguments, const Options &options, QString &whyNot);
    // True once it has ended; then the status and the peak are known.
    bool Ended();
    void Signal(int signal) const;
    // Ends it at once, for a run that overstays.
    void Kill();

    [[nodiscard]] pid_t Pid() const { return m_pid; }
    // The exit status, or 128 + the signal that ended it.
    [[nodiscard]] int ExitStatus() const { return m_status; }
    [[nodiscard]] long PeakKiB() const { return m_peakKiB; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    long m_peakKiB = 0;
};
