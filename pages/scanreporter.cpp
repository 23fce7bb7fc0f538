/*
 * Gathers scanned rows into a batch and emits it through the reporter when enough rows and time
 * have passed. The workbook must arrive before the columns, since each new batch is built from
 * both. Rows still held when the scan ends go out only through a last flush().
 */
#include "pages/scanreporter.h"

namespace {
// The count box and the preview are refreshed at most this often while a
// scan runs.
constexpr qint64 kRefreshMs = 40;
// The clock is read only every so many rows.
constexpr int kRowsPerClockCheck = 64;
} // namespace

PreviewScanSink::PreviewScanSink(ScanReporter *reporter, std::uint32_t firstRecordRow,
                                 std::function<void()> holdAtStart)
    : m_reporter(reporter), m_holdAtStart(std::move(holdAtStart)), m_nextSheetRow(firstRecordRow)
{
}

void PreviewScanSink::OnStarted()
{
    emit m_reporter->scanStarted();
    if (m_holdAtStart)
        m_holdAtStart();
}

void PreviewScanSink::OnOpened(std::shared_ptr<const Workbook> workbook)
{
    m_workbook = std::move(workbook);
    m_clock.start();
}

void PreviewScanSink::OnColumns(const QStringList &names)
{
    m_columnCount = int(names.size());
    // Built anew here because the column count and the workbook are known only now.
    m_batch = NewBatch();
    emit m_reporter->columnsFound(names);
}

void PreviewScanSink::OnRow(const ScannedRow &)
{
    m_batch.AppendSheetRow();
    // Keeps the start of the next batch right: from row 2, three rows move it to 5.
    ++m_nextSheetRow;
}

void PreviewScanSink::OnRowsRead(std::int32_t rowsRead)
{
    m_rowsRead = rowsRead;
    // The first 63 calls return here and the 64th looks at the clock.
    if (++m_sinceClockCheck < kRowsPerClockCheck)
        return;
    m_sinceClockCheck = 0;
    if (m_clock.elapsed() >= kRefreshMs)
        flush();
}

void PreviewScanSink::flush()
{
    m_clock.restart();
    // An empty batch is still reported when the count of rows read has moved on.
    if (m_batch.IsEmpty() && m_rowsRead == m_reportedRowsRead)
        return;
    emit m_reporter->rowsRead(m_batch, m_rowsRead);
    m_reportedRowsRead = m_rowsRead;
    m_batch = NewBatch();
}
