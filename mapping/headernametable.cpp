#include "mapping/headernametable.h"

#include <algorithm>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "contact/fieldcatalogue.h"
#include "mapping/headerkey.h"

namespace {
// The catalogue's three addresses, by the name the table file gives each.
struct Place {
    const char *kind;
    FieldKind fieldKind;
};
constexpr Place kPlaces[] = {
    {"Home", FieldKind::Home},
    {"Business", FieldKind::Work},
    {"Other", FieldKind::Other},
};

int AddressField(const Place &place, FieldPart part)
{
    return CatalogueIndexOf(FindField(FieldGroup::Address, place.fieldKind, part).value());
}

// "Ville#2" -> ("ville", 2); "Ville" -> ("ville", 0).
std::pair<QString, int> KeyAndOccurrence(const QString &header)
{
    // A hash at the very start, or one not followed by a number from 1, is no occurrence mark. It
    // stays in the header and HeaderKey drops it: "Ville#0" gives ("ville0", 0).
    const qsizetype hash = header.lastIndexOf(u'#');
    if (hash > 0) {
        bool isNumber = false;
        const int occurrence = header.mid(hash + 1).toInt(&isNumber);
        if (isNumber && occurrence > 0)
            return {HeaderKey(header.left(hash)), occurrence};
    }
    return {HeaderKey(header), 0};
}

// Occurrence 0 stands for no particular column and gets no suffix. A HeaderKey never contains "#",
// so "ville#2" cannot clash with a plain key.
QString StyleKey(const QString &key, int occurrence)
{
    return occurrence > 0 ? key + u'#' + QString::number(occurrence) : key;
}
} // namespace

const HeaderNameTable &HeaderNameTable::Builtin()
{
    // Built at the first call and then kept; C++ runs this initialisation once even if several
    // threads arrive together.
    static const HeaderNameTable table = [] {
        QFile file(QStringLiteral(":/mapping/headernames.json"));
        // Without the file the display names still match.
        return FromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("{}"));
    }();
    return table;
}

HeaderNameTable HeaderNameTable::FromJson(const QByteArray &json)
{
    HeaderNameTable table;
    // A field's own display name always stands for it; "Birth Day" has the
    // key of "Birthday", which keeps it (the part pairs by its written form).
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        const QString key = HeaderKey(FieldCatalogue::NameOf(i));
        if (!table.m_plain.contains(key))
            table.m_plain.insert(key, i);
    }
    for (const Place &place : kPlaces) {
        table.m_companions.insert(AddressField(place, FieldPart::Region),
                                  {AddressField(place, FieldPart::Street), AddressField(place, FieldPart::Locality),
                                   AddressField(place, FieldPart::PostalCode)});
    }

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        table.m_problems.append(QStringLiteral("not a JSON object: %1").arg(error.errorString()));
        return table;
    }
    const QJsonObject root = document.object();
    if (!root.value(QLatin1String("plain")).isArray())
        table.m_problems.append(QStringLiteral("no \"plain\" tables"));
    for (const QJsonValue &plain : root.value(QLatin1String("plain")).toArray()) {
        const QJsonObject object = plain.toObject();
        const QString where = QStringLiteral("plain %1").arg(object.value(QLatin1String("language")).toString());
        if (object.value(QLatin1String("source")).toString().isEmpty())
            table.m_problems.append(QStringLiteral("%1: no source").arg(where));
        table.AddHeaders(table.m_plain, object.value(QLatin1String("fields")).toObject(), where);
    }
    table.ReadNameWords(root.value(QLatin1String("nameWords")).toObject());
    table.ReadAddressWords(root.value(QLatin1String("addressWords")).toObject());
    table.ReadCompanionWords(root.value(QLatin1String("needsCompanion")).toObject());
    table.ReadEmailSeries(root.value(QLatin1String("emailSeries")).toObject());
    table.ReadStyles(root.value(QLatin1String("styles")).toArray());
    return table;
}

int HeaderNameTable::FieldNamed(const QString &displayName, const QString &where)
{
    const int index = FieldCatalogue::IndexOf(displayName);
    if (index < 0)
        m_problems.append(QStringLiteral("%1: \"%2\" is not a contact field").arg(where, displayName));
    return index;
}

