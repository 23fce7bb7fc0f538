#pragma once

#include <QList>
#include <cstdint>

// One pair of a sheet column and a catalogue field: the column's position in
// the column list (sheet column number minus one) and the catalogue index.
struct FieldMapping {
    std::int32_t nExcelField = 0;
    std::int32_t nVcardField = 0;

    bool operator==(const FieldMapping &) const = default;
};

// The pairs in row order.
using FieldMappingList = QList<FieldMapping>;
