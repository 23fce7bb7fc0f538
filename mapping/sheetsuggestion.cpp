/*
 * Judges a sheet's column names by a trial run of MatchByName against a freshly filled catalogue,
 * keeping nothing but whether a pair came out, and searches the workbook's other sheets when the
 * scanned one fails that test.
 */
#include "mapping/sheetsuggestion.h"

#include "contact/fieldcatalogue.h"
#include "mapping/namematcher.h"
#include "sheet/preamble.h"

namespace {
bool PairsAColumn(const QStringList &columns)
{
    FieldList columnEntries;
    for (const QString &name : columns)
        columnEntries.append(FieldEntry{name, false});
    FieldList fields;
    FillCatalogue(fields);
    return !MatchByName(columnEntries, fields).isEmpty();
}

// Whether the sheet of that name has names Match by Name pairs.
bool SheetHasUsableNames(const ScanParams &params, const QString &sheetName)
{
    WorkbookOpenOptions options = params.openOptions;
    options.sheet = sheetName;
    const auto opened = Workbook::Open(params.path, options);
    if (!opened)
        return false;
    const Workbook &workbook = *opened.Value();
    SheetScanParams layout;
    if (PairsAColumn(ScanSheet(workbook, layout).columns))
        return true;
    // The names may stand below a preamble. Row 1 has just been tried, so only a later row is
    // worth a second scan.
    layout.headerRow = HeaderRowAfterPreamble(workbook);
    return layout.headerRow > 1 && PairsAColumn(ScanSheet(workbook, layout).columns);
}
} // namespace

bool HasUsableNames(const ScannedWorkbook &scanned)
{
    return scanned.ReadsPreamble() || PairsAColumn(scanned.scan.columns);
}

QString SuggestedSheet(const ScanParams &params, const ScannedWorkbook &scanned)
{
    if (params.layout.advanceMode || !scanned.workbook || scanned.stopped)
        return {};
    const SheetList &sheets = scanned.workbook->sheets();
    if (sheets.size() < 2 || HasUsableNames(scanned))
        return {};
    // The first pass takes visible sheets, the second hidden ones. With A scanned, B hidden and C
    // visible, C is tried before B, and the first sheet that fits ends the search, so no further
    // sheet is opened.
    for (const bool hidden : {false, true}) {
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            if (i != scanned.workbook->sheetIndex() && sheets[i].hidden == hidden &&
                SheetHasUsableNames(params, sheets[i].name))
                return sheets[i].name;
        }
    }
    return {};
}
