#include "contact/contactidentity.h"

#include "contact/contactrecord.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <array>

namespace {
// Fixed for this product: the same identity gives the same UID on every
// machine and in every version of the program.
const QUuid kNamespace(QStringLiteral("{6f3c2a41-8d0e-5b7a-9c1f-2e4d5a6b7c80}"));

// Reading order, then the full name; the UID of every card uploaded so far
// depends on this order.
constexpr std::array kIdentityNames = {
    NameField(FieldPart::Prefix), NameField(FieldPart::Given),  NameField(FieldPart::Additional),
    NameField(FieldPart::Family), NameField(FieldPart::Suffix), NameField(FieldPart::Full),
};

QString Folded(const QString &text)
{
    return text.simplified().toCaseFolded();
}

// "+1 (555) 010-2030" and "+15550102030" are one number.
QString PhoneDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit() || (c == u'+' && digits.isEmpty()))
            digits.append(c);
    }
    // A value with no digits at all (an extension name, a telex code) is kept as text.
    return digits.isEmpty() || digits == QLatin1String("+") ? Folded(text) : digits;
}

// The sorted, de-duplicated non-empty values, so their column order does not matter.
template <std::size_t N>
QString SortedValues(const ContactRecord &contact, const std::array<Field, N> &fields,
                     QString (*normalise)(const QString &))
{
    QStringList values;
    for (const Field field : fields) {
        const QString value = normalise(contact.value(field));
        if (!value.isEmpty())
            values.append(value);
    }
    values.sort();
    values.removeDuplicates();
    return values.join(u'\x1f');
}

QString IdentityText(const ContactRecord &contact)
{
    QStringList names;
    for (const Field field : kIdentityNames)
        names.append(Folded(contact.value(field)));
    QString identity = names.join(u'\x1f') + u'\x1e' + SortedValues(contact, kFieldsOf<FieldGroup::Email>, Folded) +
                       u'\x1e' + SortedValues(contact, kFieldsOf<FieldGroup::Phone>, PhoneDigits);
    if (std::any_of(identity.cbegin(), identity.cend(), [](QChar c) { return c.unicode() >= 0x20; }))
        return identity;
    // Nothing identifies the person: the whole contact does, field by field.
    QStringList fields;
    for (const FieldInfo &info : kFieldTable)
        fields.append(Folded(contact.value(info.field)));
    return QStringLiteral("all\x1e") + fields.join(u'\x1f');
}
} // namespace

QString ContactUid(const ContactRecord &contact)
{
    return QUuid::createUuidV5(kNamespace, IdentityText(contact)).toString(QUuid::WithoutBraces);
}
