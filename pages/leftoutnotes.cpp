/*
 * Puts into words what a scan left out, working only from the WizardState passed in. Span and Were
 * choose singular or plural from the first and last line, and the row and column notes build on
 * them. summary reuses those notes, so the page and the run's summary say the same.
 */
#include "pages/leftoutnotes.h"

#include "pages/wizardstate.h"

namespace {
// "Rows 18 to 29" or "Row 18"; the verb agrees.
QString Span(const char *one, const char *many, const LinesNotRead &lines)
{
    // First and last are both included: 18 and 18 give "Row 18", 18 and 29 give "Rows 18 to 29".
    if (lines.first == lines.last)
        return QStringLiteral("%1 %2").arg(QLatin1String(one)).arg(lines.first);
    return QStringLiteral("%1 %2 to %3").arg(QLatin1String(many)).arg(lines.first).arg(lines.last);
}

QString Were(const LinesNotRead &lines)
{
    return lines.first == lines.last ? QStringLiteral("was") : QStringLiteral("were");
}
} // namespace

namespace LeftOutNotes {
QString rowsNote(const WizardState &state)
{
    const LinesNotRead &rows = state.m_rowsNotRead;
    if (rows.count == 0)
        return {};
    return QStringLiteral("%1, below a gap of %2 empty rows, %3 not read.")
        .arg(Span("Row", "Rows", rows))
        .arg(state.m_gapRows)
        .arg(Were(rows));
}

QString columnsNote(const WizardState &state)
{
    const LinesNotRead &columns = state.m_columnsNotRead;
    if (columns.count == 0)
        return {};
    // The reason given depends on the mode, since the columns end at a different place in each.
    const QString where = state.m_bAdvanceMode ? QStringLiteral("right of the columns entered")
                                               : QStringLiteral("from an empty column name on");
    return QStringLiteral("%1, %2, %3 not read.").arg(Span("Column", "Columns", columns), where, Were(columns));
}

QString suggestedSheetNote(const QString &sheetName)
{
    return QStringLiteral("The contacts seem to be on the sheet \"%1\".").arg(sheetName);
}

QString sheetChoiceText(const SheetEntry &sheet)
{
    return sheet.hidden ? QStringLiteral("%1 (hidden)").arg(sheet.name) : sheet.name;
}

RunSummary summary(const WizardState &state)
{
    RunSummary summary;
    // The count guards the note: rowsNote is empty at zero and would add an empty detail.
    if (state.m_rowsNotRead.count > 0) {
        summary.add(SummaryKinds::kRowsNotRead, state.m_rowsNotRead.count);
        summary.detail(rowsNote(state));
    }
    if (state.m_columnsNotRead.count > 0) {
        summary.add(SummaryKinds::kColumnsNotRead, state.m_columnsNotRead.count);
        summary.detail(columnsNote(state));
    }
    // The other sheets come as a ready text without a count, and an empty text adds no note.
    if (const QString others = OtherSheetsNotRead(state.m_sheets, state.m_sheetIndex); !others.isEmpty())
        summary.note(QStringLiteral("sheets"), others);
    return summary;
}
} // namespace LeftOutNotes
