/*
 * Translates between catalogue indexes and display names, and fills the field list in the order of
 * kFieldTable.
 */
#include "contact/fieldcatalogue.h"

QString FieldCatalogue::NameOf(int index)
{
    const std::optional<Field> field = FieldAt(index);
    return field ? NameOf(*field) : QString();
}

QString FieldCatalogue::NameOf(Field field)
{
    return QString::fromUtf8(InfoOf(field).name);
}

int FieldCatalogue::IndexOf(const QString &displayName)
{
    for (const FieldInfo &info : kFieldTable) {
        if (displayName == QLatin1String(info.name))
            return CatalogueIndexOf(info.field);
    }
    return -1;
}

void FillCatalogue(FieldList &vcardFields)
{
    // Clearing first keeps a repeated call from doubling the entries and drops earlier mapped
    // marks.
    vcardFields.clear();
    vcardFields.reserve(kFieldCount);
    for (const FieldInfo &info : kFieldTable)
        vcardFields.append(FieldEntry{QString::fromUtf8(info.name), false});
}
