#include "vcard/vcardlines.h"

#include <array>

#include "vcard/contactrecord.h"
#include "vcard/dateconversion.h"

namespace {
using Member = QString ContactRecord::*;

// Prefixes are static text: lines point at them instead of copying.
QByteArray Prefix(const char *text)
{
    return QByteArray::fromRawData(text, qstrlen(text));
}

struct TelephoneLine {
    const char *prefix;   // 2.1 and 3.0
    const char *prefix40; // 4.0
    Member member;
};

constexpr std::array<TelephoneLine, 19> kTelephoneLines = {{
    {"TEL;TYPE=work,fax:", "TEL;TYPE=work,fax;VALUE=uri:", &ContactRecord::m_strBusinessFax},
    {"TEL;TYPE=work,voice:", "TEL;TYPE=work,voice;VALUE=uri:", &ContactRecord::m_strBusinessPhone},
    {"TEL;TYPE=work,voice:", "TEL;TYPE=work,voice;VALUE=uri:", &ContactRecord::m_strBusinessPhone2},
    {"TEL;TYPE=car,voice:", "TEL;TYPE=car,voice;VALUE=uri:", &ContactRecord::m_strCarPhone},
    {"TEL;TYPE=home,fax:", "TEL;TYPE=home,fax;VALUE=uri:", &ContactRecord::m_strHomeFax},
    {"TEL;TYPE=home,voice:", "TEL;TYPE=home,voice;VALUE=uri:", &ContactRecord::m_strHomePhone},
    {"TEL;TYPE=home,voice:", "TEL;TYPE=home,voice;VALUE=uri:", &ContactRecord::m_strHomePhone2},
    {"TEL;TYPE=isdn:", "TEL;TYPE=isdn;VALUE=uri:", &ContactRecord::m_strIsdn},
    {"TEL;TYPE=cell,voice:", "TEL;TYPE=cell,voice;VALUE=uri:", &ContactRecord::m_strMobilePhone},
    {"TEL;TYPE=msg:", "TEL;TYPE=msg;VALUE=uri:", &ContactRecord::m_strOtherPhone},
    {"TEL;TYPE=pager:", "TEL;TYPE=pager;VALUE=uri:", &ContactRecord::m_strPager},
    {"TEL;TYPE=fax,pref:", "TEL;TYPE=fax,pref;VALUE=uri:", &ContactRecord::m_strOtherFax},
    {"TEL;TYPE=phone,pref:", "TEL;TYPE=phone,pref;VALUE=uri:", &ContactRecord::m_strPrimaryPhone},
    {"TEL;VOICE;RADIO:", "TEL;VOICE;RADIO;VALUE=uri:", &ContactRecord::m_strRadioPhone},
    {"EMAIL;TLX:", "EMAIL;TLX;VALUE=uri:", &ContactRecord::m_strTelex},
    {"TEL;TTYTDD:", "TEL;TTYTDD;VALUE=uri:", &ContactRecord::m_strTtyTddPhone},
    {"TEL;VOICE;CALLBACK:", "TEL;VOICE;CALLBACK;VALUE=uri:", &ContactRecord::m_strCallbackPhone},
    {"TEL;VOICE;COMPANY:", "TEL;VOICE;COMPANY;VALUE=uri:", &ContactRecord::m_strCompanyPhone},
    {"TEL;VOICE;ASSISTANT:", "TEL;VOICE;ASSISTANT;VALUE=uri:", &ContactRecord::m_strAssistantPhone},
}};

struct TextLine {
    const char *prefix;
    Member member;
};

constexpr std::array<TextLine, 4> kLeadingTextLines = {{
    {"NICKNAME;CHARSET=utf-8:", &ContactRecord::m_strNickName},
    {"EMAIL;CHARSET=utf-8:", &ContactRecord::m_strEmail1},
    {"EMAIL;CHARSET=utf-8:", &ContactRecord::m_strEmail2},
    {"EMAIL;CHARSET=utf-8:", &ContactRecord::m_strEmail3},
}};

constexpr std::array<TextLine, 7> kTrailingTextLines = {{
    {"TITLE;CHARSET=utf-8:", &ContactRecord::m_strJobTitle},
    {"ROLE;CHARSET=utf-8:", &ContactRecord::m_strProfession},
    {"URL;WORK;CHARSET=utf-8:", &ContactRecord::m_strWebPage},
    {"X-MS-ASSISTANT;CHARSET=utf-8:", &ContactRecord::m_strAssistantName},
    {"X-MS-MANAGER;CHARSET=utf-8:", &ContactRecord::m_strManagerName},
    {"X-MS-SPOUSE;CHARSET=utf-8:", &ContactRecord::m_strSpouse},
    {"X-MS-IMADDRESS;CHARSET=utf-8:", &ContactRecord::m_strIMAddress},
}};

// Quoted-printable is a 2.1 encoding: 3.0 and 4.0 do not allow it, and
// readers that honour it there join an address's lines.
struct PostalLines {
    const char *adrPrefix;     // 2.1
    const char *adrPrefix30;   // 3.0 and 4.0
    const char *labelPrefix;   // 2.1
    const char *labelPrefix30; // 3.0 and 4.0
    Member extended;           // nullptr: always empty
    Member street;
    Member locality;
    Member region;
    Member postalCode;
    Member country;
    Member label;
};

constexpr std::array<PostalLines, 3> kPostalLines = {{
    {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "ADR;TYPE=home;CHARSET=utf-8:",
     "LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "LABEL;TYPE=home;CHARSET=utf-8:", nullptr,
     &ContactRecord::m_strHomeStreet, &ContactRecord::m_strHomeCity, &ContactRecord::m_strHomeState,
     &ContactRecord::m_strHomePostalCode, &ContactRecord::m_strHomeCountry, &ContactRecord::m_strHomeAddress},
    {"ADR;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "ADR;TYPE=work;CHARSET=utf-8:",
     "LABEL;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "LABEL;TYPE=work;CHARSET=utf-8:",
     &ContactRecord::m_strOfficeAddress, &ContactRecord::m_strBusinessStreet, &ContactRecord::m_strBusinessCity,
     &ContactRecord::m_strBusinessState, &ContactRecord::m_strBusinessPostalCode, &ContactRecord::m_strBusinessCountry,
     &ContactRecord::m_strBusinessAddress},
    {"ADR;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "ADR;TYPE=postal;CHARSET=utf-8:",
     "LABEL;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8:", "LABEL;TYPE=postal;CHARSET=utf-8:", nullptr,
     &ContactRecord::m_strOtherStreet, &ContactRecord::m_strOtherCity, &ContactRecord::m_strOtherState,
     &ContactRecord::m_strOtherPostalCode, &ContactRecord::m_strOtherCountry, &ContactRecord::m_strOtherAddress},
}};

VCardLine Line(const char *prefix, ValueForm form = ValueForm::Text, bool bStructured = false)
{
    return VCardLine{Prefix(prefix), form, bStructured, {}};
}

VCardLine SingleValueLine(const char *prefix, const QString &value, ValueForm form = ValueForm::Text,
                          bool bKeepsLineBreaks = false)
{
    VCardLine line = Line(prefix, form);
    line.components.append(VCardComponent{value, bKeepsLineBreaks});
    return line;
}

template <std::size_t N>
void AddTextLines(const ContactRecord &contact, const std::array<TextLine, N> &table, QList<VCardLine> &lines)
{
    for (const TextLine &text : table) {
        const QString &value = contact.*text.member;
        if (!value.isEmpty())
            lines.append(SingleValueLine(text.prefix, value));
    }
}

void AddNameLines(const ContactRecord &contact, QList<VCardLine> &lines)
{
    VCardLine n = Line("N;CHARSET=utf-8:", ValueForm::Text, true);
    QString fn;
    if (!contact.m_strFirstName.isEmpty() || !contact.m_strLastName.isEmpty()) {
        // Commas split the family name into components: the separators they
        // become are real ones, so they are never escaped.
        for (const QString &part : contact.m_strLastName.split(u','))
            n.components.append(VCardComponent{part});
        for (const QString *part :
             {&contact.m_strFirstName, &contact.m_strMiddleName, &contact.m_strPrefix, &contact.m_strSuffix})
            n.components.append(VCardComponent{*part});
        for (const QString *part :
             {&contact.m_strPrefix, &contact.m_strFirstName, &contact.m_strMiddleName, &contact.m_strLastName}) {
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
    lines.append(std::move(n));
    lines.append(SingleValueLine("FN;CHARSET=utf-8:", fn));
}

void AddPostalLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    const bool b21 = version == VCardVersion::V21;
    for (const PostalLines &postal : kPostalLines) {
        VCardLine adr = Line(b21 ? postal.adrPrefix : postal.adrPrefix30, ValueForm::Text, true);
        adr.components = {
            VCardComponent{},
            VCardComponent{postal.extended ? contact.*postal.extended : QString()},
            VCardComponent{contact.*postal.street, true},
            VCardComponent{contact.*postal.locality},
            VCardComponent{contact.*postal.region},
            VCardComponent{contact.*postal.postalCode},
            VCardComponent{contact.*postal.country},
        };
        lines.append(std::move(adr));
        const QString &label = contact.*postal.label;
        if (!label.isEmpty()) {
            lines.append(
                SingleValueLine(b21 ? postal.labelPrefix : postal.labelPrefix30, label, ValueForm::Text, true));
        }
    }
}

void AddTelephoneLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    for (const TelephoneLine &telephone : kTelephoneLines) {
        const QString &value = contact.*telephone.member;
        if (!value.isEmpty()) {
            lines.append(SingleValueLine(version == VCardVersion::V40 ? telephone.prefix40 : telephone.prefix, value,
                                         ValueForm::Telephone));
        }
    }
}

void AddDateLine(const char *prefix, const QString &value, QList<VCardLine> &lines)
{
    if (!value.isEmpty())
        lines.append(SingleValueLine(prefix, ConvertDate(value), ValueForm::Date));
}
} // namespace

QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version)
{
    QList<VCardLine> lines;
    lines.reserve(48);
    lines.append(Line("BEGIN:VCARD"));
    switch (version) {
    case VCardVersion::V21:
        lines.append(Line("VERSION:2.1"));
        break;
    case VCardVersion::V30:
        lines.append(Line("VERSION:3.0"));
        break;
    case VCardVersion::V40:
        lines.append(Line("VERSION:4.0"));
        break;
    }

    AddNameLines(contact, lines);
    if (!contact.m_strCompany.isEmpty()) {
        VCardLine org = Line("ORG;CHARSET=utf-8:", ValueForm::Text, true);
        org.components = {VCardComponent{contact.m_strCompany}, VCardComponent{contact.m_strDepartment}};
        lines.append(std::move(org));
    }
    AddTextLines(contact, kLeadingTextLines, lines);
    AddPostalLines(contact, version, lines);
    AddTelephoneLines(contact, version, lines);
    AddTextLines(contact, kTrailingTextLines, lines);
    AddDateLine("BDAY:", contact.m_strBirthday, lines);
    AddDateLine("X-MS-ANNIVERSARY:", contact.m_strAnniversary, lines);
    if (!contact.m_strNotes.isEmpty()) {
        lines.append(SingleValueLine(version == VCardVersion::V21 ? "NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:"
                                                                  : "NOTE;CHARSET=utf-8:",
                                     contact.m_strNotes, ValueForm::Text, true));
    }
    lines.append(Line("END:VCARD"));
    return lines;
}
