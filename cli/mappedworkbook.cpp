/*
 * Opens the workbook a command names, scans the right sheet and works out which column fills which
 * field. Pairs come from --map, a saved mapping file and matching by name; CombineMappings joins
 * them, then kinds, labels and unmapped columns are added in that order. Each step takes a list of
 * pairs and returns a new one or an error text, which OpenMappedWorkbook turns into a usage error.
 * Its int result is an exit status for the command to return as it is.
 */
#include "cli/mappedworkbook.h"

#include "cli/combinedmapping.h"
#include "cli/commandline.h"
#include "cli/encodingoption.h"
#include "cli/mappingarguments.h"
#include "cli/standardinput.h"
#include "contact/fieldcatalogue.h"
#include "contact/rowassignment.h"
#include "mapping/mappingfile.h"
#include "mapping/sheetsuggestion.h"

#include <QFileInfo>

namespace {
// On standard error: the saved pairs that did not fit, and what --map auto paired.
void ReportMappingSources(const CombinedMapping &mappings, bool matchByName, const QStringList &columns)
{
    for (const QString &line : mappings.notFitted)
        ReportError(QStringLiteral("warning: --map-file: %1").arg(line));
    if (!matchByName)
        return;
    // Builds entries such as "Tel=FIELD (kind from Type)". A negative nLabelColumn means the pair
    // has no kind column, so it must not be used as an index.
    QStringList pairs;
    for (const FieldMapping &pair : mappings.matched)
        pairs.append(columns.at(pair.nExcelField) + u'=' + FieldCatalogue::NameOf(pair.nVcardField) +
                     (pair.nLabelColumn >= 0 ? QStringLiteral(" (kind from %1)").arg(columns.at(pair.nLabelColumn))
                                             : QString()));
    ReportError(pairs.isEmpty() ? QStringLiteral("--map auto paired no column")
                                : QStringLiteral("--map auto paired %1: %2").arg(pairs.size()).arg(pairs.join(", ")));
}
// The column's position, or why it names none.
Expected<std::int32_t, QString> ColumnOf(const QString &column, const QStringList &columns)
{
    // Resolves a single made-up pair so that --label and --kind-from accept the same column names
    // and numbers as --map. CustomText is a filler; just the column position, counted from 0, is
    // used from the result.
    const Expected<FieldMappingList, QString> resolved =
        ResolveColumns({MappingText{column, CatalogueIndexOf(Field::CustomText)}}, columns);
    if (!resolved)
        return resolved.Error();
    return resolved.Value().first().nExcelField;
}

// The pairs with the kind columns of --kind-from COLUMN=KIND.
Expected<FieldMappingList, QString> WithKindColumns(FieldMappingList pairs, const ParsedArguments &args,
                                                    const QStringList &columns)
{
    for (const QString &text : args.Values(QStringLiteral("kind-from"))) {
        // Split at the last "=", so the column name may hold one: "Tel=1=Kind" reads as column
        // "Tel=1" and kind "Kind". The test below refuses both a missing "=" (-1) and an empty
        // column name (0).
        const qsizetype equals = text.lastIndexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("--kind-from needs COLUMN=KIND, not '%1'").arg(text);
        const Expected<std::int32_t, QString> value = ColumnOf(text.left(equals), columns);
        if (!value)
            return value.Error();
        const Expected<std::int32_t, QString> kind = ColumnOf(text.mid(equals + 1), columns);
        if (!kind)
            return kind.Error();
        const auto pair = std::find_if(pairs.begin(), pairs.end(),
                                       [&](const FieldMapping &p) { return p.nExcelField == value.Value(); });
        // The end test has to come first, because the iterator may be read only when a pair was
        // found.
        if (pair == pairs.end() || !TakesKindColumn(Field(pair->nVcardField)))
            return QStringLiteral("--kind-from: column '%1' is not paired with a Custom field or an Other address part")
                .arg(text.left(equals));
        // A kind column must not fill a field of its own. This also refuses a column named as its
        // own kind, since the value column is paired, and a kind column that --map auto has
        // paired.
        for (const FieldMapping &other : pairs) {
            if (other.nExcelField == kind.Value())
                return QStringLiteral("--kind-from: column '%1' is paired with a field itself")
                    .arg(text.mid(equals + 1));
        }
        pair->nLabelColumn = kind.Value();
    }
    return pairs;
}

// The pairs with the labels of --label COLUMN=TEXT.
Expected<FieldMappingList, QString> WithLabels(FieldMappingList pairs, const ParsedArguments &args,
                                               const QStringList &columns)
{
    for (const QString &text : args.Values(QStringLiteral("label"))) {
        // Split at the first "=", unlike --kind-from, so the label may hold one: "Tel=a=b" gives
        // column "Tel" the label "a=b".
        const qsizetype equals = text.indexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("--label needs COLUMN=TEXT, not '%1'").arg(text);
        const Expected<std::int32_t, QString> column = ColumnOf(text.left(equals), columns);
        if (!column)
            return column.Error();
        const std::int32_t index = column.Value();
        bool labelled = false;
        for (FieldMapping &pair : pairs) {
            const std::optional<Field> field = FieldAt(pair.nVcardField);
            // The label goes to each Custom pair of the column. An index FieldAt does not know is
            // passed over before InfoOf is asked about it.
            if (pair.nExcelField == index && field && InfoOf(*field).group == FieldGroup::Custom) {
                pair.label = text.mid(equals + 1).trimmed();
                labelled = true;
            }
        }
        // Catches a column that is unpaired or paired with other kinds of field, where the label
        // would otherwise be dropped in silence.
        if (!labelled)
            return QStringLiteral("--label: column '%1' is not paired with a Custom field").arg(text.left(equals));
    }
    return pairs;
}
} // namespace

