// Scanning a workbook through the source page (worker, preview model, page
// updates) against the engine's scan of the same file, in one run; the
// longest stall of the page's event loop while the page scans; peak memory.
// Usage: bench_scan_gui WORKBOOK [RUNS]   (QT_QPA_PLATFORM=offscreen)
#include "benchstats.h"
#include "pagescan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

namespace {
class NullSink final : public SheetScanSink {
public:
    void OnColumns(const QStringList &) override {}
    void OnRow(const ScannedRow &cells) override { m_cells += cells.size(); }
    void OnRowsRead(std::int32_t) override {}
    qint64 m_cells = 0;
};

// A million rows of ten columns handed to a shown preview in batches, as the
// worker hands them over: the longest time the page's thread spends on one.
double LongestMillionRowStepMs()
{
    constexpr int kRows = 1000000;
    constexpr int kColumns = 10;
    constexpr int kBatchRows = 20000;
    QStringList names;
    for (int c = 1; c <= kColumns; ++c)
        names.append(QStringLiteral("col %1").arg(c));
    PreviewModel model;
    model.SetColumns(names);
    QTableView view;
    view.resize(740, 200);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();

    double longest = 0;
    QStringList cells;
    for (int first = 0; first < kRows; first += kBatchRows) {
        PreviewBatch batch(kColumns);
        for (int r = first; r < first + kBatchRows; ++r) {
            cells.clear();
            for (int c = 0; c < kColumns; ++c)
                cells.append(QString::number(r * kColumns + c));
            batch.AppendRow(cells);
        }
        QElapsedTimer step;
        step.start();
        model.AppendRows(batch);
        view.scrollToBottom();
        QCoreApplication::processEvents();
        longest = std::max(longest, step.nsecsElapsed() / 1e6);
    }
    return model.rowCount() == kRows ? longest : -1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKBOOK [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);

    int recordCount = 0;
    bool failed = false;
    const auto engineScan = [&] {
        auto opened = Workbook::Open(path);
        if (!opened) {
            std::fprintf(stderr, "%s\n", qPrintable(opened.Error().message));
            failed = true;
            return;
        }
        NullSink sink;
        recordCount = ScanSheet(*opened.Value(), SheetScanParams{}, sink).recordCount;
    };
    engineScan(); // warms the file cache
    if (failed)
        return 1;

    ScriptedPrompts prompts;
    WizardController wizard;
    SourcePage &page = *wizard.Source();
    page.show();
    QCoreApplication::processEvents();
    prompts.ChooseNextFile(path);
    page.OnBrowse();

    // Interleaved, so that both see the same load on a shared machine.
    PageScan best;
    double longestStallMs = 0;
    double engineSeconds = 0;
    double pagePeak = 0;
    for (int i = 0; i < runs; ++i) {
        const double engine = BestSeconds(1, engineScan);
        engineSeconds = i == 0 ? engine : std::min(engineSeconds, engine);
        const PageScan scan = ScanThroughPage(page, prompts);
        if (!scan.succeeded) {
            std::fprintf(stderr, "the page's scan failed: %s\n", qPrintable(prompts.MessageTexts().constLast()));
            return 1;
        }
        longestStallMs = std::max(longestStallMs, scan.longestStallMs);
        if (i == 0 || scan.seconds < best.seconds)
            best = scan;
        // After the first page scan only: later ones overlap a preview kept
        // from before with the engine's workbook.
        if (i == 0)
            pagePeak = PeakResidentMiB();
    }

    std::printf("scan %s (%d records, %d preview rows)\n", qPrintable(path), recordCount, best.rows);
    std::printf("  engine scan (open + columns + records): %.3f s\n", engineSeconds);
    std::printf("  through the source page:                %.3f s  (%.2fx)\n", best.seconds,
                best.seconds / engineSeconds);
    std::printf("  longest event-loop stall while scanning: %.1f ms\n", longestStallMs);
    std::printf("  peak resident memory (VmHWM):            %.1f MiB\n", pagePeak);
    std::printf("  a million preview rows, longest batch on the page's thread: %.1f ms\n", LongestMillionRowStepMs());
    return 0;
}
