#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

#include "contact/fieldtable.h"

// A value of a custom field under its label, or a value beyond the slots of
// its kind (a fourth e-mail address), which has no label of its own.
struct LabelledValue {
    Field field = Field::CustomText;
    QString label;
    QString value;

    bool operator==(const LabelledValue &) const = default;
};

// The text values of one contact, one per field, and its labelled values in
// the order of their columns. The writer only reads it; the conversion run
// resets and refills it for every row.
class ContactRecord {
public:
    [[nodiscard]] const QString &value(Field field) const { return m_values[std::size_t(field)]; }
    void setValue(Field field, QString value) { m_values[std::size_t(field)] = std::move(value); }

    [[nodiscard]] const QList<LabelledValue> &labelled() const { return m_labelled; }
    void addLabelled(LabelledValue value) { m_labelled.append(std::move(value)); }
    void setLabelled(QList<LabelledValue> values) { m_labelled = std::move(values); }

    // The photo as JPEG, or the address of one, as ReadContactPhoto made
    // them of the Photo cell; the writer writes no other photo.
    [[nodiscard]] const QByteArray &photoJpeg() const { return m_photoJpeg; }
    [[nodiscard]] const QString &photoUrl() const { return m_photoUrl; }
    void setPhoto(QByteArray jpeg, QString url)
    {
        m_photoJpeg = std::move(jpeg);
        m_photoUrl = std::move(url);
    }

    // Empties every value.
    void reset();

private:
    std::array<QString, kFieldCount> m_values;
    QList<LabelledValue> m_labelled;
    QByteArray m_photoJpeg;
    QString m_photoUrl;
};
