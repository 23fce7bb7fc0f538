// Reading a contact workbook: our open + every cell + VariantToText, against
// the floor of the libraries underneath. Run once per file so that the peak
// memory belongs to that file alone.
// Usage: bench_read xlsx|xls|ods|csv WORKBOOK [RUNS]
#include "benchfloor.h"
#include "benchstats.h"

#include "sheet/varianttotext.h"
#include "sheet/workbook.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const std::string format = argc >= 3 ? argv[1] : "";
    if (format != "xlsx" && format != "xls" && format != "ods" && format != "csv") {
        std::fprintf(stderr, "usage: %s xlsx|xls|ods|csv WORKBOOK [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[2];
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

    long long floorAmount = 0;
    const BestTimes floor = MeasureBest(runs, [&] {
        if (format == "xlsx")
            floorAmount = ZipXmlFloor(path, {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
        else if (format == "ods")
            floorAmount = ZipXmlFloor(path, {"content.xml"});
        else if (format == "csv")
            floorAmount = CsvFloor(path);
        else
            floorAmount = XlsFloor(path);
    });
    if (floorAmount < 0) {
        std::fprintf(stderr, "floor reading failed for %s\n", path.c_str());
        return 1;
    }
    const double floorPeak = PeakResidentMiB();

    long long cells = 0;
    long long characters = 0;
    bool failed = false;
    const BestTimes ours = MeasureBest(runs, [&] {
        const auto opened = Workbook::Open(QString::fromStdString(path));
        if (!opened) {
            std::fprintf(stderr, "%s\n", qPrintable(opened.Error().message));
            failed = true;
            return;
        }
        const CellStore &sheet = opened.Value()->FirstSheet();
        const std::uint32_t lastRow = sheet.LastRow();
        const std::uint32_t lastColumn = sheet.LastColumn();
        cells = characters = 0;
        for (std::uint32_t row = 1; row <= lastRow; ++row) {
            for (std::uint32_t col = 1; col <= lastColumn; ++col) {
                const QString text = VariantToText(sheet.Cell(row, col));
                characters += text.size();
                cells += text.isEmpty() ? 0 : 1;
            }
        }
    });
    if (failed)
        return 1;

    std::printf("%s %s\n", argv[1], path.c_str());
    std::printf("  floor (%s): %.3f s\n",
                format == "csv" ? "bytes read, every comma and line end found with memchr"
                                : "container + parser, empty handlers",
                floor.wallSeconds);
    std::printf("  ours (open + every cell + VariantToText):   %.3f s  (%lld cells, %lld characters)\n",
                ours.wallSeconds, cells, characters);
    std::printf("  ratio ours/floor: %.2f\n", ours.wallSeconds / floor.wallSeconds);
    std::printf("  processor time: floor %.3f s, ours %.3f s, ratio %.2f\n", floor.cpuSeconds, ours.cpuSeconds,
                ours.cpuSeconds / floor.cpuSeconds);
    std::printf("  peak memory: %.1f MiB (after floor: %.1f MiB)\n", PeakResidentMiB(), floorPeak);
    return 0;
}
