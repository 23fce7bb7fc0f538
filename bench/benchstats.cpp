/*
 * Takes the timing and memory figures for the benchmarks. MeasureBest reads both clocks around
 * each run and keeps the two minima, BestSeconds passes on its wall time, and PeakResidentMiB
 * reads Linux's own account of the process.
 */
#include "benchstats.h"

#include <ctime>
#include <fstream>
#include <limits>
#include <string>

namespace {
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
} // namespace

BestTimes MeasureBest(int runs, const std::function<void()> &work)
{
    BestTimes best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The minima are kept apart, so the two figures may come from different runs.
        best.wallSeconds = std::min(best.wallSeconds, elapsed.count());
        best.cpuSeconds = std::min(best.cpuSeconds, ProcessCpuSeconds() - cpuStart);
    }
    return best;
}

double BestSeconds(int runs, const std::function<void()> &work)
{
    return MeasureBest(runs, work).wallSeconds;
}

double PeakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        // Skips the values on this line, so that the next word read is a key again.
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}
