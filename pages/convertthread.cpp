#include "pages/convertthread.h"

#include "convert/throttledsink.h"

namespace {
// Often enough for a smooth bar, rarely enough to cost the run nothing.
constexpr qint64 kReportIntervalMs = 40;
} // namespace

void ConvertThreadProc(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                       ConversionSink &sink)
{
    ThrottledConversionSink throttled(sink, kReportIntervalMs);
    RunConversion(job, options, log, throttled);
}
