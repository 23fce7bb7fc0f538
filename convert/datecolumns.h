#pragma once

#include "contact/contactdates.h"
#include "contact/fieldmapping.h"
#include "convert/dateorderoption.h"

#include <QList>
#include <QStringList>

#include <cstdint>

class ContactRecord;
class RunSummary;
class Workbook;

// The date columns of a run, each read in one order decided from all its
// values: a value that fits one order only (25/12) decides the column; where
// none does, or values decide both ways, the user's choice or else the
// system's order. Real date cells are read as what they are.
class DateColumns {
public:
    // columnNames: the sheet's column names, for the summary; may be empty.
    DateColumns(const Workbook &workbook, std::uint32_t firstRecordRow, std::uint32_t recordCount,
                const FieldMappingList &mappings, const QStringList &columnNames, const DateReadingOptions &options,
                int currentYear);

    // Rewrites the row's dates as read ("1985-12-05", "--12-05"), a date
    // split into columns into its whole field, a spreadsheet's empty date
    // into nothing; what is no date stays as written, for the writer.
    // Returns, for the log, each date that fit either order and was read in
    // the one nothing but the fallback chose.
    QStringList settle(const Workbook &workbook, std::uint32_t row, ContactRecord &contact) const;

    // Names each column whose dates fit either order and that nothing
    // decided, once, in the summary and among its log lines; returns the
    // notes, for the log.
    QStringList addNotes(RunSummary &summary) const;

private:
    struct Column {
        const DateFields *fields = nullptr;
        std::uint32_t sheetColumn = 0; // from 1; 0 when the whole date is not mapped
        QString name;
        DateOrder order = DateOrder::MonthFirst;
        int ambiguous = 0;      // values read in `order` that fit either
        bool undecided = false; // nothing but the fallback chose the order
    };

    QList<Column> m_columns;
    int m_currentYear;
    bool m_adviseCommandLine;
};
