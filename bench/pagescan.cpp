/*
 * Presses the page's processFile button and times it until a new message arrives, while a 5 ms
 * ticker on the same thread records the longest gap between two turns of the event loop.
 */
#include "pagescan.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include "pages/previewmodel.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"

PageScan ScanThroughPage(SourcePage &page, ScriptedPrompts &prompts)
{
    const qsizetype before = prompts.Messages().size();
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    QEventLoop untilMessage;
    prompts.onMessage = [&](const Prompts::Message &) { untilMessage.quit(); };
    QTimer::singleShot(600000, &untilMessage, &QEventLoop::quit);
    page.findChild<QPushButton *>(QStringLiteral("processFile"))->click();
    // A message shown during the click has already called quit(), which does nothing before
    // exec(); waiting then would last until the ten-minute timer.
    if (prompts.Messages().size() == before)
        untilMessage.exec();
    // The hook refers to the local event loop, so it must be gone before this function returns.
    prompts.onMessage = nullptr;
    PageScan scan;
    scan.seconds = clock.nsecsElapsed() / 1e9;
    ticker.stop();
    // The tick interval itself is not a stall.
    scan.longestStallMs = std::max(0.0, longestGap - ticker.interval());
    scan.rows = page.Preview().rowCount();
    scan.succeeded = prompts.Messages().constLast().text ==
                     QLatin1String("Scanning for selected excel file completed successfully.");
    return scan;
}
