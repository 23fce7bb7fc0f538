/*
 * Joins a source of cards to an uploader and waits in a local event loop until the uploader
 * reports its end. The uploader pulls cards through a callback, so each one is composed only when
 * it is asked for, and every result goes on to the sink. A timer polls the stop flag meanwhile,
 * and the outcome is gathered once the loop has ended.
 */
#include "carddav/uploadrun.h"

#include "carddav/workbookcards.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// Often enough to tell the user at once, rarely enough to cost nothing.
constexpr int kStopCheckMs = 100;
} // namespace

UploadOutcome RunUpload(DavSession &session, const UploadParams &params, UploadSink &sink,
                        const std::atomic<bool> *stop)
{
    UploadOutcome outcome;
    outcome.summary = params.summary;
    std::shared_ptr<const Workbook> workbook = params.workbook;
    if (!workbook) {
        auto opened = Workbook::Open(params.workbookPath, params.openOptions);
        if (!opened) {
            outcome.failure = opened.Error().message;
            return outcome;
        }
        workbook = std::move(opened).Value();
    }
    WorkbookCards cards(std::move(workbook), params.firstRecordRow, params.recordCount, params.mappings, params.version,
                        params.phones, params.groups, params.groupsAs,
                        DateReadingAs{params.dateReading, params.columnNames});
    cards.nameUnpairedColumns(params.columnNames);
    cards.readPhotos(params.photoFolder, params.photoUrls);
    CardUploader uploader(
        session, params.addressBook, [&cards]() { return cards.Next(); }, params.settings);
    QObject::connect(&uploader, &CardUploader::CardDone,
                     [&sink](const CardUploadResult &result) { sink.OnCardDone(result); });
    // Once the uploader counts as stopped, later ticks return here, so the sink is not told again.
    const auto stopIfAsked = [&]() {
        if (!stop || !stop->load() || uploader.Stopped())
            return;
        sink.OnStopping();
        uploader.Stop();
    };
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &uploader, stopIfAsked);
    if (stop)
        stopWatch.start(kStopCheckMs);
    QEventLoop loop;
    QObject::connect(&uploader, &CardUploader::Finished, &loop, &QEventLoop::quit);
    // Looked at before the start too, so a flag already set does not wait 100 ms for the first
    // tick.
    stopIfAsked();
    uploader.Start();
    loop.exec();
    outcome.counts = uploader.Counts();
    outcome.blank = cards.Blank();
    // Added to the caller's notes copied at the top, so both sets reach the outcome.
    outcome.summary.merge(cards.Summary());
    outcome.processed = cards.Processed();
    outcome.stopped = uploader.Stopped();
    outcome.unreadExistingCards = uploader.UnreadExistingCards();
    return outcome;
}