// The entries ending in true may be given several times and are read with Values; map-file and
// unmapped are read as a single value.
QList<OptionSpec> MappingOptions()
{
    return {
        {QStringLiteral("map"), QStringLiteral("COLUMN=FIELD"),
         QStringLiteral("fill FIELD (a name from 'lumora-convert fields', any case) from\n"
                        "COLUMN (a name from 'lumora-convert scan', or its number from 1);\n"
                        "split at the last \"=\"; give once per column.\n"
                        "'--map auto' pairs every column left free with the field its\n"
                        "name stands for, as Match by Name does in the wizard; it pairs\n"
                        "nothing when the names scanned lie above a preamble's end"),
         true},
        {QStringLiteral("map-file"), QStringLiteral("FILE"),
         QStringLiteral("pair the columns as a mapping saved by the wizard says, by name;\n"
                        "pairs given with --map come first, pairs that do not fit are\n"
                        "reported and left out")},
        {QStringLiteral("label"), QStringLiteral("COLUMN=TEXT"),
         QStringLiteral("write the values of COLUMN, paired with a Custom field, under the\n"
                        "label TEXT instead of the column's name; give once per column"),
         true},
        {QStringLiteral("kind-from"), QStringLiteral("COLUMN=KIND"),
         QStringLiteral("take the kind of each value of COLUMN (Mobile, Work, Home, Main,\n"
                        "Work Fax, Home Fax, Pager, Other, or a label of its own) from the\n"
                        "same row's cell in the column KIND, as '--map auto' does for\n"
                        "\"Phone 1 - Value\" beside \"Phone 1 - Type\""),
         true},
        {QStringLiteral("unmapped"), QStringLiteral("notes"),
         QStringLiteral("keep every column no pair uses in the note, as \"Header: value\"\n"
                        "lines, so no cell is left out")},
    };
}

