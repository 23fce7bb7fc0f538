#pragma once

#include "contact/fieldmapping.h"

#include <QStringList>

#include <cstdint>

class Workbook;
class ContactRecord;

// Stores the mapped cells of one sheet row (counted from 1) in the record,
// exactly as the text rule gives them, and returns how many of those cells
// were empty. The caller resets the record first. Cells paired with a field
// that takes several columns add up; a pair with a label column puts each
// row's value where its label says; a cell holding several e-mail or web
// addresses becomes one value each, those beyond the catalogue's slots
// labelled values of their kind.
std::uint32_t AssignRow(const Workbook &sheet, std::uint32_t row, const FieldMappingList &mappings,
                        ContactRecord &contact);

// Puts the contact into the run's groups too, after the ones its cells name.
void JoinGroups(ContactRecord &contact, const QStringList &runGroups);

// The pairs with each custom field's label filled in from its column's
// header where none was given.
[[nodiscard]] FieldMappingList WithHeaderLabels(FieldMappingList mappings, const QStringList &columns);

// Pairs every column no pair uses with "Custom Text" under its header, so
// its cells are kept in the note.
[[nodiscard]] FieldMappingList WithUnmappedAsNotes(FieldMappingList mappings, const QStringList &columns);
