/*
 * Settles whether the text dates in each of a contact's date columns are read day-first or
 * month-first, and rewrites them in ISO form. The constructor walks all the records once and fixes
 * one order per column. After that, settle and addNotes only read what it stored, so a row's
 * result doesn't depend on the rows settled before it. settle handles one contact at a time, while
 * addNotes sums up the columns whose ambiguous values were left to the fallback.
 */
#include "convert/datecolumns.h"

#include "contact/contactrecord.h"
#include "contact/fieldcatalogue.h"
#include "convert/runsummary.h"
#include "sheet/workbook.h"

namespace {
// Whether the cell is a real date, whose text is always month-first.
bool IsDateCell(const Workbook &workbook, std::uint32_t row, std::uint32_t column)
{
    return workbook.Sheet().Cell(row, column).kind == CellValue::Kind::DateTime;
}

// Knows two wordings only: YearFirst, which the system's locale can yield, is worded as
// month-first.
QString OrderWords(DateOrder order)
{
    return order == DateOrder::DayFirst ? QStringLiteral("day-first") : QStringLiteral("month-first");
}
} // namespace

DateColumns::DateColumns(const Workbook &workbook, std::uint32_t firstRecordRow, std::uint32_t recordCount,
                         const FieldMappingList &mappings, const QStringList &columnNames,
                         const DateReadingOptions &options, int currentYear)
    : m_currentYear(currentYear), m_adviseCommandLine(options.adviseCommandLine)
{
    // The user's choice comes first, then the configured fallback, then the system's order.
    const DateOrder fallback = options.chosen.value_or(options.fallback.value_or(SystemDateOrder()));
    for (const DateFields &fields : kContactDates) {
        Column column;
        column.fields = &fields;
        column.order = fallback;
        for (const FieldMapping &mapping : mappings) {
            // A negative nExcelField means no sheet column. The index counts from 0 and
            // sheetColumn from 1, which frees 0 to mean "not mapped". If several mappings fit, the
            // last one wins.
            if (mapping.nVcardField == CatalogueIndexOf(fields.whole) && mapping.nExcelField >= 0) {
                column.sheetColumn = std::uint32_t(mapping.nExcelField) + 1;
                column.name = mapping.nExcelField < columnNames.size() ? columnNames.at(mapping.nExcelField)
                                                                       : FieldCatalogue::NameOf(fields.whole);
            }
        }
        if (column.sheetColumn != 0) {
            int dayFirst = 0;
            int monthFirst = 0;
            int either = 0;
            for (std::uint32_t record = 0; record < recordCount; ++record) {
                const std::uint32_t row = firstRecordRow + record;
                // Real dates get no vote: their text is month-first whatever the typed values
                // beside them use.
                if (IsDateCell(workbook, row, column.sheetColumn))
                    continue;
                const QString text = workbook.CellText(row, column.sheetColumn);
                if (text.isEmpty())
                    continue;
                // Only the hint matters here; the date itself is read again in settle, once the
                // column's order is known.
                switch (ReadDateText(text, DateOrder::MonthFirst, currentYear).hint) {
                case OrderHint::DayFirst:
                    ++dayFirst;
                    break;
                case OrderHint::MonthFirst:
                    ++monthFirst;
                    break;
                case OrderHint::Ambiguous:
                    ++either;
                    break;
                case OrderHint::None:
                    break;
                }
            }
            // True only when the votes go one way. With 25/12 and 03/04 in a column, dayFirst is 1
            // and monthFirst 0, so 03/04 is read as 3 April. With 25/12 and 12/25 both are 1, and
            // the fallback stays.
            if (!options.chosen && (dayFirst > 0) != (monthFirst > 0)) {
                column.order = dayFirst > 0 ? DateOrder::DayFirst : DateOrder::MonthFirst;
            } else {
                // An order the user chose is never reported as undecided, even when values
                // contradict it.
                column.undecided = !options.chosen;
                column.ambiguous = either;
            }
        }
        m_columns.append(column);
    }
}

QStringList DateColumns::settle(const Workbook &workbook, std::uint32_t row, ContactRecord &contact) const
{
    QStringList undecided;
    for (const Column &column : m_columns) {
        const DateFields &fields = *column.fields;
        if (!HasDate(contact, fields))
            continue;
        // The whole field must hold text, since otherwise the date comes from the split columns
        // and the kind of this cell says nothing about it.
        const bool dateCell = column.sheetColumn != 0 && !contact.value(fields.whole).isEmpty() &&
                              IsDateCell(workbook, row, column.sheetColumn);
        const DateReading reading =
            ContactDate(contact, fields, dateCell ? DateOrder::MonthFirst : column.order, m_currentYear);
        if (reading.kind == DateReading::Kind::Date) {
            if (column.undecided && reading.hint == OrderHint::Ambiguous && !dateCell) {
                // Built before setValue below, which replaces the cell's text quoted here.
                undecided.append(QStringLiteral("%1 \"%2\" read as %3 (%4)")
                                     .arg(column.name, contact.value(fields.whole), reading.date.isoText(),
                                          OrderWords(column.order)));
            }
            contact.setValue(fields.whole, reading.date.isoText());
        } else if (reading.kind == DateReading::Kind::NoDate) {
            contact.setValue(fields.whole, QString());
        }
    }
    return undecided;
}

QStringList DateColumns::addNotes(RunSummary &summary) const
{
    QStringList notes;
    for (const Column &column : m_columns) {
        if (!column.undecided || column.ambiguous == 0)
            continue;
        // The advice names the opposite order, because the user needs to act only if the reading
        // was wrong. A column read day-first is told how to get month-first.
        const DateOrder other = column.order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst;
        const QString choice =
            other == DateOrder::DayFirst ? QStringLiteral("Day first") : QStringLiteral("Month first");
        const QString advice = (m_adviseCommandLine ? QStringLiteral("give --date-order %1").arg(DateOrderName(other))
                                                    : QStringLiteral("choose \"%1\" as the date order").arg(choice)) +
                               QStringLiteral(" if they are ") + OrderWords(other);
        notes.append(QStringLiteral("%1: %2 %3 read as %4; %5")
                         .arg(column.name)
                         .arg(column.ambiguous)
                         .arg(column.ambiguous == 1 ? QStringLiteral("date") : QStringLiteral("dates"))
                         .arg(OrderWords(column.order), advice));
        summary.note(QStringLiteral("date order:") + column.name, notes.last());
        summary.detail(notes.last());
    }
    return notes;
}
