/*
 * Carries one sheet row into a contact record along a list of column-to-field pairs.
 * WithHeaderLabels and WithUnmappedAsNotes work on the pairs before any row is read. AssignRow
 * then stores each cell by one of three routes: where the row's own label says, added to what the
 * field already has, or set outright. Once the cells are in, it takes apart those that hold
 * several values. JoinGroups belongs after AssignRow, so that the run's groups follow the ones
 * from the cells.
 */
#include "contact/rowassignment.h"

#include "contact/cellvalues.h"
#include "contact/contactrecord.h"
#include "contact/labelledkind.h"
#include "sheet/workbook.h"

#include <QSet>

namespace {
// Pairs count columns from 0 and CellText counts from 1, so column 2 is asked for as 3.
QString CellOf(const Workbook &sheet, std::uint32_t row, std::int32_t column)
{
    // A pair outside the sheet reads as an empty cell.
    return column >= 0 ? sheet.CellText(row, std::uint32_t(column) + 1) : QString();
}

// Categories share one value with a line each: "Friends" and then "Work" give "Friends\nWork".
// Other fields get a labelled value per cell, so two columns paired with the same field are both
// kept.
void AddToField(ContactRecord &contact, Field field, const QString &label, QString text)
{
    if (text.isEmpty())
        return;
    if (InfoOf(field).group == FieldGroup::Category) {
        const QString &before = contact.value(field);
        contact.setValue(field, before.isEmpty() ? std::move(text) : before + u'\n' + text);
    } else {
        contact.addLabelled({field, label, std::move(text)});
    }
}

// The row's label decides: a kind the catalogue has, or the label itself.
void AddByLabel(ContactRecord &contact, Field field, const QString &label, QString text)
{
    // Several columns can lead to the same field through their labels, so an empty cell must stop
    // here and not replace a value stored before it.
    if (text.isEmpty())
        return;
    if (InfoOf(field).group == FieldGroup::Address) {
        contact.setValue(AddressFieldForLabel(field, label), std::move(text));
        return;
    }
    if (const std::optional<Field> fixed = FieldForLabel(field, label, contact)) {
        contact.setValue(*fixed, std::move(text));
        return;
    }
    contact.addLabelled({field, CleanLabel(label), std::move(text)});
}

// A kind without a splitting rule comes back as a list of one, so the caller can loop over it like
// the rest. A phone value "12 ::: 34" gives "12" and "34".
QStringList SplitFor(Field field, const QString &value)
{
    switch (field) {
    case Field::CustomEmail:
        return SplitEmailCell(value);
    case Field::CustomWebPage:
        return SplitWebCell(value);
    case Field::CustomPhone:
        return value.split(QStringLiteral(" ::: "), Qt::SkipEmptyParts);
    default:
        return {value};
    }
}

// One value per address: the places in column order, the rest labelled.
template <std::size_t N>
void SpreadOverSlots(ContactRecord &contact, const std::array<Field, N> &places, Field overflow,
                     QStringList (*split)(const QString &), QList<LabelledValue> &extra)
{
    QStringList values;
    bool taken = false;
    for (const Field slot : places) {
        const QString &cell = contact.value(slot);
        if (cell.isEmpty())
            continue;
        const QStringList parts = split(cell);
        // The lists are compared, not their sizes, so a split that gives one part with altered
        // text also counts and gets written back.
        taken = taken || parts != QStringList{cell};
        values += parts;
    }
    // Cells of one value each stay in their own columns' places.
    if (!taken)
        return;
    // The parts are copies, so the slots can be overwritten now. If only the third of three slots
    // holds a cell that splits into a and b, the slots end as a, b and empty; without the
    // clearing, the third would repeat both. A fourth value would go to extra.
    for (std::size_t i = 0; i < places.size(); ++i)
        contact.setValue(places[i], qsizetype(i) < values.size() ? values[qsizetype(i)] : QString());
    for (qsizetype i = qsizetype(places.size()); i < values.size(); ++i)
        extra.append({overflow, QString(), values[i]});
}

void SpreadSeveralValues(ContactRecord &contact)
{
    QList<LabelledValue> labelled;
    SpreadOverSlots(contact, kFieldsOf<FieldGroup::Email>, Field::CustomEmail, SplitEmailCell, labelled);
    SpreadOverSlots(contact, kFieldsOf<FieldGroup::Web>, Field::CustomWebPage, SplitWebCell, labelled);
    // The overflow from the slots is already in the list and so comes ahead of the record's own
    // labelled values. Those must be carried over here, split or not, because setLabelled gets the
    // complete new list.
    for (const LabelledValue &value : contact.labelled()) {
        for (const QString &part : SplitFor(value.field, value.value))
            labelled.append({value.field, value.label, part.trimmed()});
    }
    contact.setLabelled(std::move(labelled));
}
} // namespace

