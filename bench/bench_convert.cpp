// A whole conversion through the engine, measured side by side with its
// floors: into one file against the engine's read of the same workbook,
// into one file per contact against the larger of that run and creating,
// writing and closing files of the same names and sizes in one folder. The
// wizard's log is written too.
// Usage: bench_convert WORKBOOK [FOLDER]
// The output goes below FOLDER (default: the temporary folder); a folder in
// memory (/dev/shm) shows the engine's own cost, a slow disk only the disk's.
#include "benchstats.h"

#include "convert/conversionlog.h"
#include "convert/conversionrun.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {
constexpr int kRuns = 5;

// Wall-clock and processor time (user and system) of one piece of work. On
// a machine shared with other work the processor time is the steadier one.
struct Cost {
    double wall = 0;
    double cpu = 0;
    // Of the calling thread alone; the rest of cpu is the run's writing
    // thread.
    double callerCpu = 0;
};

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class CostClock {
public:
    CostClock() : m_cpuStart(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)), m_callerStart(CpuSeconds(CLOCK_THREAD_CPUTIME_ID))
    {
        m_wall.start();
    }
    [[nodiscard]] Cost Elapsed() const
    {
        return Cost{double(m_wall.nsecsElapsed()) / 1e9, CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - m_cpuStart,
                    CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - m_callerStart};
    }

private:
    QElapsedTimer m_wall;
    double m_cpuStart;
    double m_callerStart;
};

QString g_outputParent;

QString NewFolderPattern()
{
    return g_outputParent + QStringLiteral("/bench_convert-XXXXXX");
}

struct FileOfRun {
    QByteArray name;
    qint64 size;
};

// The first ten catalogue fields a contact export usually fills.
FieldMappingList TenColumns()
{
    // First Name, Last Name, Company, E-mail, Mobile, Home Street, City, State, Postal Code, Notes.
    const int fields[] = {0, 1, 7, 8, 39, 20, 22, 21, 23, 59};
    FieldMappingList mappings;
    for (int column = 0; column < 10; ++column)
        mappings.append(FieldMapping{column, fields[column]});
    return mappings;
}

// One run into an empty folder; the folder is emptied after.
Cost TimedRun(const ConversionJob &job, bool singleFile, std::vector<FileOfRun> *files = nullptr)
{
    QTemporaryDir out(NewFolderPattern());
    QTemporaryDir desktop(NewFolderPattern());
    ConversionLog log;
    if (!log.OpenInFolder(desktop.path())) {
        std::fprintf(stderr, "cannot open the log\n");
        std::exit(1);
    }
    const LiveConversionOptions options(ConversionOptions{out.path(), singleFile, false, VCardVersion::V21});
    ConversionSink sink;
    const CostClock clock;
    const ConversionOutcome outcome = RunConversion(job, options, &log, sink);
    const Cost cost = clock.Elapsed();
    if (!outcome.AllSaved()) {
        std::fprintf(stderr, "the run did not save every contact: %s\n", qPrintable(outcome.message));
        std::exit(1);
    }
    if (files) {
        files->clear();
        const QFileInfoList entries = QDir(out.path()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
        for (const QFileInfo &entry : entries)
            files->push_back(FileOfRun{QFile::encodeName(entry.fileName()), entry.size()});
    }
    return cost;
}

// Creates, writes and closes files of the given names and sizes.
Cost FloorRun(const std::vector<FileOfRun> &files)
{
    QTemporaryDir out(NewFolderPattern());
    const QByteArray folder = QFile::encodeName(out.path()) + '/';
    const QByteArray bytes(4096, 'x');
    const CostClock clock;
    for (const FileOfRun &file : files) {
        const int fd = ::open((folder + file.name).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(file.size)) != file.size || ::close(fd) != 0) {
            std::fprintf(stderr, "floor: cannot write %s\n", file.name.constData());
            std::exit(1);
        }
    }
    return clock.Elapsed();
}

