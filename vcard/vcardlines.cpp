#include "vcard/vcardlines.h"

#include <array>

#include <QRegularExpression>

#include "contact/contactrecord.h"
#include "vcard/dateconversion.h"

namespace {
using Member = QString ContactRecord::*;

// Prefixes are static text: lines point at them instead of copying.
QByteArray Prefix(const char *text)
{
    return QByteArray::fromRawData(text, qstrlen(text));
}

// Android's importer gives a kind to each telephone by its TYPE values: the
// ones below are those it maps onto the field's own kind (Work Fax, Other,
// Company Main...) and that every other reader accepts. 2.1 repeats TYPE=
// for each value, since Android takes "cell,voice" there as one custom label
// and bare values (TEL;CELL;VOICE, EMAIL;TLX) make 3.0 parsers refuse the
// card; 2.1 allows both forms.
struct TelephoneLine {
    const char *prefix21;
    const char *prefix; // 3.0 and 4.0
    Member member;
};

constexpr std::array<TelephoneLine, 19> kTelephoneLines = {{
    {"TEL;TYPE=work;TYPE=fax", "TEL;TYPE=work,fax", &ContactRecord::m_strBusinessFax},
    {"TEL;TYPE=work;TYPE=voice", "TEL;TYPE=work,voice", &ContactRecord::m_strBusinessPhone},
    {"TEL;TYPE=work;TYPE=voice", "TEL;TYPE=work,voice", &ContactRecord::m_strBusinessPhone2},
    {"TEL;TYPE=car;TYPE=voice", "TEL;TYPE=car,voice", &ContactRecord::m_strCarPhone},
    {"TEL;TYPE=home;TYPE=fax", "TEL;TYPE=home,fax", &ContactRecord::m_strHomeFax},
    {"TEL;TYPE=home;TYPE=voice", "TEL;TYPE=home,voice", &ContactRecord::m_strHomePhone},
    {"TEL;TYPE=home;TYPE=voice", "TEL;TYPE=home,voice", &ContactRecord::m_strHomePhone2},
    {"TEL;TYPE=isdn", "TEL;TYPE=isdn", &ContactRecord::m_strIsdn},
    {"TEL;TYPE=cell;TYPE=voice", "TEL;TYPE=cell,voice", &ContactRecord::m_strMobilePhone},
    // "voice" makes it Other on Android; "msg" alone became a custom label.
    {"TEL;TYPE=msg;TYPE=voice", "TEL;TYPE=msg,voice", &ContactRecord::m_strOtherPhone},
    {"TEL;TYPE=pager", "TEL;TYPE=pager", &ContactRecord::m_strPager},
    // "pref" beside "fax" made Android file it as the main number.
    {"TEL;TYPE=fax", "TEL;TYPE=fax", &ContactRecord::m_strOtherFax},
    {"TEL;TYPE=pref", "TEL;TYPE=pref", &ContactRecord::m_strPrimaryPhone},
    {"TEL;TYPE=voice;TYPE=radio", "TEL;TYPE=voice,radio", &ContactRecord::m_strRadioPhone},
    // 2.1 has telex as a kind of e-mail; Android's kind comes from its own row.
    {"EMAIL;TYPE=tlx", "EMAIL;TYPE=tlx", &ContactRecord::m_strTelex},
    {"TEL;TYPE=tty-tdd", "TEL;TYPE=tty-tdd", &ContactRecord::m_strTtyTddPhone},
    {"TEL;TYPE=voice;TYPE=callback", "TEL;TYPE=voice,callback", &ContactRecord::m_strCallbackPhone},
    {"TEL;TYPE=voice;TYPE=company-main", "TEL;TYPE=voice,company-main", &ContactRecord::m_strCompanyPhone},
    {"TEL;TYPE=voice;TYPE=assistant", "TEL;TYPE=voice,assistant", &ContactRecord::m_strAssistantPhone},
}};

struct TextLine {
    const char *prefix;
    Member member;
};

constexpr std::array<TextLine, 4> kLeadingTextLines = {{
    {"NICKNAME;CHARSET=utf-8", &ContactRecord::m_strNickName},
    {"EMAIL;CHARSET=utf-8", &ContactRecord::m_strEmail1},
    {"EMAIL;CHARSET=utf-8", &ContactRecord::m_strEmail2},
    {"EMAIL;CHARSET=utf-8", &ContactRecord::m_strEmail3},
}};

constexpr std::array<TextLine, 2> kTitleLines = {{
    {"TITLE;CHARSET=utf-8", &ContactRecord::m_strJobTitle},
    {"ROLE;CHARSET=utf-8", &ContactRecord::m_strProfession},
}};

// The names Outlook reads, each with its twins: Android's own relation row
// and, in 4.0, the standard RELATED.
struct RelationLine {
    const char *prefix;
    const char *related40;
    const char *androidType; // ContactsContract Relation.TYPE
    Member member;
};

constexpr std::array<RelationLine, 3> kRelationLines = {{
    {"X-MS-ASSISTANT;CHARSET=utf-8", "RELATED;TYPE=x-assistant;VALUE=text;CHARSET=utf-8", "1",
     &ContactRecord::m_strAssistantName},
    {"X-MS-MANAGER;CHARSET=utf-8", "RELATED;TYPE=x-manager;VALUE=text;CHARSET=utf-8", "7",
     &ContactRecord::m_strManagerName},
    {"X-MS-SPOUSE;CHARSET=utf-8", "RELATED;TYPE=spouse;VALUE=text;CHARSET=utf-8", "14", &ContactRecord::m_strSpouse},
}};

// Quoted-printable is a 2.1 encoding: 3.0 and 4.0 do not allow it, and
// readers that honour it there join an address's lines.
struct PostalLines {
    const char *adrPrefix21;
    const char *adrPrefix;
    const char *labelPrefix21;
    const char *labelPrefix;
    Member extended; // nullptr: always empty
    Member street;
    Member locality;
    Member region;
    Member postalCode;
    Member country;
    Member label;
};

constexpr std::array<PostalLines, 3> kPostalLines = {{
    {"ADR;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "ADR;TYPE=home;CHARSET=utf-8",
     "LABEL;TYPE=home;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "LABEL;TYPE=home;CHARSET=utf-8", nullptr,
     &ContactRecord::m_strHomeStreet, &ContactRecord::m_strHomeCity, &ContactRecord::m_strHomeState,
     &ContactRecord::m_strHomePostalCode, &ContactRecord::m_strHomeCountry, &ContactRecord::m_strHomeAddress},
    {"ADR;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "ADR;TYPE=work;CHARSET=utf-8",
     "LABEL;TYPE=work;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "LABEL;TYPE=work;CHARSET=utf-8",
     &ContactRecord::m_strOfficeAddress, &ContactRecord::m_strBusinessStreet, &ContactRecord::m_strBusinessCity,
     &ContactRecord::m_strBusinessState, &ContactRecord::m_strBusinessPostalCode, &ContactRecord::m_strBusinessCountry,
     &ContactRecord::m_strBusinessAddress},
    {"ADR;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "ADR;TYPE=postal;CHARSET=utf-8",
     "LABEL;TYPE=postal;ENCODING=QUOTED-PRINTABLE;CHARSET=utf-8", "LABEL;TYPE=postal;CHARSET=utf-8", nullptr,
     &ContactRecord::m_strOtherStreet, &ContactRecord::m_strOtherCity, &ContactRecord::m_strOtherState,
     &ContactRecord::m_strOtherPostalCode, &ContactRecord::m_strOtherCountry, &ContactRecord::m_strOtherAddress},
}};

VCardLine Line(const char *prefix, ValueKind kind = ValueKind::Text, ValueCharset charset = ValueCharset::Utf8)
{
    VCardLine line;
    line.prefix = Prefix(prefix);
    line.kind = kind;
    line.charset = charset;
    return line;
}

VCardLine SingleValueLine(const char *prefix, const QString &value, ValueKind kind = ValueKind::Text,
                          ValueCharset charset = ValueCharset::Utf8)
{
    VCardLine line = Line(prefix, kind, charset);
    line.components.append(value);
    return line;
}

// A row Android's importer inserts as it stands: the data kind, then the
// data columns data1..data15, as Android itself writes them.
VCardLine AndroidRow(const char *mimeType, std::initializer_list<QString> data)
{
    static constexpr int kDataColumns = 15;
    VCardLine line = Line("X-ANDROID-CUSTOM;CHARSET=utf-8", ValueKind::AndroidCustom);
    line.components.append(QString::fromLatin1(mimeType));
    for (const QString &value : data)
        line.components.append(value);
    line.components.resize(1 + kDataColumns);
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
    const QString *const parts[] = {&contact.m_strLastName, &contact.m_strFirstName, &contact.m_strMiddleName,
                                    &contact.m_strPrefix, &contact.m_strSuffix};
    const bool bHasParts = std::any_of(std::begin(parts), std::end(parts),
                                       [](const QString *part) { return !part->isEmpty(); });
    if (!bHasParts && contact.m_strFullName.isEmpty())
        return;

    VCardLine n = Line("N;CHARSET=utf-8", ValueKind::Structured);
    if (bHasParts) {
        for (const QString *part : parts)
            n.components.append(*part);
    } else {
        // A full name alone stands as the family name, which every reader
        // displays on its own.
        n.components = {contact.m_strFullName, QString(), QString(), QString(), QString()};
    }

    QString fn = contact.m_strFullName;
    if (fn.isEmpty()) {
        for (const QString *part : {&contact.m_strPrefix, &contact.m_strFirstName, &contact.m_strMiddleName,
                                    &contact.m_strLastName, &contact.m_strSuffix}) {
            if (part->isEmpty())
                continue;
            if (!fn.isEmpty())
                fn += u' ';
            fn += *part;
        }
    }
    lines.append(std::move(n));
    lines.append(SingleValueLine("FN;CHARSET=utf-8", fn));
}

void AddPostalLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    const bool b21 = version == VCardVersion::V21;
    for (const PostalLines &postal : kPostalLines) {
        VCardLine adr = Line(b21 ? postal.adrPrefix21 : postal.adrPrefix, ValueKind::Structured);
        adr.bDeclaresQuotedPrintable = b21;
        adr.components = {
            QString(),
            postal.extended ? contact.*postal.extended : QString(),
            contact.*postal.street,
            contact.*postal.locality,
            contact.*postal.region,
            contact.*postal.postalCode,
            contact.*postal.country,
        };
        lines.append(std::move(adr));
        const QString &label = contact.*postal.label;
        if (!label.isEmpty()) {
            VCardLine labelLine = SingleValueLine(b21 ? postal.labelPrefix21 : postal.labelPrefix, label);
            labelLine.bDeclaresQuotedPrintable = b21;
            lines.append(std::move(labelLine));
        }
    }
}

