/*
 * Runs one conversion on the caller's thread and thins out its reports on their way to the page.
 * They pass from RunConversion through the throttle to the given sink, and a hold given by a test
 * puts a HoldingSink in front of the throttle.
 */
#include "pages/convertthread.h"

#include "convert/throttledsink.h"

namespace {
// Often enough for a smooth bar, rarely enough to cost the run nothing.
constexpr qint64 kReportIntervalMs = 40;

// Passes every report on, then holds where the test asked.
class HoldingSink final : public ConversionSink {
public:
    HoldingSink(ConversionSink &target, const ConvertHold &hold) : m_target(target), m_hold(hold) {}

    void OnStarted() override
    {
        m_target.OnStarted();
        if (m_hold.afterRecord == 0)
            m_hold.hold();
    }
    void OnRecordsFound(std::uint32_t recordCount) override { m_target.OnRecordsFound(recordCount); }
    void OnRecordDone(const ConversionCounts &counts) override
    {
        m_target.OnRecordDone(counts);
        // An exact match: with afterRecord 3 the run stops once processed is 3 and goes on freely
        // after that.
        if (counts.processed == m_hold.afterRecord)
            m_hold.hold();
    }
    void OnContactNotSaved(std::uint32_t record, const QString &reason) override
    {
        m_target.OnContactNotSaved(record, reason);
    }
    void OnFinished(const ConversionOutcome &outcome) override { m_target.OnFinished(outcome); }

private:
    ConversionSink &m_target;
    const ConvertHold &m_hold;
};
} // namespace

void ConvertThreadProc(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                       ConversionSink &sink, const ConvertHold &testHold)
{
    ThrottledConversionSink throttled(sink, kReportIntervalMs);
    if (!testHold.hold) {
        RunConversion(job, options, log, throttled);
        return;
    }
    // Placed before the throttle, so it sees the awaited count even if the throttle does not pass
    // that report on.
    HoldingSink holding(throttled, testHold);
    RunConversion(job, options, log, holding);
}
