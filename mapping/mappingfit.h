#pragma once

#include <QStringList>

#include "contact/fieldentry.h"
#include "contact/fieldmapping.h"
#include "mapping/mappingfile.h"

// What of a saved mapping fits the current sheet.
struct MappingFit {
    FieldMappingList pairs; // in the saved row order
    QStringList notFitted;  // one line per saved pair that did not fit, saying why
};

// Pairs each saved pair's column with the first free column of that name
// (the same name, else the same HeaderKey; the n-th of exactly that name when
// the pair says which occurrence) and its field with the free
// catalogue field of that display name (the same, else the same HeaderKey).
// Entries already marked in the lists are not free.
[[nodiscard]] MappingFit FitMapping(const SavedMapping &mapping, const FieldList &columns, const FieldList &fields);

// The rows of a mapping list as names, for saving; a column whose name the
// sheet repeats is saved with its occurrence.
[[nodiscard]] SavedMapping SavedMappingOf(const FieldMappingList &rows, const FieldList &columns);
