#pragma once

#include "contact/fieldmapping.h"
#include "core/expected.h"

#include <QStringList>

// One "COLUMN=FIELD" text split at its last "=", the field found.
struct MappingText {
    QString column;
    int fieldIndex = -1;
};

// Checks what can be checked before the workbook is read: the form, the
// field (a catalogue name in any case), each field used once. The error is
// a message for the user.
[[nodiscard]] Expected<QList<MappingText>, QString> ParseMappingTexts(const QStringList &pairs);

// Finds each column: a name as the scan lists it, or its number from 1 when
// no column has that name; each column used once.
[[nodiscard]] Expected<FieldMappingList, QString> ResolveColumns(const QList<MappingText> &texts,
                                                                 const QStringList &columns);

// Whether any of the name fields (catalogue 0 to 5) is mapped.
[[nodiscard]] bool MapsNameField(const FieldMappingList &mappings);

// The catalogue index of a field name in any case, or -1.
[[nodiscard]] int FieldIndexOf(const QString &name);