// A scheme, then only characters a URI may hold.
bool IsUri(const QString &value)
{
    if (!value.contains(u':'))
        return false; // most numbers: no scheme, no need for the expression
    static const QRegularExpression kUri(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+$"));
    return kUri.match(value).hasMatch();
}

void AddTelephoneLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    for (const TelephoneLine &telephone : kTelephoneLines) {
        const QString &value = contact.*telephone.member;
        if (value.isEmpty())
            continue;
        if (version == VCardVersion::V21) {
            lines.append(SingleValueLine(telephone.prefix21, value, ValueKind::Text, ValueCharset::Locale));
        } else if (version == VCardVersion::V40 && IsUri(value)) {
            // 4.0 numbers are URIs when they are one; text otherwise.
            VCardLine line = SingleValueLine(telephone.prefix, value, ValueKind::Verbatim, ValueCharset::Locale);
            line.prefix = line.prefix + ";VALUE=uri";
            lines.append(std::move(line));
        } else {
            lines.append(SingleValueLine(telephone.prefix, value, ValueKind::Text, ValueCharset::Locale));
        }
        if (telephone.member == &ContactRecord::m_strTelex) {
            static const QString kTelexType = QStringLiteral("15"); // Phone.TYPE_TELEX
            lines.append(AndroidRow("vnd.android.cursor.item/phone_v2", {value, kTelexType}));
        }
    }
}

void AddRelationLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    for (const RelationLine &relation : kRelationLines) {
        const QString &value = contact.*relation.member;
        if (value.isEmpty())
            continue;
        lines.append(SingleValueLine(relation.prefix, value));
        if (version == VCardVersion::V40)
            lines.append(SingleValueLine(relation.related40, value));
        lines.append(AndroidRow("vnd.android.cursor.item/relation", {value, QString::fromLatin1(relation.androidType)}));
    }
}

void AddInstantMessagingLines(const ContactRecord &contact, QList<VCardLine> &lines)
{
    if (contact.m_strIMAddress.isEmpty())
        return;
    lines.append(SingleValueLine("X-MS-IMADDRESS;CHARSET=utf-8", contact.m_strIMAddress));
    // Im.TYPE_OTHER; the protocol is not known, so Im.PROTOCOL_CUSTOM.
    lines.append(AndroidRow("vnd.android.cursor.item/im",
                            {contact.m_strIMAddress, QStringLiteral("3"), QString(), QString(), QStringLiteral("-1")}));
}

void AddBirthdayLine(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    if (contact.m_strBirthday.isEmpty())
        return;
    const QString digits = ConvertDate(contact.m_strBirthday);
    if (!digits.isEmpty())
        lines.append(SingleValueLine("BDAY", digits, ValueKind::Verbatim, ValueCharset::Locale));
    else if (version == VCardVersion::V40)
        lines.append(SingleValueLine("BDAY;VALUE=text", contact.m_strBirthday));
}

void AddAnniversaryLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    if (contact.m_strAnniversary.isEmpty())
        return;
    const QString digits = ConvertDate(contact.m_strAnniversary);
    if (digits.isEmpty()) {
        if (version == VCardVersion::V40)
            lines.append(SingleValueLine("ANNIVERSARY;VALUE=text", contact.m_strAnniversary));
        return;
    }
    lines.append(SingleValueLine("X-MS-ANNIVERSARY", digits, ValueKind::Verbatim, ValueCharset::Locale));
    if (version == VCardVersion::V40) {
        lines.append(SingleValueLine("ANNIVERSARY", digits, ValueKind::Verbatim, ValueCharset::Locale));
    } else {
        // Event.TYPE_ANNIVERSARY, in the date form Android keeps its events.
        const QString date = digits.left(4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2);
        lines.append(AndroidRow("vnd.android.cursor.item/contact_event", {date, QStringLiteral("1")}));
    }
}
} // namespace

QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version, const QString &strUid)
{
    QList<VCardLine> lines;
    lines.reserve(56);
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
    if (!strUid.isEmpty())
        lines.append(SingleValueLine("UID", strUid));

    AddNameLines(contact, lines);
    if (!contact.m_strCompany.isEmpty() || !contact.m_strDepartment.isEmpty()) {
        VCardLine org = Line("ORG;CHARSET=utf-8", ValueKind::Structured);
        org.components = {contact.m_strCompany, contact.m_strDepartment};
        lines.append(std::move(org));
    }
    AddTextLines(contact, kLeadingTextLines, lines);
    AddPostalLines(contact, version, lines);
    AddTelephoneLines(contact, version, lines);
    AddTextLines(contact, kTitleLines, lines);
    if (!contact.m_strWebPage.isEmpty())
        lines.append(SingleValueLine("URL;TYPE=work;CHARSET=utf-8", contact.m_strWebPage));
    AddRelationLines(contact, version, lines);
    AddInstantMessagingLines(contact, lines);
    AddBirthdayLine(contact, version, lines);
    AddAnniversaryLines(contact, version, lines);
    if (!contact.m_strNotes.isEmpty()) {
        VCardLine note = SingleValueLine(version == VCardVersion::V21 ? "NOTE;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE"
                                                                      : "NOTE;CHARSET=utf-8",
                                         contact.m_strNotes);
        note.bDeclaresQuotedPrintable = version == VCardVersion::V21;
        lines.append(std::move(note));
    }
    lines.append(Line("END:VCARD"));
    return lines;
}

QStringList DatesNotWritten(const ContactRecord &contact, VCardVersion version)
{
    QStringList notes;
    if (version == VCardVersion::V40)
        return notes; // written as text
    const std::pair<const char *, const QString *> dates[] = {{"birthday", &contact.m_strBirthday},
                                                              {"anniversary", &contact.m_strAnniversary}};
    for (const auto &[what, value] : dates) {
        if (!value->isEmpty() && ConvertDate(*value).isEmpty())
            notes.append(QStringLiteral("%1 \"%2\" is not a date and was not written").arg(QLatin1String(what), *value));
    }
    return notes;
}
