#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One pair of a sheet column and a catalogue field: the column's position in
// the column list (sheet column number minus one) and the catalogue index.
// A custom field's pair carries the label its values are written under; a
// pair may also name a second column whose cell, row by row, says which
// kind the value is (a "Phone 1 - Label" beside its "Phone 1 - Value").
struct FieldMapping {
    FieldMapping() = default;
    FieldMapping(std::int32_t column, std::int32_t field, QString label = {}, std::int32_t labelColumn = -1)
        : nExcelField(column), nVcardField(field), label(std::move(label)), nLabelColumn(labelColumn)
    {
    }

    std::int32_t nExcelField = 0;
    std::int32_t nVcardField = 0;
    QString label;
    std::int32_t nLabelColumn = -1;

    bool operator==(const FieldMapping &) const = default;
};

// The pairs in row order.
using FieldMappingList = QList<FieldMapping>;
