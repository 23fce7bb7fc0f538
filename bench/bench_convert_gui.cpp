// A whole conversion through the export page, as Convert runs it: the longest
// stall of the page's event loop while the worker converts, how often the
// progress bar moved, the run's time and the peak memory of the process.
// Usage: bench_convert_gui WORKBOOK [--per-contact]   (QT_QPA_PLATFORM=offscreen)
#include "benchstats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"

namespace {
// Runs until the next message the page shows, or ten minutes.
void WaitForMessage(ScriptedPrompts &prompts)
{
    // Only a message that arrives from the event loop after this call ends the wait; one shown
    // earlier does not count.
    const qsizetype before = prompts.Messages().size();
    QEventLoop untilMessage;
    prompts.onMessage = [&](const Prompts::Message &) { untilMessage.quit(); };
    // A timeout ends the wait without a sign, so callers compare the last message's text
    // afterwards.
    QTimer::singleShot(600000, &untilMessage, &QEventLoop::quit);
    if (prompts.Messages().size() == before)
        untilMessage.exec();
    // The handler refers to the local event loop and must be gone before that loop is.
    prompts.onMessage = nullptr;
}

bool Map(MappingPage *page, const QString &column, const QString &field)
{
    auto *columns = page->findChild<QComboBox *>(QStringLiteral("columns"));
    auto *fields = page->findChild<QComboBox *>(QStringLiteral("fields"));
    columns->setCurrentIndex(columns->findText(column));
    fields->setCurrentIndex(fields->findText(field));
    if (columns->currentIndex() < 0 || fields->currentIndex() < 0)
        return false;
    page->OnAdd();
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WORKBOOK [--per-contact]\n", argv[0]);
        return 2;
    }
    const bool perContact = argc > 2 && QByteArray(argv[2]) == "--per-contact";
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir output;
    QTemporaryDir logs;
    ExportPage::SetLogFolderForTesting(logs.path());

    ScriptedPrompts prompts;
    WizardController wizard;
    SourcePage &source = *wizard.Source();
    source.show();
    prompts.ChooseNextFile(path);
    source.OnBrowse();
    source.OnProcessFile();
    WaitForMessage(prompts);
    if (prompts.MessageTexts().constLast() !=
        QLatin1String("Scanning for selected excel file completed successfully.")) {
        std::fprintf(stderr, "the scan failed: %s\n", qPrintable(prompts.MessageTexts().join(' ')));
        return 1;
    }
    source.OnNext();
    MappingPage *mapping = wizard.Mapping();
    const std::pair<const char *, const char *> pairs[] = {
        {"First Name", "FirstName"},         {"Last Name", "Last Name"},        {"Company", "Company"},
        {"E-mail Address", "Email Address"}, {"Mobile Phone", "Mobile Number"}, {"City", "Home City"},
    };
    int mapped = 0;
    for (const auto &[column, field] : pairs)
        mapped += Map(mapping, QString::fromUtf8(column), QString::fromUtf8(field)) ? 1 : 0;
    mapping->OnNext();
    ExportPage *page = wizard.Export();
    prompts.ChooseNextFolder(output.path());
    page->OnBrowseFolder();
    if (!perContact)
        page->findChild<QCheckBox *>(QStringLiteral("singleFile"))->click();
    auto *progress = page->findChild<QProgressBar *>(QStringLiteral("progress"));

    QElapsedTimer sinceTick;
    double longestGapMs = 0;
    int progressMoves = 0;
    int lastValue = -1;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        if (progress->isVisible() && progress->value() != lastValue) {
            lastValue = progress->value();
            ++progressMoves;
        }
    });
    const double peakBefore = PeakResidentMiB();
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    page->findChild<QPushButton *>(QStringLiteral("convert"))->click();
    WaitForMessage(prompts);
    const double seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();
    // The first line is the run's; the counts and the folder follow it.
    if (!prompts.MessageTexts().constLast().startsWith(
            QLatin1String("Conversion process completed for the selected excel file.\n"))) {
        std::fprintf(stderr, "the conversion failed: %s\n", qPrintable(prompts.MessageTexts().constLast()));
        return 1;
    }

    std::printf("convert %s through the export page (%d records, %d pairs, %s)\n", qPrintable(path),
                wizard.State().m_nRecordCount, mapped, perContact ? "a file per contact" : "one file");
    std::printf("  run, Convert to completion message:     %.3f s\n", seconds);
    std::printf("  longest event-loop stall while running: %.1f ms\n", std::max(0.0, longestGapMs - ticker.interval()));
    std::printf("  progress bar moves seen:                %d (last %d of %d)\n", progressMoves, lastValue,
                progress->maximum());
    std::printf("  peak resident memory (VmHWM):           %.1f MiB (%.1f MiB before Convert)\n", PeakResidentMiB(),
                peakBefore);
    std::printf("  counters:                               %s\n",
                qPrintable(page->findChild<QLineEdit *>(QStringLiteral("processedCount"))->text()));
    ExportPage::SetLogFolderForTesting({});
    return 0;
}
