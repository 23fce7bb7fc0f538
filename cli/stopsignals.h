#pragma once

#include <atomic>

// SIGINT and SIGTERM, while an object of this lives, ask the running
// conversion to stop after the contact being written instead of ending the
// process, so its files and log are finished. A second signal of either
// kind ends the process as usual.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // What the conversion watches.
    [[nodiscard]] const std::atomic<bool> &Requested() const;
    // The signal that asked, or 0.
    [[nodiscard]] int Signal() const;
    // The exit status of a process ended by that signal: 128 + its number.
    [[nodiscard]] int ExitStatus() const { return 128 + Signal(); }
};
