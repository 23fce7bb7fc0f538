#pragma once

#include <QString>

#include <array>

#include "contact/fieldtable.h"

// The text values of one contact, one per field. The writer only reads it;
// the conversion run resets and refills it for every row.
class ContactRecord {
public:
    [[nodiscard]] const QString &value(Field field) const { return m_values[std::size_t(field)]; }
    void setValue(Field field, QString value) { m_values[std::size_t(field)] = std::move(value); }

    // Empties every value.
    void reset();

private:
    std::array<QString, kFieldCount> m_values;
};
