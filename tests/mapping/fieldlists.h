#pragma once

#include "contact/fieldcatalogue.h"
#include "contact/fieldentry.h"

#include <QStringList>

// Sheet columns with the given headers, none in use.
inline FieldList ColumnsOf(const QStringList &headers)
{
    FieldList columns;
    for (const QString &header : headers)
        columns.append(FieldEntry{header, false});
    return columns;
}

// The 60 contact fields, none in use.
inline FieldList Catalogue()
{
    FieldList fields;
    FillCatalogue(fields);
    return fields;
}