void HeaderNameTable::AddHeaders(QHash<QString, int> &into, const QJsonObject &fields, const QString &where)
{
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const int index = FieldNamed(it.key(), where);
        if (index == kFree)
            continue;
        for (const QJsonValue &header : it.value().toArray()) {
            const auto [key, occurrence] = KeyAndOccurrence(header.toString());
            const QString entry = StyleKey(key, occurrence);
            // The same header may be listed again for the same field, as happens when two
            // languages share a word. For a different field the first entry stays and the second
            // is reported. "Ville" and "Ville#2" are separate entries and do not conflict.
            const auto known = into.constFind(entry);
            if (key.isEmpty()) {
                m_problems.append(QStringLiteral("%1: an empty header for \"%2\"").arg(where, it.key()));
            } else if (known != into.constEnd() && known.value() != index) {
                m_problems.append(QStringLiteral("%1: \"%2\" would stand for both \"%3\" and \"%4\"")
                                      .arg(where, header.toString(), FieldCatalogue::NameOf(known.value()), it.key()));
            } else {
                into.insert(entry, index);
            }
        }
    }
}

void HeaderNameTable::ReadNameWords(const QJsonObject &words)
{
    const auto read = [&](const char *list, int part) {
        const QJsonObject entries = words.value(QLatin1String(list)).toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const QString key = HeaderKey(it.key());
            if (m_plain.contains(key) || m_nameWords.contains(key))
                m_problems.append(QStringLiteral("nameWords: \"%1\" has another meaning").arg(it.key()));
            NameWord word;
            word.part = part;
            for (const QJsonValue &partner : it.value().toArray())
                word.partnerKeys.insert(HeaderKey(partner.toString()));
            m_nameWords.insert(key, word);
        }
    };
    read("surname", CatalogueIndexOf(Field::LastName));
    read("givenName", CatalogueIndexOf(Field::FirstName));
}

void HeaderNameTable::ReadAddressWords(const QJsonObject &words)
{
    for (const Place &place : kPlaces) {
        AddressWord address;
        address.street = AddressField(place, FieldPart::Street);
        address.whole = AddressField(place, FieldPart::Label);
        // A postal code alone does not make it a street line: "Address, Postcode"
        // sheets write the town into the address.
        address.companions = {AddressField(place, FieldPart::Locality), AddressField(place, FieldPart::Region)};
        m_addressWords.append(address);
        for (const QJsonValue &header : words.value(QLatin1String(place.kind)).toArray()) {
            const QString key = HeaderKey(header.toString());
            // The catalogue's own "Home Address" is read as such a word too.
            if (m_plain.value(key, address.whole) != address.whole || m_addressKinds.contains(key))
                m_problems.append(QStringLiteral("addressWords: \"%1\" has another meaning").arg(header.toString()));
            m_plain.remove(key);
            m_addressKinds.insert(key, int(m_addressWords.size()) - 1);
        }
    }
}

void HeaderNameTable::ReadCompanionWords(const QJsonObject &words)
{
    for (auto it = words.begin(); it != words.end(); ++it) {
        // This key sits among the field names but is none; FieldNamed would report it as unknown.
        if (it.key() == QLatin1String("source"))
            continue;
        const int field = FieldNamed(it.key(), QStringLiteral("needsCompanion"));
        if (field == kFree)
            continue;
        // Other fields have no entry in m_companions, so CompanionsOf would give an empty list and
        // the word could never find a part beside it.
        if (!m_companions.contains(field)) {
            m_problems.append(QStringLiteral("needsCompanion: \"%1\" is not the state of an address").arg(it.key()));
            continue;
        }
        for (const QJsonValue &header : it.value().toArray()) {
            const QString key = HeaderKey(header.toString());
            if (m_plain.contains(key))
                m_problems.append(QStringLiteral("needsCompanion: \"%1\" is also a plain word").arg(header.toString()));
            m_companionWords.insert(key, field);
        }
    }
}

void HeaderNameTable::ReadEmailSeries(const QJsonObject &series)
{
    for (const QJsonValue &name : series.value(QLatin1String("fields")).toArray()) {
        const int field = FieldNamed(name.toString(), QStringLiteral("emailSeries"));
        // An unknown name is left out, and the fields after it move up one place in the series.
        if (field != kFree)
            m_emailSeries.append(field);
    }
}

