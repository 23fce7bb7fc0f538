#include "contact/contactidentity.h"

#include "contact/contactrecord.h"
#include "contact/phonecell.h"

#include <QStringList>
#include <QUuid>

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

// "+1 (555) 010-2030" and "+15550102030" are one number, and so are
// "030 1234567" and "+49 30 1234567" for Germany.
QString ComparableNumber(const QString &text, const QString &region)
{
    const QString number = ComparablePhoneNumber(text, region);
    // A value with no digits at all (an extension name, a telex code) is kept as text.
    return number.isEmpty() || number == QLatin1String("+") ? Folded(text) : number;
}

// The first non-empty value in field order; a cell of several lines gives
// its first line that is not empty.
template <std::size_t N, typename Normalise>
QString FirstValue(const ContactRecord &contact, const std::array<Field, N> &fields, Normalise normalise)
{
    for (const Field field : fields) {
        for (const QString &line : contact.value(field).split(u'\n')) {
            const QString value = normalise(line);
            if (!value.isEmpty())
                return value;
        }
    }
    return {};
}

QString IdentityText(const ContactRecord &contact, const QString &phoneRegion)
{
    QStringList names;
    bool named = false;
    for (const Field field : kIdentityNames) {
        names.append(Folded(contact.value(field)));
        named = named || !names.constLast().isEmpty();
    }
    const QString email = FirstValue(contact, kFieldsOf<FieldGroup::Email>, Folded);
    if (named || !email.isEmpty())
        return names.join(u'\x1f') + u'\x1e' + email;
    const QString company = Folded(contact.value(Field::Company));
    const QString number = FirstValue(contact, kFieldsOf<FieldGroup::Phone>,
                                      [&](const QString &text) { return ComparableNumber(text, phoneRegion); });
    if (!company.isEmpty() || !number.isEmpty())
        return QStringLiteral("company\x1e") + company + u'\x1e' + number;
    // Nothing identifies the person: the whole contact does, field by field.
    // The sixty first fields always, the later ones only when they hold
    // something, so the contacts of older sheets keep their UIDs.
    constexpr int kFirstFields = 60;
    QStringList fields;
    for (const FieldInfo &info : kFieldTable) {
        const QString value = Folded(contact.value(info.field));
        if (CatalogueIndexOf(info.field) < kFirstFields)
            fields.append(value);
        else if (!value.isEmpty())
            fields.append(QString::number(CatalogueIndexOf(info.field)) + u'=' + value);
    }
    for (const LabelledValue &value : contact.labelled())
        fields.append(value.label + u'=' + Folded(value.value));
    return QStringLiteral("all\x1e") + fields.join(u'\x1f');
}
} // namespace

QString ContactUid(const ContactRecord &contact, const QString &phoneRegion)
{
    return QUuid::createUuidV5(kNamespace, IdentityText(contact, phoneRegion)).toString(QUuid::WithoutBraces);
}

QString RepeatedContactUid(const QString &uid, int repeat)
{
    return QUuid::createUuidV5(kNamespace, uid + QStringLiteral("\x1e") + QString::number(repeat))
        .toString(QUuid::WithoutBraces);
}