std::variant<MappedWorkbook, int> OpenMappedWorkbook(const CommandSpec &syntax, const ParsedArguments &args,
                                                     const SheetScanParams &layout, bool quiet)
{
    QStringList mapTexts = args.Values(QStringLiteral("map"));
    // Takes "auto" out of the list before the rest is parsed as COLUMN=FIELD. "--map auto --map
    // A=B" leaves "A=B" and sets matchByName.
    const bool matchByName = mapTexts.removeAll(QStringLiteral("auto")) > 0;
    if (mapTexts.isEmpty() && !matchByName && !args.IsSet(QStringLiteral("map-file")))
        return UsageError(syntax, QStringLiteral("--map COLUMN=FIELD, --map auto or --map-file FILE is required"));
    const Expected<QList<MappingText>, QString> mappingTexts = ParseMappingTexts(mapTexts);
    if (!mappingTexts)
        return UsageError(syntax, mappingTexts.Error());
    std::optional<SavedMapping> savedMapping;
    QString savedSheet;
    if (args.IsSet(QStringLiteral("map-file"))) {
        // Also fills savedSheet with the sheet the mapping was saved for; when it stays empty, the
        // attempt on that sheet below is skipped.
        Expected<SavedMapping, QString> read = ReadMappingFile(args.Value(QStringLiteral("map-file")), &savedSheet);
        if (!read) {
            ReportError(QString(read.Error()).replace(u'\n', QStringLiteral(": ")));
            return ExitStatus::kUnreadable;
        }
        savedMapping = std::move(read).Value();
    }

    // For "-", the file that keeps standard input's text.
    const QString file = WorkbookFileOf(args.Positionals().first());
    // An empty path means there is no file to read, so the command ends with the failure status.
    if (file.isEmpty())
        return ExitStatus::kFailure;
    MappedWorkbook mapped;
    mapped.workbookPath = QFileInfo(file).absoluteFilePath();
    const std::optional<WorkbookOpenOptions> openOptions = OpenOptionsFrom(syntax, args);
    if (!openOptions)
        return ExitStatus::kUsage;
    ScanParams params{file, *openOptions, layout};
    std::optional<ScannedWorkbook> onSavedSheet;
    // Without --sheet, the sheet the mapping was made on, where this workbook has one of that name.
    if (!savedSheet.isEmpty() && params.openOptions.sheet.isEmpty()) {
        params.openOptions.sheet = savedSheet;
        NoScanPreview noPreview;
        // A trial scan whose failure is not reported: the workbook may simply have no such sheet,
        // and the normal scan below then does the work.
        auto tried = RunScan(params, noPreview);
        // With a single sheet there is nothing to choose, so the trial result is dropped.
        if (tried && tried.Value().workbook->sheets().size() > 1) {
            onSavedSheet = std::move(tried).Value();
            if (!quiet)
                ReportError(
                    QStringLiteral("--map-file: reading the sheet \"%1\" the mapping was saved for").arg(savedSheet));
        } else {
            // Cleared so that the normal scan reads the default sheet and the options kept in
            // mapped name no sheet that was not read.
            params.openOptions.sheet.clear();
        }
    }
    if (onSavedSheet) {
        mapped.scanned = std::move(*onSavedSheet);
    } else {
        auto scanned = OpenAndScan(params);
        if (const int *status = std::get_if<int>(&scanned))
            return *status;
        mapped.scanned = std::move(std::get<ScannedWorkbook>(scanned));
    }
    // Stores the options after the sheet was settled, so whoever opens the workbook again with
    // them gets the sheet that was scanned.
    mapped.openOptions = params.openOptions;
    // A reference into mapped.scanned, which must not be replaced from here on.
    const QStringList &columns = mapped.scanned.scan.columns;
    // Columns can be resolved only now, since their names depend on the sheet that was read.
    const Expected<FieldMappingList, QString> given = ResolveColumns(mappingTexts.Value(), columns);
    if (!given)
        return UsageError(syntax, given.Error());
    // Pairing a preamble's lines by name would make every contact out of them.
    const bool readsPreamble = matchByName && mapped.scanned.ReadsPreamble();
    // Reported even with --quiet. The false passed to ReportMappingSources below keeps it from
    // saying a second time that nothing was paired.
    if (readsPreamble)
        ReportError(QStringLiteral("--map auto paired no column: %1").arg(PreambleNote(mapped.scanned)));
    const CombinedMapping mappings =
        CombineMappings(given.Value(), savedMapping, matchByName && !readsPreamble, columns);
    if (!quiet)
        ReportMappingSources(mappings, matchByName && !readsPreamble, columns);
    if (mappings.pairs.isEmpty()) {
        // A cover page before the contacts: say where they seem to be.
        if (const QString sheet = matchByName ? SuggestedSheet(params, mapped.scanned) : QString(); !sheet.isEmpty())
            return UsageError(syntax, SuggestedSheetNote(sheet));
        return UsageError(syntax, QStringLiteral("no column is paired with a field"));
    }
    if (!quiet) {
        for (const QString &note : LeftOutNotes(mapped.scanned))
            ReportError(QStringLiteral("note: %1").arg(note));
    }
    // Runs on the combined pairs, so a column paired by the mapping file or by name can take a
    // kind as well.
    const Expected<FieldMappingList, QString> kinds = WithKindColumns(mappings.pairs, args, columns);
    if (!kinds)
        return UsageError(syntax, kinds.Error());
    const Expected<FieldMappingList, QString> labelled = WithLabels(kinds.Value(), args, columns);
    if (!labelled)
        return UsageError(syntax, labelled.Error());
    // Comes after WithLabels, so the texts given with --label are already in the pairs when header
    // labels are worked out.
    mapped.pairs = WithHeaderLabels(labelled.Value(), columns);
    if (args.IsSet(QStringLiteral("unmapped"))) {
        if (args.Value(QStringLiteral("unmapped")) != QLatin1String("notes"))
            return UsageError(
                syntax, QStringLiteral("--unmapped takes notes, not '%1'").arg(args.Value(QStringLiteral("unmapped"))));
        // Has to come last, as it pairs the columns still unused. Run before WithKindColumns, it
        // could pair a kind column with the note, and --kind-from would then refuse that column.
        mapped.pairs = WithUnmappedAsNotes(mapped.pairs, columns);
    }
    return mapped;
}