// The crash-safe way to the same files: each written while it has no name
// and given its name only once whole (O_TMPFILE, write, linkat, close).
Cost CrashSafeFloorRun(const std::vector<FileOfRun> &files)
{
    QTemporaryDir out(NewFolderPattern());
    const int folder = ::open(QFile::encodeName(out.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray bytes(4096, 'x');
    char source[64];
    const CostClock clock;
    for (const FileOfRun &file : files) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
        if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(file.size)) != file.size ||
            ::linkat(AT_FDCWD, source, folder, file.name.constData(), AT_SYMLINK_FOLLOW) != 0 || ::close(fd) != 0) {
            std::fprintf(stderr, "crash-safe floor: cannot write %s\n", file.name.constData());
            std::exit(1);
        }
    }
    const Cost cost = clock.Elapsed();
    ::close(folder);
    return cost;
}

void Report(const char *what, const Cost &cost, const Cost *base = nullptr, const char *target = nullptr)
{
    std::printf("  %-34s %7.3f s wall %7.3f s cpu", what, cost.wall, cost.cpu);
    if (base)
        std::printf("   %.2fx / %.2fx %s", cost.wall / base->wall, cost.cpu / base->cpu, target);
    std::printf("\n");
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s WORKBOOK [FOLDER]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_outputParent = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const QString path = QString::fromLocal8Bit(argv[1]);
    auto opened = Workbook::Open(path);
    if (!opened) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(opened.Error().message));
        return 1;
    }
    const SheetScanResult scan = ScanSheet(*opened.Value(), SheetScanParams{});
    opened.Value().reset();

    ConversionJob job;
    job.excelPath = path;
    job.recordCount = std::uint32_t(scan.recordCount);
    job.mappings = TenColumns();
    std::printf("Conversion of %d records x %lld columns (%s), output below %s\n", scan.recordCount,
                static_cast<long long>(scan.columns.size()), argv[1], qPrintable(g_outputParent));

    // Every round runs each piece once, in turn, so a busy machine weighs on
    // all of them alike; the best of each is kept.
    std::vector<FileOfRun> files;
    (void)TimedRun(job, false, &files);
    Cost read{1e100, 1e100};
    Cost single{1e100, 1e100};
    Cost perContact{1e100, 1e100};
    Cost floor{1e100, 1e100};
    Cost crashSafe{1e100, 1e100};
    const auto keep = [](Cost &best, const Cost &cost) {
        best.wall = std::min(best.wall, cost.wall);
        if (cost.cpu < best.cpu) {
            best.cpu = cost.cpu;
            best.callerCpu = cost.callerCpu;
        }
    };
    for (int round = 0; round < kRuns; ++round) {
        keep(read, [&] {
            const CostClock clock;
            (void)Workbook::Open(path);
            return clock.Elapsed();
        }());
        keep(single, TimedRun(job, true));
        keep(perContact, TimedRun(job, false));
        keep(floor, FloorRun(files));
        keep(crashSafe, CrashSafeFloorRun(files));
    }
    qint64 bytes = 0;
    for (const FileOfRun &file : files)
        bytes += file.size;
    std::printf("  (best of %d rounds, each: read, one file, one file each, floor, crash-safe floor)\n", kRuns);
    Report("engine read of the workbook", read);
    Report("conversion into one file", single, &read, "the read (target <= 2x)");
    std::printf("  floor: %zu files of %lld bytes in all\n", files.size(), static_cast<long long>(bytes));
    Report("floor: create, write, close", floor);
    Report("crash-safe floor: O_TMPFILE, linkat", crashSafe);
    const Cost larger{std::max(single.wall, floor.wall), std::max(single.cpu, floor.cpu)};
    Report("conversion, one file each", perContact, &larger, "the larger of one file and the floor (target <= 1.2x)");
    Report("", perContact, &floor, "the floor");
    Report("", perContact, &single, "the run into one file");
    Report("", perContact, &crashSafe, "the crash-safe floor (target <= 1.2x)");
    std::printf("TABLE\tone file per contact\t%.2fx\t<= 1.2x\tthe crash-safe floor (%zu files, %lld B mean)\n",
                perContact.wall / crashSafe.wall, files.size(),
                static_cast<long long>(files.empty() ? 0 : bytes / qint64(files.size())));
    // What two free cores would show: the busier of the two threads.
    const double writing = perContact.cpu - perContact.callerCpu;
    std::printf("  per-contact threads: reading/composing %.3f s cpu, writing %.3f s cpu; the busier against the "
                "larger of one file and the floor: %.2fx cpu\n",
                perContact.callerCpu, writing, std::max(perContact.callerCpu, writing) / larger.cpu);
    std::printf("  peak memory: %.0f MiB\n", PeakResidentMiB());
    return 0;
}
