#include "sheet/sheetscan.h"

#include "sheet/workbook.h"

#include <algorithm>
#include <vector>

namespace {
// A run of this many blank rows ends the records.
constexpr int kBlankRunEnd = 5;

QString GeneratedColumnName(std::uint32_t column)
{
    return QStringLiteral("col %1").arg(column);
}

// The first row whose cells can hold data: the names' row, or row 1 when
// there are no names.
std::uint32_t FirstDataRow(const SheetScanParams &params)
{
    return params.advanceMode && !params.firstRowHasNames ? 1 : params.headerRow;
}

// The columns from firstColumn on with text in a row from fromRow on.
LinesNotRead ColumnsWithText(const Workbook &workbook, std::uint32_t fromRow, std::uint32_t firstColumn)
{
    LinesNotRead found;
    const CellStore &cells = workbook.Sheet();
    if (firstColumn > cells.LastColumn())
        return found; // no cell lies that far right
    std::vector<bool> seen(std::size_t(cells.LastColumn()) + 1, false);
    for (std::uint32_t row = fromRow; row <= cells.LastRow(); ++row) {
        cells.ForEachColumnWithTextInRow(row, firstColumn, [&](std::uint32_t column) {
            if (column >= seen.size() || seen[column])
                return;
            seen[column] = true;
            ++found.count;
            found.first = found.first == 0 ? column : std::min(found.first, column);
            found.last = std::max(found.last, column);
        });
    }
    return found;
}

QStringList FindColumns(const Workbook &workbook, const SheetScanParams &params)
{
    QStringList names;
    if (!params.advanceMode) {
        // Ends at the first empty name; past the widest sheet every cell is empty.
        for (std::uint32_t column = 1;; ++column) {
            QString name = workbook.CellText(params.headerRow, column);
            if (name.isEmpty())
                break;
            names.append(std::move(name));
        }
        if (!params.allColumns)
            return names;
        const std::uint32_t last = ColumnsWithText(workbook, FirstDataRow(params), 1).last;
        for (auto column = std::uint32_t(names.size()) + 1; column <= last; ++column) {
            QString name = workbook.CellText(params.headerRow, column);
            names.append(name.isEmpty() ? GeneratedColumnName(column) : std::move(name));
        }
        return names;
    }
    std::uint32_t columnCount = params.columnCount;
    if (params.allColumns)
        columnCount = std::max(columnCount, ColumnsWithText(workbook, FirstDataRow(params), 1).last);
    names.reserve(qsizetype(columnCount));
    for (std::uint32_t column = 1; column <= columnCount; ++column) {
        QString name = params.firstRowHasNames ? workbook.CellText(params.headerRow, column) : QString();
        names.append(name.isEmpty() ? GeneratedColumnName(column) : std::move(name));
    }
    return names;
}

// The last row from firstRow on with text in columns 1 to columnCount, or
// firstRow - 1 when there is none.
std::uint32_t LastRowWithText(const Workbook &workbook, std::uint32_t firstRow, std::uint32_t columnCount)
{
    for (std::uint32_t row = workbook.Sheet().LastRow(); row >= firstRow && row > 0; --row) {
        if (workbook.RowHasText(row, columnCount))
            return row;
    }
    return firstRow - 1;
}

// The rows with text in columns 1 to columnCount from fromRow on.
LinesNotRead RowsWithText(const Workbook &workbook, std::uint32_t fromRow, std::uint32_t columnCount)
{
    LinesNotRead found;
    for (std::uint32_t row = fromRow; row <= workbook.Sheet().LastRow(); ++row) {
        if (!workbook.RowHasText(row, columnCount))
            continue;
        ++found.count;
        found.first = found.first == 0 ? row : found.first;
        found.last = row;
    }
    return found;
}
} // namespace

std::uint32_t FirstRecordRow(bool advanceMode, bool firstRowHasNames, std::uint32_t headerRow)
{
    return (advanceMode && !firstRowHasNames) ? 1 : std::max<std::uint32_t>(headerRow, 1) + 1;
}

std::uint32_t FirstRecordRow(const SheetScanParams &params)
{
    return FirstRecordRow(params.advanceMode, params.firstRowHasNames, params.headerRow);
}

SheetScanResult ScanSheet(const Workbook &workbook, const SheetScanParams &params, SheetScanSink &sink,
                          const std::atomic<bool> *stop)
{
    SheetScanResult result;
    result.columns = FindColumns(workbook, params);
    sink.OnColumns(result.columns);

    const auto columnCount = std::uint32_t(result.columns.size());
    const bool wantsTexts = sink.WantsCellTexts();
    const std::uint32_t firstRecordRow = FirstRecordRow(params);
    // With every row, the closing blank run may only start past this one.
    const std::uint32_t lastRowToRead =
        params.allRows && columnCount > 0 ? LastRowWithText(workbook, firstRecordRow, columnCount) : 0;
    std::uint32_t lastRowWithText = firstRecordRow - 1;
    std::int32_t rowsRead = 0;
    int blankRun = 0;
    bool stopped = false;
    ScannedRow cells;
    std::uint32_t row = firstRecordRow;
    for (;; ++row) {
        ++rowsRead;
        bool hasText = false;
        if (wantsTexts) {
            cells.clear();
            workbook.ForEachCellTextInRow(row, columnCount, [&cells](std::uint32_t column, QString text) {
                cells.append(ScannedCell{column, std::move(text)});
            });
            hasText = !cells.isEmpty();
        } else {
            hasText = workbook.RowHasText(row, columnCount);
        }
        if (columnCount > 0)
            sink.OnRow(cells);
        // A row without a non-empty cell is blank.
        if (hasText) {
            blankRun = 0;
            lastRowWithText = row;
        } else if (++blankRun >= kBlankRunEnd && row > lastRowToRead) {
            break;
        }
        if (stop && stop->load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        sink.OnRowsRead(rowsRead);
    }
    result.recordCount = std::max(rowsRead - kBlankRunEnd, 0); // a stopped scan may end sooner
    result.rowsRead = columnCount > 0 ? rowsRead : 0;
    if (stopped)
        return result;
    if (columnCount > 0) {
        result.rowsNotRead = RowsWithText(workbook, row + 1, columnCount);
        if (result.rowsNotRead.count > 0)
            result.gapRows = result.rowsNotRead.first - lastRowWithText - 1;
    }
    result.columnsNotRead = ColumnsWithText(workbook, FirstDataRow(params), columnCount + 1);
    return result;
}

SheetScanResult ScanSheet(const Workbook &workbook, const SheetScanParams &params)
{
    NoScanPreview preview;
    return ScanSheet(workbook, params, preview);
}
