#pragma once

#include <cstdint>
#include <functional>

#include "convert/conversionrun.h"

class ConversionLog;
class ConversionOptionsSource;
class ConversionSink;

// Test seam: runs on the worker once the run has reported record
// afterRecord done (0: once it has reported its start), so that a test can
// hold the run there and act on the page meanwhile.
struct ConvertHold {
    std::uint32_t afterRecord = 0;
    std::function<void()> hold;
};

// The conversion worker: runs the job on the calling thread and reports to
// the sink, at most every few milliseconds for the per-record counts, so the
// page's thread is never flooded. Touches no widget: the options come from
// the page's mirror of its controls, the log and the sink outlive the run.
void ConvertThreadProc(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                       ConversionSink &sink, const ConvertHold &testHold = {});
