#include "pages/scanthread.h"

#include <QElapsedTimer>

#include "sheet/preamble.h"
#include "sheet/workbook.h"

namespace {
// The count box and the preview are refreshed at most this often while a
// scan runs, so the page's thread never queues more than it can draw.
constexpr qint64 kRefreshMs = 40;
// The clock is read only every so many rows.
constexpr int kRowsPerClockCheck = 64;

// The preview reads its cells from the workbook when it shows them, so the
// scan only counts the rows it hands over.
class BatchingSink final : public SheetScanSink {
public:
    BatchingSink(ScanReporter *reporter, std::shared_ptr<const Workbook> workbook, std::uint32_t firstRecordRow)
        : m_reporter(reporter), m_workbook(std::move(workbook)), m_nextSheetRow(firstRecordRow)
    {
        m_clock.start();
    }

    void OnColumns(const QStringList &names) override
    {
        m_columnCount = int(names.size());
        m_batch = NewBatch();
        emit m_reporter->columnsFound(names);
    }

    void OnRow(const ScannedRow &) override
    {
        m_batch.AppendSheetRow();
        ++m_nextSheetRow;
    }

    [[nodiscard]] bool WantsCellTexts() const override { return false; }

    void OnRowsRead(std::int32_t rowsRead) override
    {
        m_rowsRead = rowsRead;
        if (++m_sinceClockCheck < kRowsPerClockCheck)
            return;
        m_sinceClockCheck = 0;
        if (m_clock.elapsed() >= kRefreshMs)
            Flush();
    }

    void Flush()
    {
        m_clock.restart();
        if (m_batch.IsEmpty() && m_rowsRead == m_reportedRowsRead)
            return;
        emit m_reporter->rowsRead(m_batch, m_rowsRead);
        m_reportedRowsRead = m_rowsRead;
        m_batch = NewBatch();
    }

private:
    [[nodiscard]] PreviewBatch NewBatch() const { return PreviewBatch(m_columnCount, m_workbook, m_nextSheetRow); }

    ScanReporter *m_reporter;
    std::shared_ptr<const Workbook> m_workbook;
    std::uint32_t m_nextSheetRow;
    PreviewBatch m_batch;
    QElapsedTimer m_clock;
    int m_columnCount = 0;
    int m_sinceClockCheck = 0;
    std::int32_t m_rowsRead = 0;
    std::int32_t m_reportedRowsRead = 0;
};
} // namespace

int ScanThreadProc(ScanReporter *reporter, const ScanJob &job)
{
    emit reporter->scanStarted();
    if (job.holdAtStart)
        job.holdAtStart();

    auto opened = Workbook::Open(job.path);
    if (!opened) {
        emit reporter->scanFailed(opened.Error().message);
        return 1;
    }
    std::shared_ptr<const Workbook> workbook = std::move(opened).Value();
    BatchingSink sink(reporter, workbook, FirstRecordRow(job.params));
    const SheetScanResult result = ScanSheet(*workbook, job.params, sink);
    sink.Flush();
    const std::uint32_t suggestedHeaderRow = HeaderRowAfterPreamble(*workbook);
    workbook.reset();
    emit reporter->scanFinished(result.recordCount, int(suggestedHeaderRow));
    return 1;
}
