// Advance Mode with the widest column count over a long sheet of a few used
// columns, against the same sheet scanned with just its used columns, both
// through the source page; peak memory of the whole run.
// Usage: bench_scan_wide WORKBOOK USED_COLUMNS [RUNS]   (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

#include "benchstats.h"
#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagescan.h"
#include "sheet/sheetscan.h"

namespace {
PageScan ScanWithColumnCount(SourcePage &page, ScriptedPrompts &prompts, std::uint32_t columns)
{
    page.findChild<QLineEdit *>(QStringLiteral("columnCount"))->setText(QString::number(columns));
    return ScanThroughPage(page, prompts);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORKBOOK USED_COLUMNS [RUNS]\n", argv[0]);
        return 2;
    }
    const auto used = std::uint32_t(std::max(1, std::atoi(argv[2])));
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QApplication app(argc, argv);

    ScriptedPrompts prompts;
    WizardController wizard;
    SourcePage &page = *wizard.Source();
    page.show();
    QCoreApplication::processEvents();
    prompts.ChooseNextFile(QString::fromLocal8Bit(argv[1]));
    page.OnBrowse();
    page.findChild<QRadioButton *>(QStringLiteral("advanceMode"))->click();
    page.findChild<QCheckBox *>(QStringLiteral("firstRowNames"))->click();

    // Interleaved, so that both see the same load on a shared machine.
    PageScan narrow;
    PageScan wide;
    for (int i = 0; i < runs; ++i) {
        const PageScan n = ScanWithColumnCount(page, prompts, used);
        const PageScan w = ScanWithColumnCount(page, prompts, kMaxScanColumns);
        if (!n.succeeded || !w.succeeded || n.rows != w.rows) {
            std::fprintf(stderr, "a scan failed: %s\n", qPrintable(prompts.MessageTexts().constLast()));
            return 1;
        }
        if (i == 0 || n.seconds < narrow.seconds)
            narrow = n;
        if (i == 0 || w.seconds < wide.seconds)
            wide = w;
        wide.longestStallMs = std::max(wide.longestStallMs, w.longestStallMs);
    }

    std::printf("advance mode over %s (%d preview rows)\n", argv[1], wide.rows);
    std::printf("  %5u columns:                          %.3f s\n", used, narrow.seconds);
    std::printf("  %5u columns:                          %.3f s  (%.2fx)\n", kMaxScanColumns, wide.seconds,
                wide.seconds / narrow.seconds);
    std::printf("  longest event-loop stall, widest count: %.1f ms\n", wide.longestStallMs);
    std::printf("  peak resident memory (VmHWM):           %.1f MiB\n", PeakResidentMiB());
    return 0;
}
