#pragma once

#include "core/fieldentry.h"
#include "core/fieldmapping.h"

class HeaderNameTable;

// Match by Name: every column that is still free (bMapped 0), in column
// order, is paired with the free catalogue field its name stands for. A
// column whose field is taken, by an earlier row or an earlier column, stays
// free. The pairs come in the order the rows would be added.
[[nodiscard]] FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields);
[[nodiscard]] FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields,
                                           const HeaderNameTable &table);
