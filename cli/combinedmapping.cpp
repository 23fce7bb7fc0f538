/*
 * Merges the pairs of up to three sources into one list. The column and field entries are the
 * state the steps share: each step marks what it used, and fitting and name matching are handed
 * the entries with the earlier marks set. The order of the steps thus sets which source wins.
 */
#include "cli/combinedmapping.h"

#include "contact/fieldcatalogue.h"
#include "mapping/mappingfit.h"
#include "mapping/namematcher.h"

namespace {
void Take(const FieldMappingList &pairs, FieldList &columns, FieldList &fields, FieldMappingList &into)
{
    for (const FieldMapping &pair : pairs) {
        // The pair's numbers index the lists directly, so they must lie within the sheet's columns
        // and the catalogue. A negative label column means there is none to mark.
        columns[pair.nExcelField].bMapped = true;
        if (pair.nLabelColumn >= 0)
            columns[pair.nLabelColumn].bMapped = true;
        fields[pair.nVcardField].bMapped = true;
        into.append(pair);
    }
}
} // namespace

CombinedMapping CombineMappings(const FieldMappingList &given, const std::optional<SavedMapping> &file,
                                bool matchByName, const QStringList &columns)
{
    FieldList columnEntries;
    for (const QString &name : columns)
        columnEntries.append(FieldEntry{name, false});
    FieldList fieldEntries;
    FillCatalogue(fieldEntries);

    CombinedMapping combined;
    Take(given, columnEntries, fieldEntries, combined.pairs);
    if (file) {
        const MappingFit fit = FitMapping(*file, columnEntries, fieldEntries);
        Take(fit.pairs, columnEntries, fieldEntries, combined.pairs);
        combined.notFitted = fit.notFitted;
    }
    if (matchByName) {
        combined.matched = MatchByName(columnEntries, fieldEntries);
        Take(combined.matched, columnEntries, fieldEntries, combined.pairs);
    }
    return combined;
}
