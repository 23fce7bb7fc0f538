#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "pages/previewbatch.h"
#include "sheet/sheetscan.h"

// Carries a scan's findings from the worker to the source page. It lives on
// the page's thread and the worker emits its signals, so every one of them
// reaches the page queued, on the page's thread.
class ScanReporter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void scanStarted();
    void columnsFound(const QStringList &names);
    // rowsReadSoFar counts the closing blank rows too while the scan runs.
    void rowsRead(const PreviewBatch &rows, int rowsReadSoFar);
    // suggestedHeaderRow: where the column names seem to be after a
    // preamble, or 0.
    void scanFinished(int recordCount, int suggestedHeaderRow);
    void scanFailed(const QString &reason);
};

struct ScanJob {
    QString path;
    SheetScanParams params;
    // Runs on the worker right after the scan has reported its start, before
    // the workbook is opened; lets a test hold a scan running.
    std::function<void()> holdAtStart;
};

// The scan worker. It reads the workbook and reports through the reporter
// only: it touches no widget and no wizard state. Returns 1.
int ScanThreadProc(ScanReporter *reporter, const ScanJob &job);
