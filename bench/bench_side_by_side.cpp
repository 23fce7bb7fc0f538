// Runs two commands alternately, each as a process of its own, and prints
// their best wall-clock and processor times, their peak memory and the
// ratios of the first to the second. Alternating runs share whatever else
// the machine is doing between both sides. With one command, its figures
// alone.
// Usage: bench_side_by_side RUNS GOAL [--memory-goal BYTES] -- LABEL COMMAND... [-- LABEL COMMAND...]
// GOAL is printed beside the ratios ("<= 1.5x", "<= 0.33x", ...). With
// --memory-goal the first command's peak is held against 2 x BYTES + 50 MiB.
// Standard output of the commands is discarded.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Side {
    std::string label;
    std::vector<char *> argv;
    double bestWall = 1e100;
    double bestCpu = 1e100;
    long peakKiB = 0;
};

double Seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// One run of the command; false when it could not run or failed.
bool RunOnce(Side &side)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, STDOUT_FILENO);
        ::execvp(side.argv[0], side.argv.data());
        std::perror(side.argv[0]);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return false;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: exit status %d\n", side.label.c_str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return false;
    }
    side.bestWall = std::min(side.bestWall, wall.count());
    side.bestCpu = std::min(side.bestCpu, Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    side.peakKiB = std::max(side.peakKiB, usage.ru_maxrss);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s RUNS GOAL [--memory-goal BYTES] -- LABEL COMMAND... [-- LABEL COMMAND...]\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char *goal = argv[2];
    int next = 3;
    double memoryGoalBytes = -1;
    if (std::strcmp(argv[next], "--memory-goal") == 0 && next + 1 < argc) {
        memoryGoalBytes = std::atof(argv[next + 1]);
        next += 2;
    }
    std::vector<Side> sides;
    for (int i = next; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "a side needs a label and a command\n");
                return 2;
            }
            sides.push_back(Side{argv[++i], {}});
            continue;
        }
        if (sides.empty()) {
            std::fprintf(stderr, "the commands begin with --\n");
            return 2;
        }
        sides.back().argv.push_back(argv[i]);
    }
    if (sides.empty() || sides.size() > 2 ||
        std::any_of(sides.begin(), sides.end(), [](const Side &side) { return side.argv.empty(); })) {
        std::fprintf(stderr, "one or two sides, each a label and a command\n");
        return 2;
    }
    for (Side &side : sides)
        side.argv.push_back(nullptr);
    for (int run = 0; run < runs; ++run) {
        for (Side &side : sides) {
            if (!RunOnce(side))
                return 1;
        }
    }
    for (const Side &side : sides)
        std::printf("  %-44s %7.3f s wall %7.3f s cpu %8.1f MiB peak\n", side.label.c_str(), side.bestWall,
                    side.bestCpu, double(side.peakKiB) / 1024.0);
    if (sides.size() == 2)
        std::printf("  ratio first/second: %.2fx wall, %.2fx cpu (goal %s); best of %d alternating runs each\n",
                    sides[0].bestWall / sides[1].bestWall, sides[0].bestCpu / sides[1].bestCpu, goal, runs);
    if (memoryGoalBytes >= 0) {
        const double limit = 2.0 * memoryGoalBytes / 1048576.0 + 50.0;
        const double peak = double(sides[0].peakKiB) / 1024.0;
        std::printf("  peak memory %.1f MiB against 2 x %.1f MiB + 50 MiB = %.1f MiB: %.2f of the goal, %s\n", peak,
                    memoryGoalBytes / 1048576.0, limit, peak / limit, peak <= limit ? "met" : "NOT met");
    }
    return 0;
}
