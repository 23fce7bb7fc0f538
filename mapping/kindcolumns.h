#pragma once

#include "contact/fieldentry.h"
#include "contact/fieldmapping.h"

// Exports that give each value's kind in a column of its own ("Phone 1 -
// Label" beside "Phone 1 - Value", "Address 1 - Type" beside the parts of
// "Address 1"): each free value column with its free kind column as one
// source, whose rows' kinds decide the field (Custom Phone, Custom Email,
// Custom Web Page, Custom Relation, Custom Date; an address's parts as the
// untyped address's, moved to home or work by the kind). The address parts
// of the first address only: the untyped address has one set of fields.
[[nodiscard]] FieldMappingList PairKindColumns(const FieldList &columns);
