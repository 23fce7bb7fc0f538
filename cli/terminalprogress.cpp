/*
 * Draws a one-line progress bar on standard error and erases it before a message is printed. Draw
 * sets m_drawn and Clear resets it, so the line is erased only while a bar stands on it.
 * OnRecordsFound has to come first, because it starts the clock that the redraw limit and the rate
 * read.
 */
#include "cli/terminalprogress.h"

#include "cli/commandline.h"

namespace {
constexpr int kBarWidth = 30;
constexpr qint64 kRedrawMs = 100;
} // namespace

void TerminalProgress::OnRecordsFound(std::uint32_t recordCount)
{
    m_clock.start();
    m_last.recordCount = recordCount;
    if (m_showBar)
        Draw(m_last);
}

void TerminalProgress::OnRecordDone(const ConversionCounts &counts)
{
    m_last = counts;
    if (m_showBar && m_clock.elapsed() - m_lastDrawMs >= kRedrawMs)
        Draw(counts);
}

void TerminalProgress::OnContactNotSaved(std::uint32_t record, const QString &reason)
{
    Report(QStringLiteral("contact %1 could not be saved: %2").arg(record).arg(reason));
}

void TerminalProgress::Report(const QString &message)
{
    Clear();
    ReportError(message);
}

void TerminalProgress::OnFinished(const ConversionOutcome &)
{
    Clear();
}

void TerminalProgress::Draw(const ConversionCounts &counts)
{
    m_lastDrawMs = m_clock.elapsed();
    // A run of no records counts as complete, which avoids a division by zero; 50 of 200 gives
    // 0.25, so 7 of the 30 places are filled.
    const double done = counts.recordCount ? double(counts.processed) / counts.recordCount : 1.0;
    const int filled = int(done * kBarWidth);
    const double seconds = double(m_lastDrawMs) / 1000.0;
    const QString rate =
        seconds > 0 ? QStringLiteral("%1 records/s").arg(qint64(counts.processed / seconds)) : QString();
    WriteText(stderr, QStringLiteral("\r[%1%2] %3/%4 %5\x1b[K")
                          .arg(QString(filled, u'#'), QString(kBarWidth - filled, u'.'))
                          .arg(counts.processed)
                          .arg(counts.recordCount)
                          .arg(rate));
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalProgress::Clear()
{
    // With the bar switched off nothing is ever drawn, so no escape codes reach a redirected
    // standard error.
    if (!m_drawn)
        return;
    WriteText(stderr, QStringLiteral("\r\x1b[K"));
    m_drawn = false;
    m_lastDrawMs = -1; // draw again at the next record
}
