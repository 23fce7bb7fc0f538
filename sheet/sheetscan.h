#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <QString>
#include <QStringList>

class Workbook;

// Widest sheet a workbook can have, and so the largest column count a scan
// accepts in Advance Mode.
inline constexpr std::uint32_t kMaxScanColumns = 16384;
// Tallest sheet a workbook can have, and so the lowest header row.
inline constexpr std::uint32_t kMaxHeaderRow = 1048576;

// What a scan reads, fixed when it starts so that a change on the page
// meanwhile cannot reach a scan already running.
struct SheetScanParams {
    bool advanceMode = false;
    bool firstRowHasNames = false;
    std::uint32_t columnCount = 0; // Advance Mode only
    // Row of the column names, from 1; the rows above it are passed over. It
    // is 1 unless the user chose the row found after a preamble.
    std::uint32_t headerRow = 1;
    // The records end at the sheet's last row with text in the columns, not
    // at the first run of five blank rows; the blank rows between are blank
    // records.
    bool allRows = false;
    // The columns go on to the sheet's last column with text: an empty name
    // cell (and in Advance Mode a column past the count) is "col N".
    bool allColumns = false;
};

// The first sheet row that holds a record: the row after the names, or row 1
// in Advance Mode without names. The scan and the conversion place their
// records by this one rule.
[[nodiscard]] std::uint32_t FirstRecordRow(bool advanceMode, bool firstRowHasNames, std::uint32_t headerRow = 1);
[[nodiscard]] std::uint32_t FirstRecordRow(const SheetScanParams &params);

// One cell of a row as the scan read it; columns count from 1.
struct ScannedCell {
    std::uint32_t column = 0;
    QString text;
};
// A row as the scan read it: only its cells whose text is not empty, in
// column order. Every other cell of columns 1 to C is empty, so the columns a
// sheet does not have cost nothing, however many the user asks for.
using ScannedRow = QList<ScannedCell>;

// Receives a scan's findings as they are made, on the scanning thread.
class SheetScanSink {
public:
    virtual ~SheetScanSink() = default;
    // RunScan only: first thing, before the workbook is opened.
    virtual void OnStarted() {}
    // RunScan only: the workbook is open, before OnColumns.
    virtual void OnOpened(std::shared_ptr<const Workbook> /*workbook*/) {}
    // Once, before any row: the column names in sheet order (maybe none).
    virtual void OnColumns(const QStringList &names) = 0;
    // Every row read, the closing blank rows included; never called when
    // there is no column.
    virtual void OnRow(const ScannedRow &cells) = 0;
    // The number of rows read so far, after each row that did not end the scan.
    virtual void OnRowsRead(std::int32_t rowsRead) = 0;
    // False for a sink that needs no cell text (it shows none, or reads the
    // texts from the workbook itself): OnRow then gets no cells, and the scan
    // only tells blank rows from the rest.
    [[nodiscard]] virtual bool WantsCellTexts() const { return true; }
};

// The sink of a caller that shows no preview.
class NoScanPreview final : public SheetScanSink {
public:
    void OnColumns(const QStringList &) override {}
    void OnRow(const ScannedRow &) override {}
    void OnRowsRead(std::int32_t) override {}
    [[nodiscard]] bool WantsCellTexts() const override { return false; }
};

// Rows or columns with text that a scan left out: how many, the first and
// the last of them (from 1; 0 when there are none).
struct LinesNotRead {
    std::int32_t count = 0;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

struct SheetScanResult {
    QStringList columns;
    // Rows from the first record row up to the last one before the first run
    // of five blank rows.
    std::int32_t recordCount = 0;
    // Rows handed to OnRow: recordCount + 5, or 0 without columns.
    std::int32_t rowsRead = 0;
    // The rows below the records' end with text in the columns read; none
    // after a stopped scan.
    LinesNotRead rowsNotRead;
    // Blank rows between the last record with text (or the names) and the
    // first row not read.
    std::uint32_t gapRows = 0;
    // The columns right of those read that have text from the row of the
    // names on (from row 1 without names); none after a stopped scan.
    LinesNotRead columnsNotRead;
};

// Finds the columns and the records of the workbook's first sheet; stop
// (may be null), once set, ends the scan at the next row.
SheetScanResult ScanSheet(const Workbook &workbook, const SheetScanParams &params, SheetScanSink &sink,
                          const std::atomic<bool> *stop = nullptr);
// The same, for a caller that shows no preview.
SheetScanResult ScanSheet(const Workbook &workbook, const SheetScanParams &params);
