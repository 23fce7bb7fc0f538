#pragma once

#include <QList>
#include <QString>

// One entry of the sheet-column list or of the contact-field catalogue.
struct FieldEntry {
    QString strName;
    bool bMapped = false;

    bool operator==(const FieldEntry &) const = default;
};

using FieldList = QList<FieldEntry>;
