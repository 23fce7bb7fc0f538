/*
 * Puts into words, and into the run's summary, how many rows and columns of a sheet lay beyond the
 * limits of CellStore. CellsOutsideText builds the sentence and returns an empty string when
 * nothing lay outside; TellCellsOutside takes that as the sign to leave the summary untouched.
 */
#include "convert/cellsoutside.h"

#include "convert/runsummary.h"
#include "sheet/cellstore.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <climits>

QString CellsOutsideText(const CellStore &sheet)
{
    // The limits get English thousands separators on any system, as in 1,000,000; the counts go to
    // arg as plain numbers and get none.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    QStringList parts;
    if (sheet.RowsOutside() > 0) {
        parts.append(QStringLiteral("%1 %2 past row %3")
                         .arg(sheet.RowsOutside())
                         .arg(sheet.RowsOutside() == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
                         .arg(c.toString(CellStore::kMaxRows)));
    }
    if (sheet.ColumnsOutside() > 0) {
        parts.append(QStringLiteral("%1 %2 past column %3")
                         .arg(sheet.ColumnsOutside())
                         .arg(sheet.ColumnsOutside() == 1 ? QStringLiteral("column") : QStringLiteral("columns"))
                         .arg(c.toString(CellStore::kMaxColumns)));
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("the sheet holds %1, more than a workbook can hold: those cells were not read")
        .arg(parts.join(QStringLiteral(" and ")));
}

void TellCellsOutside(const CellStore &sheet, RunSummary &summary)
{
    const QString text = CellsOutsideText(sheet);
    if (text.isEmpty())
        return;
    // The summary counts in int, so a larger count is capped at INT_MAX before the cast.
    if (sheet.RowsOutside() > 0)
        summary.add(SummaryKinds::kRowsNotRead, int(std::min<std::uint64_t>(sheet.RowsOutside(), INT_MAX)));
    if (sheet.ColumnsOutside() > 0)
        summary.add(SummaryKinds::kColumnsNotRead, int(std::min<std::uint64_t>(sheet.ColumnsOutside(), INT_MAX)));
    // The note names both limits even when only one was passed; the detail below has the actual
    // counts.
    summary.note(QStringLiteral("outside the sheet"),
                 QStringLiteral("rows past %1 and columns past %2, the most a workbook holds, are not read")
                     .arg(QLocale(QLocale::English).toString(CellStore::kMaxRows),
                          QLocale(QLocale::English).toString(CellStore::kMaxColumns)));
    summary.detail(text);
}