void HeaderNameTable::ReadStyles(const QJsonArray &styles)
{
    for (const QJsonValue &styleValue : styles) {
        const QJsonObject styleObject = styleValue.toObject();
        Style style;
        style.name = styleObject.value(QLatin1String("style")).toString();
        if (styleObject.value(QLatin1String("source")).toString().isEmpty())
            m_problems.append(QStringLiteral("%1: no source").arg(style.name));
        for (const QJsonValue &mark : styleObject.value(QLatin1String("recognisedBy")).toArray())
            style.recognisedBy.insert(HeaderKey(mark.toString()));
        // At least 1, because a style that needs no marks would match every sheet. A missing value
        // counts as 1 too.
        style.minMarks = std::max(1, styleObject.value(QLatin1String("minMarks")).toInt(1));
        AddHeaders(style.fields, styleObject.value(QLatin1String("fields")).toObject(), style.name);
        for (const QJsonValue &header : styleObject.value(QLatin1String("free")).toArray()) {
            const auto [key, occurrence] = KeyAndOccurrence(header.toString());
            // Inserted after the fields and without a conflict check, so a header listed as free
            // wins over a field for the same entry. The stored kFree still counts as found in
            // StyleFieldOf, which keeps the plain words from answering.
            style.fields.insert(StyleKey(key, occurrence), kFree);
        }
        m_styles.append(std::move(style));
    }
}

QList<const HeaderNameTable::Style *> HeaderNameTable::StylesOf(const QStringList &rowHeaders) const
{
    // A set, so a repeated header counts as one mark: "Email", "E-mail" and "City" give two keys
    // and cannot reach a minMarks of 3.
    QSet<QString> keys;
    for (const QString &header : rowHeaders)
        keys.insert(HeaderKey(header));
    // The pointers lead into m_styles and hold as long as this table lives unchanged. The order of
    // the table file is kept and decides which style wins.
    QList<const Style *> styles;
    for (const Style &style : m_styles) {
        int marks = 0;
        for (const QString &mark : style.recognisedBy)
            marks += keys.contains(mark) ? 1 : 0;
        if (marks >= style.minMarks)
            styles.append(&style);
    }
    return styles;
}

HeaderNameTable::StyleAnswer HeaderNameTable::StyleFieldOf(const QString &key, int occurrence,
                                                           const QList<const Style *> &styles)
{
    for (const Style *style : styles) {
        // The entry for this very column goes before the general one. With "ville" and "ville#2"
        // listed, the second column takes "ville#2" and the third falls back to "ville". Both are
        // tried in one style before the next style is asked.
        auto found = style->fields.constFind(StyleKey(key, occurrence));
        if (found == style->fields.constEnd())
            found = style->fields.constFind(key);
        if (found != style->fields.constEnd())
            return {true, found.value()};
    }
    // Here found is false, unlike an entry stored as kFree, so the caller may go on to other
    // words.
    return {};
}

// The pointer leads into the table's own hash, so it must not outlive the table.
const HeaderNameTable::NameWord *HeaderNameTable::NameWordOf(const QString &key) const
{
    const auto found = m_nameWords.constFind(key);
    return found == m_nameWords.constEnd() ? nullptr : &found.value();
}

// Goes from key to index to entry, so all headers of one kind share a single AddressWord.
const HeaderNameTable::AddressWord *HeaderNameTable::AddressWordOf(const QString &key) const
{
    const auto found = m_addressKinds.constFind(key);
    return found == m_addressKinds.constEnd() ? nullptr : &m_addressWords.at(found.value());
}

const QList<int> &HeaderNameTable::CompanionsOf(int field) const
{
    // Static, so that a reference can be returned for a field without companions.
    static const QList<int> none;
    const auto found = m_companions.constFind(field);
    return found == m_companions.constEnd() ? none : found.value();
}

int HeaderNameTable::FieldOf(const QString &header, const QList<const Style *> &styles) const
{
    const QString key = HeaderKey(header);
    if (key.isEmpty())
        return kFree;
    // The header is taken as the first column of its key, so a "#1" entry applies. Name, address
    // and companion words are not looked up here, as their field depends on the other columns.
    const StyleAnswer answer = StyleFieldOf(key, 1, styles);
    return answer.found ? answer.field : PlainFieldOf(key);
}