std::uint32_t AssignRow(const Workbook &sheet, std::uint32_t row, const FieldMappingList &mappings,
                        ContactRecord &contact)
{
    std::uint32_t emptyCells = 0;
    bool severalValues = false;
    for (const FieldMapping &mapping : mappings) {
        QString text = CellOf(sheet, row, mapping.nExcelField);
        // Counted before the field is looked up, so an empty cell counts even when its pair names
        // no catalogue field. Empty label cells are not counted.
        if (text.isEmpty())
            ++emptyCells;
        const std::optional<Field> field = FieldAt(mapping.nVcardField);
        if (!field)
            continue;
        // A label column matters only for a field that takes one; otherwise the pair is stored as
        // if it had none.
        if (mapping.nLabelColumn >= 0 && TakesKindColumn(*field)) {
            AddByLabel(contact, *field, CellOf(sheet, row, mapping.nLabelColumn), std::move(text));
        } else if (TakesSeveralColumns(*field)) {
            AddToField(contact, *field, mapping.label, std::move(text));
        } else {
            contact.setValue(*field, std::move(text));
        }
    }
    for (const FieldMapping &mapping : mappings) {
        const std::optional<Field> field = FieldAt(mapping.nVcardField);
        severalValues = severalValues || (field && (InfoOf(*field).group == FieldGroup::Email ||
                                                    InfoOf(*field).group == FieldGroup::Web ||
                                                    InfoOf(*field).group == FieldGroup::Custom));
    }
    // This waits until the last pair is stored, because spreading needs the cells of all slots at
    // once to keep the column order.
    if (severalValues)
        SpreadSeveralValues(contact);
    return emptyCells;
}

FieldMappingList WithHeaderLabels(FieldMappingList mappings, const QStringList &columns)
{
    for (FieldMapping &mapping : mappings) {
        const std::optional<Field> field = FieldAt(mapping.nVcardField);
        // A label already given stays, and a pair with a label column is left alone because each
        // row names its own. The bounds check keeps a pair beyond the header from indexing outside
        // the list.
        if (field && InfoOf(*field).group == FieldGroup::Custom && mapping.label.isEmpty() &&
            mapping.nLabelColumn < 0 && mapping.nExcelField >= 0 && mapping.nExcelField < columns.size())
            mapping.label = columns[mapping.nExcelField].trimmed();
    }
    return mappings;
}

FieldMappingList WithUnmappedAsNotes(FieldMappingList mappings, const QStringList &columns)
{
    QSet<std::int32_t> used;
    for (const FieldMapping &mapping : mappings) {
        used.insert(mapping.nExcelField);
        // Label columns count as used, or the labels would turn up again as notes. With three
        // columns, 0 paired and 1 its label column, only column 2 is added.
        if (mapping.nLabelColumn >= 0)
            used.insert(mapping.nLabelColumn);
    }
    for (std::int32_t column = 0; column < std::int32_t(columns.size()); ++column) {
        if (!used.contains(column))
            mappings.append(FieldMapping{column, CatalogueIndexOf(Field::CustomText), columns[column].trimmed(), -1});
    }
    return mappings;
}

void JoinGroups(ContactRecord &contact, const QStringList &runGroups)
{
    // Going through AddToField puts each group on a line of its own after those already there, and
    // skips empty names.
    for (const QString &group : runGroups)
        AddToField(contact, Field::Categories, {}, group);
}
