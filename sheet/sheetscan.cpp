#include "sheet/sheetscan.h"

#include "sheet/workbook.h"

#include <algorithm>

namespace {
// A run of this many blank rows ends the records.
constexpr int kBlankRunEnd = 5;

QString GeneratedColumnName(std::uint32_t column)
{
    return QStringLiteral("col %1").arg(column);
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
        return names;
    }
    names.reserve(qsizetype(params.columnCount));
    for (std::uint32_t column = 1; column <= params.columnCount; ++column) {
        QString name = params.firstRowHasNames ? workbook.CellText(params.headerRow, column) : QString();
        names.append(name.isEmpty() ? GeneratedColumnName(column) : std::move(name));
    }
    return names;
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
    std::int32_t rowsRead = 0;
    int blankRun = 0;
    ScannedRow cells;
    for (std::uint32_t row = FirstRecordRow(params);; ++row) {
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
        if (hasText)
            blankRun = 0;
        else if (++blankRun == kBlankRunEnd)
            break;
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        sink.OnRowsRead(rowsRead);
    }
    result.recordCount = std::max(rowsRead - kBlankRunEnd, 0); // a stopped scan may end sooner
    result.rowsRead = columnCount > 0 ? rowsRead : 0;
    return result;
}

SheetScanResult ScanSheet(const Workbook &workbook, const SheetScanParams &params)
{
    NoScanPreview preview;
    return ScanSheet(workbook, params, preview);
}
