#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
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
};

// The source page's sink of a scan: hands the rows on in batches, at most
// every few milliseconds, so the page's thread never queues more than it can
// draw. The preview reads its cells from the workbook when it shows them, so
// only the rows are counted here. Touches no widget.
class PreviewScanSink final : public SheetScanSink {
public:
    // holdAtStart: runs right after the start is reported, before the
    // workbook is opened; lets a test hold a scan running.
    PreviewScanSink(ScanReporter *reporter, std::uint32_t firstRecordRow, std::function<void()> holdAtStart);

    void OnStarted() override;
    void OnOpened(std::shared_ptr<const Workbook> workbook) override;
    void OnColumns(const QStringList &names) override;
    void OnRow(const ScannedRow &) override;
    [[nodiscard]] bool WantsCellTexts() const override { return false; }
    void OnRowsRead(std::int32_t rowsRead) override;
    // The rows not handed on yet; the scan's last report.
    void flush();

private:
    [[nodiscard]] PreviewBatch NewBatch() const { return PreviewBatch(m_columnCount, m_workbook, m_nextSheetRow); }

    ScanReporter *m_reporter;
    std::function<void()> m_holdAtStart;
    std::shared_ptr<const Workbook> m_workbook;
    std::uint32_t m_nextSheetRow;
    PreviewBatch m_batch;
    QElapsedTimer m_clock;
    int m_columnCount = 0;
    int m_sinceClockCheck = 0;
    std::int32_t m_rowsRead = 0;
    std::int32_t m_reportedRowsRead = 0;
};
