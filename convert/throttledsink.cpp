/*
 * Holds back per-record counts and passes on only the newest once the interval is over. No timer
 * runs: held counts wait for the next record or the end of the run.
 */
#include "convert/throttledsink.h"

ThrottledConversionSink::ThrottledConversionSink(ConversionSink &target, qint64 intervalMs)
    : m_target(target), m_intervalMs(intervalMs)
{
}

void ThrottledConversionSink::OnStarted()
{
    m_clock.start();
    m_target.OnStarted();
}

void ThrottledConversionSink::OnRecordsFound(std::uint32_t recordCount)
{
    m_target.OnRecordsFound(recordCount);
}

void ThrottledConversionSink::OnRecordDone(const ConversionCounts &counts)
{
    m_pending = counts;
    m_reportPending = true;
    // With an interval of 100 ms, counts arriving at 30 and 60 ms are held, and those at 110 ms go
    // out and restart the clock. The last record's counts never wait.
    if (counts.processed == counts.recordCount || !m_clock.isValid() || m_clock.elapsed() >= m_intervalMs)
        Flush();
}

void ThrottledConversionSink::OnContactNotSaved(std::uint32_t record, const QString &reason)
{
    m_target.OnContactNotSaved(record, reason);
}

void ThrottledConversionSink::OnFinished(const ConversionOutcome &outcome)
{
    // The held counts must reach the target before it hears that the run is over.
    Flush();
    m_target.OnFinished(outcome);
}

void ThrottledConversionSink::Flush()
{
    if (!m_reportPending)
        return;
    m_reportPending = false;
    m_clock.start();
    m_target.OnRecordDone(m_pending);
}
