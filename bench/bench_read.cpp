// Reading a contact workbook: our open, and our open with every cell's text
// (VariantToText, row by row as the scan and the conversion read), against
// the floor of the libraries underneath (a memchr pass for delimited text).
// The three run in turn, round after round, so a busy machine weighs on all
// alike; the best of each is kept.
// Usage: bench_read xlsx|xls|ods|csv WORKBOOK [RUNS]
//        bench_read floor xlsx|xls|ods|csv WORKBOOK   (the floor once, for a side-by-side run)
//        bench_read size xlsx|xls|ods|csv WORKBOOK    (bytes the floor reads: unpacked XML, records)
#include "benchfloor.h"
#include "benchstats.h"

#include "sheet/varianttotext.h"
#include "sheet/workbook.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace {
bool KnownFormat(const std::string &format)
{
    return format == "xlsx" || format == "xls" || format == "ods" || format == "csv";
}

long long Floor(const std::string &format, const std::string &path)
{
    if (format == "xlsx")
        return ZipXmlFloor(path, {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
    if (format == "ods")
        return ZipXmlFloor(path, {"content.xml"});
    if (format == "csv")
        return CsvFloor(path);
    return XlsFloor(path);
}

struct Best {
    double wall = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
    void Keep(const BestTimes &times)
    {
        wall = std::min(wall, times.wallSeconds);
        cpu = std::min(cpu, times.cpuSeconds);
    }
};

void Report(const char *what, const Best &ours, const Best &floor, const char *goal)
{
    std::printf("  %-46s %7.3f s wall %7.3f s cpu   %.2fx / %.2fx the floor%s\n", what, ours.wall, ours.cpu,
                ours.wall / floor.wall, ours.cpu / floor.cpu, goal);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && (std::strcmp(argv[1], "floor") == 0 || std::strcmp(argv[1], "size") == 0) &&
        KnownFormat(argv[2])) {
        const long long amount = Floor(argv[2], argv[3]);
        if (std::strcmp(argv[1], "size") == 0)
            std::printf("%lld\n", amount);
        return amount < 0 ? 1 : 0;
    }
    const std::string format = argc >= 3 ? argv[1] : "";
    if (!KnownFormat(format)) {
        std::fprintf(stderr, "usage: %s xlsx|xls|ods|csv WORKBOOK [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

    Best floor;
    Best open;
    Best texts;
    long long cells = 0;
    long long characters = 0;
    for (int run = 0; run < runs; ++run) {
        long long floorAmount = 0;
        floor.Keep(MeasureBest(1, [&] { floorAmount = Floor(format, path); }));
        if (floorAmount < 0) {
            std::fprintf(stderr, "floor reading failed for %s\n", path.c_str());
            return 1;
        }
        bool failed = false;
        open.Keep(MeasureBest(1, [&] { failed = !Workbook::Open(QString::fromStdString(path)); }));
        texts.Keep(MeasureBest(1, [&] {
            const auto opened = Workbook::Open(QString::fromStdString(path));
            if (!opened) {
                std::fprintf(stderr, "%s\n", qPrintable(opened.Error().message));
                failed = true;
                return;
            }
            cells = characters = 0;
            opened.Value()->Sheet().ForEachCell([&](std::uint32_t, std::uint32_t, const CellValue &value) {
                const QString text = VariantToText(value);
                characters += text.size();
                cells += text.isEmpty() ? 0 : 1;
            });
        }));
        if (failed)
            return 1;
    }

    const bool csv = format == "csv";
    std::printf("%s %s (%lld cells, %lld characters; best of %d rounds, each floor, open, open + texts)\n", argv[1],
                path.c_str(), cells, characters, runs);
    std::printf("  floor (%s) %7.3f s wall %7.3f s cpu\n",
                csv ? "bytes read, every comma and line end found with memchr:"
                    : "container + parser, empty handlers:                   ",
                floor.wall, floor.cpu);
    Report("ours: open", open, floor, csv ? " (goal <= 3x)" : "");
    Report("ours: open + every cell's text", texts, floor, "");
    std::printf("  peak memory of this process: %.1f MiB\n", PeakResidentMiB());
    return 0;
}
