#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetscan.h"
#include "sheet/workbook.h"

#include <atomic>
#include <memory>

// What a scan reads, fixed when it starts.
struct ScanParams {
    QString path;
    WorkbookOpenOptions openOptions;
    SheetScanParams layout;
};

// A workbook opened and scanned: what the mapping, the conversion and the
// upload go on with, without reading the file again.
struct ScannedWorkbook {
    std::shared_ptr<const Workbook> workbook;
    SheetScanResult scan;
    std::uint32_t headerRow = 1;
    std::uint32_t firstRecordRow = 2;
    // Row of the column names found below a preamble, or 0.
    std::uint32_t suggestedHeaderRow = 0;
    // Read in Advance Mode: the user gave the number of columns.
    bool advanceMode = false;
    // The sheet the contacts seem to be on instead, for a caller that looked
    // at the other sheets (SuggestedSheet); empty otherwise.
    QString suggestedSheet;
    // Asked to stop before the records were all counted.
    bool stopped = false;

    // The names the scan read lie above a preamble's end: they are not the
    // table's column names.
    [[nodiscard]] bool ReadsPreamble() const { return suggestedHeaderRow > headerRow; }
};

// Tells the sink it starts, opens the workbook and scans its first sheet,
// reporting to the sink on the calling thread; stop (may be null), once
// set, ends the scan at the next row. The error when the workbook cannot be
// read.
[[nodiscard]] Expected<ScannedWorkbook, SheetError> RunScan(const ScanParams &params, SheetScanSink &sink,
                                                            const std::atomic<bool> *stop = nullptr);
