#include "vcard/vcardlines.h"

#include <array>

#include "vcard/contactrecord.h"
#include "vcard/dateconversion.h"

namespace {
using Member = QString ContactRecord::*;

struct TelephoneLine {
    const char *type; // the prefix without its ':' or 4.0 value type
    Member member;
};

constexpr std::array<TelephoneLine, 19> kTelephoneLines = {{
    {"TEL;TYPE=work,fax", &ContactRecord::m_strBusinessFax},
    {"TEL;TYPE=work,voice", &ContactRecord::m_strBusinessPhone},
    {"TEL;TYPE=work,voice", &ContactRecord::m_strBusinessPhone2},
    {"TEL;TYPE=car,voice", &ContactRecord::m_strCarPhone},
    {"TEL;TYPE=home,fax", &ContactRecord::m_strHomeFax},
    {"TEL;TYPE=home,voice", &ContactRecord::m_strHomePhone},
    {"TEL;TYPE=home,voice", &ContactRecord::m_strHomePhone2},
    {"TEL;TYPE=isdn", &ContactRecord::m_strIsdn},
    {"TEL;TYPE=cell,voice", &ContactRecord::m_strMobilePhone},
    {"TEL;TYPE=msg", &ContactRecord::m_strOtherPhone},
    {"TEL;TYPE=pager", &ContactRecord::m_strPager},
    {"TEL;TYPE=fax,pref", &ContactRecord::m_strOtherFax},
    {"TEL;TYPE=phone,pref", &ContactRecord::m_strPrimaryPhone},
    {"TEL;VOICE;RADIO", &ContactRecord::m_strRadioPhone},
    {"EMAIL;TLX", &ContactRecord::m_strTelex},
    {"TEL;TTYTDD", &ContactRecord::m_strTtyTddPhone},
    {"TEL;VOICE;CALLBACK", &ContactRecord::m_strCallbackPhone},
    {"TEL;VOICE;COMPANY", &ContactRecord::m_strCompanyPhone},
    {"TEL;VOICE;ASSISTANT", &ContactRecord::m_strAssistantPhone},
}};

struct TextLine {
    const char *name; // the prefix before "CHARSET=utf-8:"
    Member member;
};

constexpr std::array<TextLine, 4> kLeadingTextLines = {{
    {"NICKNAME;", &ContactRecord::m_strNickName},
    {"EMAIL;", &ContactRecord::m_strEmail1},
    {"EMAIL;", &ContactRecord::m_strEmail2},
    {"EMAIL;", &ContactRecord::m_strEmail3},
}};

constexpr std::array<TextLine, 7> kTrailingTextLines = {{
    {"TITLE;", &ContactRecord::m_strJobTitle},
    {"ROLE;", &ContactRecord::m_strProfession},
    {"URL;WORK;", &ContactRecord::m_strWebPage},
    {"X-MS-ASSISTANT;", &ContactRecord::m_strAssistantName},
    {"X-MS-MANAGER;", &ContactRecord::m_strManagerName},
    {"X-MS-SPOUSE;", &ContactRecord::m_strSpouse},
    {"X-MS-IMADDRESS;", &ContactRecord::m_strIMAddress},
}};

struct PostalLines {
    const char *type;
    Member extended; // nullptr: always empty
    Member street;
    Member locality;
    Member region;
    Member postalCode;
    Member country;
    Member label;
};

constexpr std::array<PostalLines, 3> kPostalLines = {{
    {"home", nullptr, &ContactRecord::m_strHomeStreet, &ContactRecord::m_strHomeCity,
     &ContactRecord::m_strHomeState, &ContactRecord::m_strHomePostalCode, &ContactRecord::m_strHomeCountry,
     &ContactRecord::m_strHomeAddress},
    {"work", &ContactRecord::m_strOfficeAddress, &ContactRecord::m_strBusinessStreet,
     &ContactRecord::m_strBusinessCity, &ContactRecord::m_strBusinessState,
     &ContactRecord::m_strBusinessPostalCode, &ContactRecord::m_strBusinessCountry,
     &ContactRecord::m_strBusinessAddress},
    {"postal", nullptr, &ContactRecord::m_strOtherStreet, &ContactRecord::m_strOtherCity,
     &ContactRecord::m_strOtherState, &ContactRecord::m_strOtherPostalCode, &ContactRecord::m_strOtherCountry,
     &ContactRecord::m_strOtherAddress},
}};

const QByteArray kCharset = QByteArrayLiteral("CHARSET=utf-8:");
const QByteArray kQuotedPrintable = QByteArrayLiteral("ENCODING=QUOTED-PRINTABLE;");

VCardLine BareLine(const char *text)
{
    return VCardLine{QByteArray(text), ValueForm::Text, false, {}};
}

VCardLine TextFormLine(const QByteArray &name, const QString &value, bool bKeepsLineBreaks = false)
{
    return VCardLine{name + kCharset, ValueForm::Text, false, {VCardComponent{value, bKeepsLineBreaks}}};
}

template <std::size_t N>
void AddTextLines(const ContactRecord &contact, const std::array<TextLine, N> &table, QList<VCardLine> &lines)
{
    for (const TextLine &text : table) {
        const QString &value = contact.*text.member;
        if (!value.isEmpty())
            lines.append(TextFormLine(text.name, value));
    }
}

void AddNameLines(const ContactRecord &contact, QList<VCardLine> &lines)
{
    VCardLine n{"N;" + kCharset, ValueForm::Text, true, {}};
    QString fn;
    if (!contact.m_strFirstName.isEmpty() || !contact.m_strLastName.isEmpty()) {
        // Commas split the family name into components: the separators they
        // become are real ones, so they are never escaped.
        for (const QString &part : contact.m_strLastName.split(u','))
            n.components.append(VCardComponent{part});
        for (const QString *part : {&contact.m_strFirstName, &contact.m_strMiddleName, &contact.m_strPrefix,
                                    &contact.m_strSuffix})
            n.components.append(VCardComponent{*part});
        for (const QString *part : {&contact.m_strPrefix, &contact.m_strFirstName, &contact.m_strMiddleName,
                                    &contact.m_strLastName}) {
            if (!part->isEmpty())
                fn += *part + u' ';
        }
        fn += contact.m_strSuffix;
    } else if (!contact.m_strFullName.isEmpty()) {
        fn = contact.m_strFullName + u' ';
        n.components.append(VCardComponent{fn});
    } else {
        return;
    }
    lines.append(n);
    lines.append(TextFormLine("FN;", fn));
}

void AddPostalLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    // Quoted-printable is a 2.1 encoding; 3.0 and 4.0 readers that honour it
    // join an address's lines.
    const QByteArray encoding = version == VCardVersion::V21 ? kQuotedPrintable : QByteArray();
    for (const PostalLines &postal : kPostalLines) {
        const QByteArray type = QByteArray("TYPE=") + postal.type + ';';
        VCardLine adr{"ADR;" + type + encoding + kCharset, ValueForm::Text, true, {}};
        adr.components = {
            VCardComponent{},
            VCardComponent{postal.extended ? contact.*postal.extended : QString()},
            VCardComponent{contact.*postal.street, true},
            VCardComponent{contact.*postal.locality},
            VCardComponent{contact.*postal.region},
            VCardComponent{contact.*postal.postalCode},
            VCardComponent{contact.*postal.country},
        };
        lines.append(adr);
        const QString &label = contact.*postal.label;
        if (!label.isEmpty())
            lines.append(TextFormLine("LABEL;" + type + encoding, label, true));
    }
}

void AddTelephoneLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    const QByteArray end = version == VCardVersion::V40 ? QByteArrayLiteral(";VALUE=uri:") : QByteArrayLiteral(":");
    for (const TelephoneLine &telephone : kTelephoneLines) {
        const QString &value = contact.*telephone.member;
        if (!value.isEmpty())
            lines.append(VCardLine{telephone.type + end, ValueForm::Telephone, false, {VCardComponent{value}}});
    }
}

void AddDateLine(const char *prefix, const QString &value, QList<VCardLine> &lines)
{
    if (!value.isEmpty())
        lines.append(VCardLine{prefix, ValueForm::Date, false, {VCardComponent{ConvertDate(value)}}});
}
} // namespace

QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version)
{
    QList<VCardLine> lines;
    lines.reserve(48);
    lines.append(BareLine("BEGIN:VCARD"));
    switch (version) {
    case VCardVersion::V21: lines.append(BareLine("VERSION:2.1")); break;
    case VCardVersion::V30: lines.append(BareLine("VERSION:3.0")); break;
    case VCardVersion::V40: lines.append(BareLine("VERSION:4.0")); break;
    }

    AddNameLines(contact, lines);
    if (!contact.m_strCompany.isEmpty()) {
        lines.append(VCardLine{"ORG;" + kCharset, ValueForm::Text, true,
                               {VCardComponent{contact.m_strCompany}, VCardComponent{contact.m_strDepartment}}});
    }
    AddTextLines(contact, kLeadingTextLines, lines);
    AddPostalLines(contact, version, lines);
    AddTelephoneLines(contact, version, lines);
    AddTextLines(contact, kTrailingTextLines, lines);
    AddDateLine("BDAY:", contact.m_strBirthday, lines);
    AddDateLine("X-MS-ANNIVERSARY:", contact.m_strAnniversary, lines);
    if (!contact.m_strNotes.isEmpty()) {
        lines.append(VCardLine{version == VCardVersion::V21 ? "NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:"
                                                            : "NOTE;CHARSET=utf-8:",
                               ValueForm::Text, false, {VCardComponent{contact.m_strNotes, true}}});
    }
    lines.append(BareLine("END:VCARD"));
    return lines;
}
