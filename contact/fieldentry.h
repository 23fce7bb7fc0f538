#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One entry of the sheet-column list or of the contact-field catalogue.
struct FieldEntry {
    QString strName;
    std::uint8_t bMapped = 0;

    bool operator==(const FieldEntry &) const = default;
};

using FieldList = QList<FieldEntry>;
