#include "carddav/contactuid.h"

#include "contact/contactrecord.h"
#include "contact/fieldcatalogue.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <array>

namespace {
using Member = QString ContactRecord::*;

// Fixed for this product: the same identity gives the same UID on every
// machine and in every version of the program.
const QUuid kNamespace(QStringLiteral("{6f3c2a41-8d0e-5b7a-9c1f-2e4d5a6b7c80}"));

constexpr std::array<Member, 6> kNameMembers = {
    &ContactRecord::m_strPrefix,   &ContactRecord::m_strFirstName, &ContactRecord::m_strMiddleName,
    &ContactRecord::m_strLastName, &ContactRecord::m_strSuffix,    &ContactRecord::m_strFullName,
};

constexpr std::array<Member, 3> kEmailMembers = {
    &ContactRecord::m_strEmail1,
    &ContactRecord::m_strEmail2,
    &ContactRecord::m_strEmail3,
};

constexpr std::array<Member, 19> kPhoneMembers = {
    &ContactRecord::m_strAssistantPhone, &ContactRecord::m_strBusinessFax,  &ContactRecord::m_strBusinessPhone,
    &ContactRecord::m_strBusinessPhone2, &ContactRecord::m_strCallbackPhone, &ContactRecord::m_strCarPhone,
    &ContactRecord::m_strCompanyPhone,   &ContactRecord::m_strHomeFax,       &ContactRecord::m_strHomePhone,
    &ContactRecord::m_strHomePhone2,     &ContactRecord::m_strIsdn,          &ContactRecord::m_strMobilePhone,
    &ContactRecord::m_strOtherPhone,     &ContactRecord::m_strOtherFax,      &ContactRecord::m_strPager,
    &ContactRecord::m_strPrimaryPhone,   &ContactRecord::m_strRadioPhone,    &ContactRecord::m_strTtyTddPhone,
    &ContactRecord::m_strTelex,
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
QString SortedValues(const ContactRecord &contact, const std::array<Member, N> &members,
                     QString (*normalise)(const QString &))
{
    QStringList values;
    for (const Member member : members) {
        const QString value = normalise(contact.*member);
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
    for (const Member member : kNameMembers)
        names.append(Folded(contact.*member));
    QString identity = names.join(u'\x1f') + u'\x1e' + SortedValues(contact, kEmailMembers, Folded) + u'\x1e' +
                       SortedValues(contact, kPhoneMembers, PhoneDigits);
    if (std::any_of(identity.cbegin(), identity.cend(), [](QChar c) { return c.unicode() >= 0x20; }))
        return identity;
    // Nothing identifies the person: the whole contact does, field by field.
    QStringList fields;
    for (int index = 0; index < FieldCatalogue::kFieldCount; ++index)
        fields.append(Folded(*contact.FieldForIndex(index)));
    return QStringLiteral("all\x1e") + fields.join(u'\x1f');
}
} // namespace

QString ContactUid(const ContactRecord &contact)
{
    return QUuid::createUuidV5(kNamespace, IdentityText(contact)).toString(QUuid::WithoutBraces);
}
