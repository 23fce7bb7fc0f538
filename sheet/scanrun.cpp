/*
 * Opens a workbook, scans it through the sink and bundles the result with the layout values it was
 * read by. A failed open returns its error after OnStarted alone.
 */
#include "sheet/scanrun.h"

#include "sheet/preamble.h"

Expected<ScannedWorkbook, SheetError> RunScan(const ScanParams &params, SheetScanSink &sink,
                                              const std::atomic<bool> *stop)
{
    sink.OnStarted();
    auto opened = Workbook::Open(params.path, params.openOptions);
    if (!opened)
        return opened.Error();
    ScannedWorkbook scanned;
    scanned.workbook = std::move(opened).Value();
    sink.OnOpened(scanned.workbook);
    scanned.scan = ScanSheet(*scanned.workbook, params.layout, sink, stop);
    scanned.stopped = stop && stop->load(std::memory_order_relaxed);
    scanned.headerRow = params.layout.headerRow;
    scanned.advanceMode = params.layout.advanceMode;
    scanned.firstRecordRow = FirstRecordRow(params.layout);
    // After a stop the suggestion stays 0, so ReadsPreamble() is false.
    if (!scanned.stopped)
        scanned.suggestedHeaderRow = HeaderRowAfterPreamble(*scanned.workbook);
    return scanned;
}
