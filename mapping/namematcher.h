#pragma once

#include "contact/fieldentry.h"
#include "contact/fieldmapping.h"

class HeaderNameTable;

// Match by Name: every column that is still free (bMapped false) is paired with
// the free catalogue field its name stands for in this sheet. The whole
// header row decides: the kind of export it comes from (a style) settles
// headers that mean different things in different exports, and a name or
// address word is read beside the sheet's other columns. A header that could
// mean two fields stays free, and so does a column whose field is taken, by
// an earlier row or an earlier column. The pairs come in column order.
[[nodiscard]] FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields);
[[nodiscard]] FieldMappingList MatchByName(const FieldList &columns, const FieldList &fields,
                                           const HeaderNameTable &table);
