#include "vcard/vcardlines.h"

#include <array>

#include <QRegularExpression>

#include "contact/cellvalues.h"
#include "contact/contactdates.h"
#include "contact/contactrecord.h"
#include "contact/personname.h"

#include <QDate>

namespace {
// Prefixes are static text: lines point at them instead of copying.
QByteArray Prefix(const char *text)
{
    // fromRawData keeps the pointer and copies nothing, so text must outlive each line made from
    // it. String literals do; a pointer into a temporary buffer would dangle.
    return QByteArray::fromRawData(text, qstrlen(text));
}

// Android's importer gives a kind to each telephone by its TYPE values: the
// ones below are those it maps onto the field's own kind (Work Fax, Other,
// Company Main...) and that every other reader accepts. 2.1 repeats TYPE=
// for each value, since Android takes "cell,voice" there as one custom label
// and bare values (TEL;CELL;VOICE, EMAIL;TLX) make 3.0 parsers refuse the
// card; 2.1 allows both forms. Numbers are written in this order.
struct TelephoneLine {
    FieldKind kind;
    FieldPart part;
    const char *prefix21;
    const char *prefix; // 3.0 and 4.0
};

constexpr std::array kTelephoneLines = {
    TelephoneLine{FieldKind::Work, FieldPart::Fax, "TEL;TYPE=work;TYPE=fax", "TEL;TYPE=work,fax"},
    TelephoneLine{FieldKind::Work, FieldPart::Number, "TEL;TYPE=work;TYPE=voice", "TEL;TYPE=work,voice"},
    TelephoneLine{FieldKind::Car, FieldPart::Number, "TEL;TYPE=car;TYPE=voice", "TEL;TYPE=car,voice"},
    TelephoneLine{FieldKind::Home, FieldPart::Fax, "TEL;TYPE=home;TYPE=fax", "TEL;TYPE=home,fax"},
    TelephoneLine{FieldKind::Home, FieldPart::Number, "TEL;TYPE=home;TYPE=voice", "TEL;TYPE=home,voice"},
    TelephoneLine{FieldKind::Isdn, FieldPart::Number, "TEL;TYPE=isdn", "TEL;TYPE=isdn"},
    TelephoneLine{FieldKind::Mobile, FieldPart::Number, "TEL;TYPE=cell;TYPE=voice", "TEL;TYPE=cell,voice"},
    // "voice" makes it Other on Android; "msg" alone became a custom label.
    TelephoneLine{FieldKind::Other, FieldPart::Number, "TEL;TYPE=msg;TYPE=voice", "TEL;TYPE=msg,voice"},
    TelephoneLine{FieldKind::Pager, FieldPart::Number, "TEL;TYPE=pager", "TEL;TYPE=pager"},
    // "pref" beside "fax" made Android file it as the main number.
    TelephoneLine{FieldKind::Other, FieldPart::Fax, "TEL;TYPE=fax", "TEL;TYPE=fax"},
    TelephoneLine{FieldKind::Primary, FieldPart::Number, "TEL;TYPE=pref", "TEL;TYPE=pref"},
    TelephoneLine{FieldKind::Radio, FieldPart::Number, "TEL;TYPE=voice;TYPE=radio", "TEL;TYPE=voice,radio"},
    // A number, not 2.1's telex e-mail, which Android files as an e-mail. An
    // x-name is valid in every version and Android shows it as the label
    // "telex"; its own telex kind comes only from an X-ANDROID-CUSTOM row,
    // and that beside any standard line shows the number twice.
    TelephoneLine{FieldKind::Telex, FieldPart::Number, "TEL;TYPE=x-telex", "TEL;TYPE=x-telex"},
    TelephoneLine{FieldKind::TtyTdd, FieldPart::Number, "TEL;TYPE=tty-tdd", "TEL;TYPE=tty-tdd"},
    TelephoneLine{FieldKind::Callback, FieldPart::Number, "TEL;TYPE=voice;TYPE=callback", "TEL;TYPE=voice,callback"},
    TelephoneLine{FieldKind::Company, FieldPart::Number, "TEL;TYPE=voice;TYPE=company-main",
                  "TEL;TYPE=voice,company-main"},
    TelephoneLine{FieldKind::Assistant, FieldPart::Number, "TEL;TYPE=voice;TYPE=assistant", "TEL;TYPE=voice,assistant"},
};

// Each telephone field with its line, in the order above; fields of one
// kind in catalogue order. A telephone field without a line does not compile.
struct TelephoneField {
    Field field;
    const TelephoneLine *line;
};

constexpr auto kTelephoneFields = [] {
    std::array<TelephoneField, kFieldsOf<FieldGroup::Phone>.size()> fields{};
    std::size_t n = 0;
    for (const TelephoneLine &line : kTelephoneLines) {
        for (const Field field : kFieldsOf<FieldGroup::Phone>) {
            if (InfoOf(field).kind == line.kind && InfoOf(field).part == line.part)
                fields.at(n++) = {field, &line};
        }
    }
    if (n != fields.size())
        throw "a telephone field has no line";
    return fields;
}();

struct TitleLine {
    const char *prefix;
    Field field;
};

constexpr std::array kTitleLines = {
    TitleLine{"TITLE", FindField(FieldGroup::Title, FieldKind::Job).value()},
    TitleLine{"ROLE", FindField(FieldGroup::Title, FieldKind::Profession).value()},
};

// The names Outlook reads, each with its twins: Android's own relation row,
// in 3.0 Apple's labelled X-ABRELATEDNAMES and in 4.0 the standard RELATED.
struct RelationLine {
    const char *prefix;
    const char *related40;
    const char *androidType; // ContactsContract Relation.TYPE
    const char *appleLabel;
    Field field;
};

constexpr RelationLine Relation(FieldKind kind, const char *prefix, const char *related40, const char *androidType,
                                const char *appleLabel)
{
    return {prefix, related40, androidType, appleLabel, FindField(FieldGroup::Relation, kind).value()};
}

constexpr std::array kRelationLines = {
    Relation(FieldKind::Assistant, "X-MS-ASSISTANT", "RELATED;TYPE=x-assistant;VALUE=text", "1", "_$!<Assistant>!$_"),
    Relation(FieldKind::Manager, "X-MS-MANAGER", "RELATED;TYPE=x-manager;VALUE=text", "7", "_$!<Manager>!$_"),
    Relation(FieldKind::Spouse, "X-MS-SPOUSE", "RELATED;TYPE=spouse;VALUE=text", "14", "_$!<Spouse>!$_"),
};

// A relation a custom column names by one of the kinds Apple and Android
// have: Apple's label, Android's Relation.TYPE and RFC 6350's RELATED type
// where it has one.
struct RelationKind {
    const char *word;
    const char *appleLabel;
    const char *androidType;
    const char *related40; // none: 4.0 keeps the labelled line alone
};

constexpr RelationKind kRelationKinds[] = {
    {"child", "_$!<Child>!$_", "3", "RELATED;TYPE=child;VALUE=text"},
    {"parent", "_$!<Parent>!$_", "9", "RELATED;TYPE=parent;VALUE=text"},
    {"mother", "_$!<Mother>!$_", "8", nullptr},
    {"father", "_$!<Father>!$_", "5", nullptr},
    {"brother", "_$!<Brother>!$_", "2", nullptr},
    {"sister", "_$!<Sister>!$_", "13", nullptr},
    {"friend", "_$!<Friend>!$_", "6", "RELATED;TYPE=friend;VALUE=text"},
    {"partner", "_$!<Partner>!$_", "10", nullptr},
    {"spouse", "_$!<Spouse>!$_", "14", "RELATED;TYPE=spouse;VALUE=text"},
    {"assistant", "_$!<Assistant>!$_", "1", nullptr},
    {"manager", "_$!<Manager>!$_", "7", nullptr},
};

const RelationKind *KnownRelationKind(const QString &label)
{
    for (const RelationKind &kind : kRelationKinds) {
        if (label.trimmed().compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

constexpr const char *kAppleAnniversary = "_$!<Anniversary>!$_";

// 2.1 writes every address and label quoted-printable; 3.0 and 4.0 do not
// allow it, and readers that honour it there join an address's lines.
struct PostalLines {
    const char *adrPrefix21; // 2.1 repeats TYPE= for each value, as for telephones
    const char *adrPrefix;
    const char *labelPrefix21;
    const char *labelPrefix;
    // The ADR components after the empty post office box; none: always empty.
    std::array<std::optional<Field>, 6> components;
    Field label;
};

constexpr PostalLines Postal(FieldKind kind, const char *adrPrefix21, const char *adrPrefix, const char *labelPrefix21,
                             const char *labelPrefix)
{
    const auto part = [kind](FieldPart part) { return FindField(FieldGroup::Address, kind, part); };
    return {adrPrefix21,
            adrPrefix,
            labelPrefix21,
            labelPrefix,
            {part(FieldPart::Extended), part(FieldPart::Street).value(), part(FieldPart::Locality).value(),
             part(FieldPart::Region).value(), part(FieldPart::PostalCode).value(), part(FieldPart::Country).value()},
            part(FieldPart::Label).value()};
}

constexpr std::array kPostalLines = {
    Postal(FieldKind::Home, "ADR;TYPE=home", "ADR;TYPE=home", "LABEL;TYPE=home", "LABEL;TYPE=home"),
    Postal(FieldKind::Work, "ADR;TYPE=work", "ADR;TYPE=work", "LABEL;TYPE=work", "LABEL;TYPE=work"),
    // "other" makes it Android's and Evolution's Other address; KContacts
    // keeps the kind only as "postal".
    Postal(FieldKind::Other, "ADR;TYPE=other;TYPE=postal", "ADR;TYPE=other,postal", "LABEL;TYPE=other;TYPE=postal",
           "LABEL;TYPE=other,postal"),
};

// N's components, and the order FN joins them in when no full name is given.
constexpr std::array kStructuredName = {NameField(FieldPart::Family), NameField(FieldPart::Given),
                                        NameField(FieldPart::Additional), NameField(FieldPart::Prefix),
                                        NameField(FieldPart::Suffix)};
constexpr std::array kReadingOrder = {NameField(FieldPart::Prefix), NameField(FieldPart::Given),
                                      NameField(FieldPart::Additional), NameField(FieldPart::Family),
                                      NameField(FieldPart::Suffix)};
constexpr Field kFullName = NameField(FieldPart::Full);
constexpr Field kOrganisationName =
    FindField(FieldGroup::Organisation, FieldKind::None, FieldPart::OrganisationName).value();
constexpr Field kOrganisationUnit =
    FindField(FieldGroup::Organisation, FieldKind::None, FieldPart::OrganisationUnit).value();

// Leaves components empty and bDeclaresQuotedPrintable false. A caller whose prefix names the
// encoding sets the flag itself; BEGIN, VERSION and END carry their whole text in the prefix and
// add no component.
VCardLine Line(const char *prefix, ValueKind kind = ValueKind::Text, ValueCharset charset = ValueCharset::Utf8)
{
    VCardLine line;
    line.prefix = Prefix(prefix);
    line.kind = kind;
    line.charset = charset;
    return line;
}

// The value is appended without a test for emptiness, so callers that want no line for an empty
// member check it before the call.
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
    VCardLine line = Line("X-ANDROID-CUSTOM", ValueKind::AndroidCustom);
    line.components.append(QString::fromLatin1(mimeType));
    for (const QString &value : data)
        line.components.append(value);
    line.components.resize(1 + kDataColumns);
    return line;
}

void AddTextLine(const ContactRecord &contact, const char *prefix, Field field, QList<VCardLine> &lines)
{
    const QString &value = contact.value(field);
    if (!value.isEmpty())
        lines.append(SingleValueLine(prefix, value));
}

bool NamesAPerson(const ContactRecord &contact)
{
    return !contact.value(kFullName).isEmpty() ||
           std::any_of(kStructuredName.begin(), kStructuredName.end(),
                       [&](Field part) { return !contact.value(part).isEmpty(); });
}

// N and FN on every card: 3.0 requires both and 4.0 requires FN, and readers
// refuse or show "No Name" without them. A card without a person is named
// after its company.
void AddNameLines(const ContactRecord &contact, QList<VCardLine> &lines)
{
    const QString &fullName = contact.value(kFullName);
    const bool hasParts = std::any_of(kStructuredName.begin(), kStructuredName.end(),
                                      [&](Field part) { return !contact.value(part).isEmpty(); });

    VCardLine n = Line("N", ValueKind::Structured);
    if (hasParts) {
        for (const Field part : kStructuredName)
            n.components.append(contact.value(part));
    } else if (const std::optional<PersonName> split = SplitPersonName(fullName)) {
        n.components = {split->family, split->given, split->additional, split->prefix, split->suffix};
    } else {
        // Not a name that splits: FN alone carries it, so no reader files
        // it under a family name it is not.
        n.components = {QString(), QString(), QString(), QString(), QString()};
    }

    QString fn = fullName;
    if (fn.isEmpty()) {
        for (const Field part : kReadingOrder) {
            const QString &text = contact.value(part);
            if (text.isEmpty())
                continue;
            if (!fn.isEmpty())
                fn += u' ';
            fn += text;
        }
    }
    if (fn.isEmpty())
        fn = contact.value(kOrganisationName);
    lines.append(std::move(n));
    lines.append(SingleValueLine("FN", fn));
}

void AddPostalLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    const bool v21 = version == VCardVersion::V21;
    for (const PostalLines &postal : kPostalLines) {
        // An address of empty parts only is one more empty address in the
        // books that keep it.
        const bool hasParts =
            std::any_of(postal.components.begin(), postal.components.end(),
                        [&](const std::optional<Field> &part) { return part && !contact.value(*part).isEmpty(); });
        if (hasParts) {
            VCardLine adr = Line(v21 ? postal.adrPrefix21 : postal.adrPrefix, ValueKind::Structured);
            adr.declaresQuotedPrintable = v21;
            adr.components.reserve(1 + qsizetype(postal.components.size()));
            adr.components.append(QString());
            for (const std::optional<Field> &component : postal.components)
                adr.components.append(component ? contact.value(*component) : QString());
            lines.append(std::move(adr));
        }
        const QString &label = contact.value(postal.label);
        if (!label.isEmpty()) {
            VCardLine labelLine = SingleValueLine(v21 ? postal.labelPrefix21 : postal.labelPrefix, label);
            labelLine.declaresQuotedPrintable = v21;
            lines.append(std::move(labelLine));
        }
    }
}

// A scheme, then only characters a URI may hold.
bool IsUri(const QString &value)
{
    if (!value.contains(u':'))
        return false; // most numbers: no scheme, no need for the expression
    // Compiled on first use and kept for later calls. The value has to start with a letter and the
    // set holds no space, so "tel:+12345" matches while "12:30" and "Desk: 555" do not.
    static const QRegularExpression kUri(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+$"));
    return kUri.match(value).hasMatch();
}

void AddTelephoneLine(const TelephoneLine &telephone, const QString &value, VCardVersion version,
                      QList<VCardLine> &lines)
{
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
}

void AddTelephoneLines(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    for (const auto &[field, telephone] : kTelephoneFields) {
        const QString &cell = contact.value(field);
        if (cell.isEmpty())
            continue;
        if (InfoOf(field).kind == FieldKind::Telex) {
            AddTelephoneLine(*telephone, cell, version, lines);
            continue;
        }
        // A cell of several numbers, one per line, gives a line of that kind to each.
        static const QRegularExpression kLineBreaks(QStringLiteral("[\r\n]+"));
        for (const QString &value : cell.split(kLineBreaks, Qt::SkipEmptyParts))
            AddTelephoneLine(*telephone, value, version, lines);
    }
}

// A label as a TYPE parameter value: the characters a parameter cannot hold
// unquoted become spaces.
QString LabelAsType(const QString &label)
{
    QString type = label;
    for (QChar &c : type) {
        if (c == u';' || c == u':' || c == u',' || c == u'"' || c == u'\r' || c == u'\n' || c == u'=')
            c = u' ';
    }
    return QStringLiteral("X-") + type.simplified();
}

// Apple's and Google's labelled form: the value and an X-ABLabel tied to it
// by a group name. Android takes the label from the line's own TYPE=X-...,
// so telephones and e-mails carry it there too; with X-ABLabel alone it
// files the value as Other without a label.
void AddLabelledPair(const QByteArray &property, const QString &typeLabel, const LabelledValue &value,
                     ValueCharset charset, int &item, QList<VCardLine> &lines)
{
    const QByteArray group = "item" + QByteArray::number(++item) + '.';
    VCardLine line = Line("", ValueKind::Text, charset);
    line.prefix = group + property;
    if (!typeLabel.isEmpty())
        line.prefix += ";TYPE=" + LabelAsType(typeLabel).toUtf8();
    line.components.append(value.value);
    lines.append(std::move(line));
    VCardLine label = Line("");
    label.prefix = group + "X-ABLabel";
    label.components.append(value.label);
    lines.append(std::move(label));
}

void AddRelationLines(const ContactRecord &contact, VCardVersion version, int &item, QList<VCardLine> &lines)
{
    for (const RelationLine &relation : kRelationLines) {
        const QString &value = contact.value(relation.field);
        if (value.isEmpty())
            continue;
        lines.append(SingleValueLine(relation.prefix, value));
        if (version == VCardVersion::V40)
            lines.append(SingleValueLine(relation.related40, value));
        else if (version == VCardVersion::V30)
            AddLabelledPair("X-ABRELATEDNAMES", {}, {relation.field, QString::fromLatin1(relation.appleLabel), value},
                            ValueCharset::Utf8, item, lines);
        lines.append(
            AndroidRow("vnd.android.cursor.item/relation", {value, QString::fromLatin1(relation.androidType)}));
    }
}

void AddInstantMessagingLines(const ContactRecord &contact, QList<VCardLine> &lines)
{
    const QString &address = contact.value(Field::IMAddress);
    if (address.isEmpty())
        return;
    lines.append(SingleValueLine("X-MS-IMADDRESS", address));
    // Im.TYPE_OTHER; the protocol is not known, so Im.PROTOCOL_CUSTOM.
    lines.append(AndroidRow("vnd.android.cursor.item/im",
                            {address, QStringLiteral("3"), QString(), QString(), QStringLiteral("-1")}));
}

// The year two-digit years are read in when a date reaches the writer as
// the sheet wrote it; a conversion has read its dates by then. Taken once:
// the local date costs a look at the time zone file under a global lock.
int ThisYear()
{
    static const int year = QDate::currentDate().year();
    return year;
}

// The value of a date line: 19851205 with the year; without it 4.0's --1205
// and, in 2.1 and 3.0, --12-05, the form of the readers that keep it
// (Android's importer among them; KContacts and Horde drop either form).
QString DateValue(const CalendarDate &date, VCardVersion version)
{
    if (date.hasYear())
        return QString::asprintf("%04d%02d%02d", date.year, date.month, date.day);
    if (version == VCardVersion::V40)
        return QString::asprintf("--%02d%02d", date.month, date.day);
    return date.isoText();
}

void AddBirthdayLine(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    if (!HasDate(contact, kBirthdayFields))
        return;
    const DateReading birthday = ContactDate(contact, kBirthdayFields, DateOrder::MonthFirst, ThisYear());
    if (birthday.kind == DateReading::Kind::Date) {
        lines.append(
            SingleValueLine("BDAY", DateValue(birthday.date, version), ValueKind::Verbatim, ValueCharset::Locale));
    } else if (birthday.kind == DateReading::Kind::NotADate && version == VCardVersion::V40 &&
               !contact.value(Field::Birthday).isEmpty()) {
        lines.append(SingleValueLine("BDAY;VALUE=text", contact.value(Field::Birthday)));
    }
}

void AddAnniversaryLines(const ContactRecord &contact, VCardVersion version, int &item, QList<VCardLine> &lines)
{
    if (!HasDate(contact, kAnniversaryFields))
        return;
    const DateReading anniversary = ContactDate(contact, kAnniversaryFields, DateOrder::MonthFirst, ThisYear());
    if (anniversary.kind != DateReading::Kind::Date) {
        if (anniversary.kind == DateReading::Kind::NotADate && version == VCardVersion::V40 &&
            !contact.value(Field::Anniversary).isEmpty())
            lines.append(SingleValueLine("ANNIVERSARY;VALUE=text", contact.value(Field::Anniversary)));
        return;
    }
    const QString value = DateValue(anniversary.date, version);
    lines.append(SingleValueLine("X-MS-ANNIVERSARY", value, ValueKind::Verbatim, ValueCharset::Locale));
    if (version == VCardVersion::V40) {
        lines.append(SingleValueLine("ANNIVERSARY", value, ValueKind::Verbatim, ValueCharset::Locale));
    } else {
        // Event.TYPE_ANNIVERSARY, in the date form Android keeps its events
        // (--12-05 without the year).
        lines.append(
            AndroidRow("vnd.android.cursor.item/contact_event", {anniversary.date.isoText(), QStringLiteral("1")}));
        // Apple's and Google's anniversary, which they read in 3.0 only.
        if (version == VCardVersion::V30)
            AddLabelledPair("X-ABDATE", {},
                            {Field::Anniversary, QString::fromLatin1(kAppleAnniversary), anniversary.date.isoText()},
                            ValueCharset::Locale, item, lines);
    }
}

// The catalogue's own line for a label that names a kind of telephone
// (a second Work number), or none.
const TelephoneLine *StandardTelephoneLine(const QString &label)
{
    static const std::pair<const char *, std::pair<FieldKind, FieldPart>> kWords[] = {
        {"work", {FieldKind::Work, FieldPart::Number}},     {"home", {FieldKind::Home, FieldPart::Number}},
        {"mobile", {FieldKind::Mobile, FieldPart::Number}}, {"other", {FieldKind::Other, FieldPart::Number}},
        {"main", {FieldKind::Primary, FieldPart::Number}},  {"work fax", {FieldKind::Work, FieldPart::Fax}},
        {"home fax", {FieldKind::Home, FieldPart::Fax}},    {"pager", {FieldKind::Pager, FieldPart::Number}},
    };
    for (const auto &[word, kind] : kWords) {
        if (label.compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            continue;
        for (const TelephoneLine &line : kTelephoneLines) {
            if (line.kind == kind.first && line.part == kind.second)
                return &line;
        }
    }
    return nullptr;
}

bool IsEmailKind(const QString &label)
{
    return label.compare(QLatin1String("home"), Qt::CaseInsensitive) == 0 ||
           label.compare(QLatin1String("work"), Qt::CaseInsensitive) == 0;
}

void AddLabelledLines(const ContactRecord &contact, VCardVersion version, int &item, QList<VCardLine> &lines)
{
    const bool v21 = version == VCardVersion::V21;
    for (const LabelledValue &value : contact.labelled()) {
        switch (value.field) {
        case Field::CustomPhone:
            if (const TelephoneLine *standard = StandardTelephoneLine(value.label))
                lines.append(SingleValueLine(v21 ? standard->prefix21 : standard->prefix, value.value, ValueKind::Text,
                                             ValueCharset::Locale));
            else if (value.label.isEmpty())
                lines.append(SingleValueLine("TEL", value.value, ValueKind::Text, ValueCharset::Locale));
            else
                AddLabelledPair("TEL", value.label, value, ValueCharset::Locale, item, lines);
            break;
        case Field::CustomEmail:
            if (value.label.isEmpty()) {
                lines.append(SingleValueLine("EMAIL", value.value));
            } else if (IsEmailKind(value.label)) {
                VCardLine line = SingleValueLine("", value.value);
                line.prefix = "EMAIL;TYPE=" + value.label.toLower().toLatin1();
                lines.append(std::move(line));
            } else {
                AddLabelledPair("EMAIL", value.label, value, ValueCharset::Utf8, item, lines);
            }
            break;
        case Field::CustomWebPage:
            // Android keeps no label on a web address: written once, labelled
            // for the readers that show one.
            if (value.label.isEmpty())
                lines.append(SingleValueLine("URL", value.value));
            else
                AddLabelledPair("URL", {}, value, ValueCharset::Utf8, item, lines);
            break;
        case Field::CustomRelation:
            if (const RelationKind *kind = KnownRelationKind(value.label)) {
                // Apple's own label and Android's own kind for a kind they both
                // have; in 4.0 RELATED instead where it has the kind, which
                // ez-vcard and the apps on it show as the relation itself.
                if (version == VCardVersion::V40 && kind->related40)
                    lines.append(SingleValueLine(kind->related40, value.value));
                else
                    AddLabelledPair("X-ABRELATEDNAMES", {},
                                    {value.field, QString::fromLatin1(kind->appleLabel), value.value},
                                    ValueCharset::Utf8, item, lines);
                lines.append(AndroidRow("vnd.android.cursor.item/relation",
                                        {value.value, QString::fromLatin1(kind->androidType)}));
                break;
            }
            AddLabelledPair("X-ABRELATEDNAMES", {}, value, ValueCharset::Utf8, item, lines);
            // Relation.TYPE_CUSTOM with its label: Android reads no X-AB line.
            lines.append(
                AndroidRow("vnd.android.cursor.item/relation", {value.value, QStringLiteral("0"), value.label}));
            break;
        case Field::CustomDate: {
            const DateReading reading = ReadDateText(value.value, DateOrder::MonthFirst, ThisYear());
            if (reading.kind != DateReading::Kind::Date)
                break; // kept in the note instead
            const QString date = reading.date.isoText();
            AddLabelledPair("X-ABDATE", {}, {value.field, value.label, date}, ValueCharset::Locale, item, lines);
            // Event.TYPE_CUSTOM with its label.
            lines.append(AndroidRow("vnd.android.cursor.item/contact_event", {date, QStringLiteral("0"), value.label}));
            break;
        }
        default:
            break; // text goes into the note
        }
    }
}

// The note with the labelled text after it, one "Label: value" line each,
// and the custom dates that are no date.
QString NoteText(const ContactRecord &contact)
{
    QString note = contact.value(Field::Notes);
    for (const LabelledValue &value : contact.labelled()) {
        const bool asText =
            value.field == Field::CustomText ||
            (value.field == Field::CustomDate &&
             ReadDateText(value.value, DateOrder::MonthFirst, ThisYear()).kind == DateReading::Kind::NotADate);
        if (!asText)
            continue;
        if (!note.isEmpty())
            note += u'\n';
        note += value.label.isEmpty() ? value.value : value.label + QStringLiteral(": ") + value.value;
    }
    return note;
}

// The photo in each version's own form, or the address it is at.
void AddPhotoLine(const ContactRecord &contact, VCardVersion version, QList<VCardLine> &lines)
{
    if (!contact.photoJpeg().isEmpty()) {
        const QString base64 = QString::fromLatin1(contact.photoJpeg().toBase64());
        VCardLine line;
        line.kind = ValueKind::Verbatim;
        line.charset = ValueCharset::Ascii;
        line.folded = true;
        switch (version) {
        case VCardVersion::V21:
            line.prefix = "PHOTO;ENCODING=BASE64;TYPE=JPEG";
            line.components.append(base64);
            break;
        case VCardVersion::V30:
            line.prefix = "PHOTO;ENCODING=b;TYPE=JPEG";
            line.components.append(base64);
            break;
        case VCardVersion::V40:
            line.prefix = "PHOTO";
            line.components.append(QStringLiteral("data:image/jpeg;base64,") + base64);
            break;
        }
        lines.append(std::move(line));
    } else if (!contact.photoUrl().isEmpty()) {
        const char *prefix = version == VCardVersion::V21   ? "PHOTO;VALUE=URL"
                             : version == VCardVersion::V30 ? "PHOTO;VALUE=uri"
                                                            : "PHOTO";
        lines.append(SingleValueLine(prefix, contact.photoUrl(), ValueKind::Verbatim, ValueCharset::Ascii));
    }
}

void AddCategoriesLine(const ContactRecord &contact, QList<VCardLine> &lines)
{
    const QStringList groups = SplitCategories(contact.value(Field::Categories));
    if (groups.isEmpty())
        return;
    VCardLine line = Line("CATEGORIES", ValueKind::List);
    for (const QString &group : groups)
        line.components.append(group);
    lines.append(std::move(line));
}
} // namespace

QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version, const QString &uid)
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
    if (!uid.isEmpty())
        lines.append(SingleValueLine("UID", uid, ValueKind::Text, ValueCharset::Ascii));

    AddNameLines(contact, lines);
    const QString &company = contact.value(kOrganisationName);
    const QString &unit = contact.value(kOrganisationUnit);
    if (!company.isEmpty() || !unit.isEmpty()) {
        VCardLine org = Line("ORG", ValueKind::Structured);
        org.components = {company, unit};
        lines.append(std::move(org));
    }
    // Apple's books list and sort a card without a person by its company.
    if (!company.isEmpty() && !NamesAPerson(contact))
        lines.append(
            SingleValueLine("X-ABShowAs", QStringLiteral("COMPANY"), ValueKind::Verbatim, ValueCharset::Ascii));
    AddTextLine(contact, "NICKNAME", Field::NickName, lines);
    for (const Field email : kFieldsOf<FieldGroup::Email>)
        AddTextLine(contact, "EMAIL", email, lines);
    AddPostalLines(contact, version, lines);
    AddTelephoneLines(contact, version, lines);
    for (const TitleLine &title : kTitleLines)
        AddTextLine(contact, title.prefix, title.field, lines);
    AddTextLine(contact, "URL;TYPE=work", Field::WebPage, lines);
    int item = 0; // the group names of Apple's labelled lines: item1, item2...
    AddRelationLines(contact, version, item, lines);
    AddInstantMessagingLines(contact, lines);
    AddBirthdayLine(contact, version, lines);
    AddAnniversaryLines(contact, version, item, lines);
    AddLabelledLines(contact, version, item, lines);
    AddCategoriesLine(contact, lines);
    if (const QString notes = NoteText(contact); !notes.isEmpty()) {
        VCardLine note = SingleValueLine("NOTE", notes);
        note.declaresQuotedPrintable = version == VCardVersion::V21;
        lines.append(std::move(note));
    }
    AddPhotoLine(contact, version, lines);
    lines.append(Line("END:VCARD"));
    return lines;
}

QStringList DatesNotWritten(const ContactRecord &contact, VCardVersion version)
{
    QStringList notes;
    for (const DateFields &fields : kContactDates) {
        if (!HasDate(contact, fields))
            continue;
        if (ContactDate(contact, fields, DateOrder::MonthFirst, ThisYear()).kind != DateReading::Kind::NotADate)
            continue;
        QString note = DateNotReadNote(contact, fields);
        // 4.0 keeps a whole value that is not a date as text.
        if (version == VCardVersion::V40 && !contact.value(fields.whole).isEmpty())
            note.replace(QLatin1String("was not written"), kWrittenAsText);
        notes.append(note);
    }
    return notes;
}
