#pragma once

#include <QStringList>

#include "contact/fieldmapping.h"
#include "mapping/mappingfile.h"

#include <optional>

// The pairs of one convert run: those given with --map COLUMN=FIELD first,
// then those of --map-file that fit the sheet, then those --map auto finds
// by name; each later source only pairs columns and fields still free.
struct CombinedMapping {
    FieldMappingList pairs;
    QStringList notFitted;    // pairs of the file that did not fit, one line each
    FieldMappingList matched; // what --map auto added
};

[[nodiscard]] CombinedMapping CombineMappings(const FieldMappingList &given, const std::optional<SavedMapping> &file,
                                              bool matchByName, const QStringList &columns);
