#pragma once

#include <chrono>
#include <functional>

// Best wall-clock time of `runs` runs of work, in seconds.
double BestSeconds(int runs, const std::function<void()> &work);

// Best wall-clock and best processor time (user and system, this process) of
// `runs` runs, in seconds. Processor time stays meaningful on a loaded
// machine, where the wall clock also counts other programs' turns.
struct BestTimes {
    double wallSeconds;
    double cpuSeconds;
};
BestTimes MeasureBest(int runs, const std::function<void()> &work);

// Peak resident memory of this process so far (VmHWM), in MiB.
double PeakResidentMiB();
