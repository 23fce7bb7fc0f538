#pragma once

#include "convert/conversionrun.h"

class ConversionLog;
class ConversionOptionsSource;
class ConversionSink;

// The conversion worker: runs the job on the calling thread and reports to
// the sink, at most every few milliseconds for the per-record counts, so the
// page's thread is never flooded. Touches no widget: the options come from
// the page's mirror of its controls, the log and the sink outlive the run.
void ConvertThreadProc(const ConversionJob &job, const ConversionOptionsSource &options, ConversionLog *log,
                       ConversionSink &sink);
