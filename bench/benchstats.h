#pragma once

#include <chrono>
#include <functional>

// Best wall-clock time of `runs` runs of work, in seconds.
double BestSeconds(int runs, const std::function<void()> &work);

// Peak resident memory of this process so far (VmHWM), in MiB.
double PeakResidentMiB();
