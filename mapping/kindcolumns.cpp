#include "mapping/kindcolumns.h"

#include "contact/fieldtable.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {
// "Phone 2 - Value": the thing, its number, the part.
struct KindHeader {
    QString thing;
    QString number;
    QString part;
};

std::optional<KindHeader> ReadHeader(const QString &header)
{
    static const QRegularExpression kHeader(QStringLiteral("^\\s*(phone|e-?mail|website|relation|event|address)\\s*("
                                                           "\\d+)\\s*-\\s*(.+?)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kHeader.match(header);
    if (!match.hasMatch())
        return std::nullopt;
    QString thing = match.captured(1).toLower();
    thing.remove(u'-');
    return KindHeader{thing, match.captured(2), match.captured(3).toLower()};
}

bool IsKindPart(const QString &part)
{
    return part == QLatin1String("label") || part == QLatin1String("type");
}

// The field a value column of the thing fills, or none.
std::optional<Field> FieldOf(const KindHeader &header)
{
    static const QHash<QString, Field> kValues = {
        {QStringLiteral("phone"), Field::CustomPhone},     {QStringLiteral("email"), Field::CustomEmail},
        {QStringLiteral("website"), Field::CustomWebPage}, {QStringLiteral("relation"), Field::CustomRelation},
        {QStringLiteral("event"), Field::CustomDate},
    };
    static const QHash<QString, Field> kAddressParts = {
        {QStringLiteral("street"), Field::OtherStreet},   {QStringLiteral("city"), Field::OtherCity},
        {QStringLiteral("region"), Field::OtherState},    {QStringLiteral("postal code"), Field::OtherPostalCode},
        {QStringLiteral("country"), Field::OtherCountry}, {QStringLiteral("formatted"), Field::OtherAddress},
    };
    if (header.thing == QLatin1String("address")) {
        if (header.number != QLatin1String("1") || !kAddressParts.contains(header.part))
            return std::nullopt;
        return kAddressParts.value(header.part);
    }
    if (header.part != QLatin1String("value") || !kValues.contains(header.thing))
        return std::nullopt;
    return kValues.value(header.thing);
}
} // namespace

FieldMappingList PairKindColumns(const FieldList &columns)
{
    QHash<QString, int> kindColumn; // "phone 2" -> the column of its kind
    QList<std::optional<KindHeader>> headers;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        headers.append(ReadHeader(columns.at(column).strName));
        const std::optional<KindHeader> &header = headers.last();
        if (header && IsKindPart(header->part) && !columns.at(column).bMapped)
            kindColumn.insert(header->thing + u' ' + header->number, int(column));
    }
    FieldMappingList pairs;
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const std::optional<KindHeader> &header = headers.at(column);
        if (!header || columns.at(column).bMapped)
            continue;
        const int kind = kindColumn.value(header->thing + u' ' + header->number, -1);
        const std::optional<Field> field = FieldOf(*header);
        if (kind >= 0 && field)
            pairs.append(FieldMapping{std::int32_t(column), CatalogueIndexOf(*field), {}, kind});
    }
    return pairs;
}
