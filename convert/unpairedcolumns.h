#pragma once

#include "contact/fieldmapping.h"

#include <QList>
#include <QStringList>

#include <cstdint>

class RunSummary;
class Workbook;

// The columns no pair uses, and how many of the rows a run read hold
// something in each: what the summary names as left out.
class UnpairedColumns {
public:
    UnpairedColumns(const FieldMappingList &mappings, const QStringList &columns);

    void countRow(const Workbook &sheet, std::uint32_t row);
    // One count and one note per column that held something.
    void tell(RunSummary &summary) const;

private:
    struct Column {
        std::int32_t index;
        QString header;
        std::uint32_t filled = 0;
    };
    QList<Column> m_columns;
};
