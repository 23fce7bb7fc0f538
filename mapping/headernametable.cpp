#include "mapping/headernametable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/fieldcatalogue.h"
#include "mapping/headerkey.h"

namespace {
int CatalogueIndexOf(const QString &displayName)
{
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i) {
        if (FieldCatalogue::NameOf(i) == displayName)
            return i;
    }
    return -1;
}
} // namespace

const HeaderNameTable &HeaderNameTable::Builtin()
{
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
    // A field's own display name always stands for it.
    for (int i = 0; i < FieldCatalogue::kFieldCount; ++i)
        table.m_fields.insert(HeaderKey(FieldCatalogue::NameOf(i)), i);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        table.m_problems.append(QStringLiteral("not a JSON object: %1").arg(error.errorString()));
        return table;
    }

    const QJsonObject root = document.object();
    if (!root.value(QLatin1String("fields")).isObject())
        table.m_problems.append(QStringLiteral("no \"fields\" object"));
    table.AddHeaders(table.m_fields, root.value(QLatin1String("fields")).toObject(), QStringLiteral("fields"));
    for (const QJsonValue &styleValue : root.value(QLatin1String("styles")).toArray()) {
        const QJsonObject styleObject = styleValue.toObject();
        Style style;
        style.name = styleObject.value(QLatin1String("style")).toString();
        for (const QJsonValue &mark : styleObject.value(QLatin1String("recognisedBy")).toArray())
            style.recognisedBy.insert(HeaderKey(mark.toString()));
        table.AddHeaders(style.fields, styleObject.value(QLatin1String("fields")).toObject(), style.name);
        for (const QJsonValue &header : styleObject.value(QLatin1String("free")).toArray())
            style.fields.insert(HeaderKey(header.toString()), -1);
        table.m_styles.append(std::move(style));
    }
    return table;
}

void HeaderNameTable::AddHeaders(QHash<QString, int> &into, const QJsonObject &fields, const QString &where)
{
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const int index = CatalogueIndexOf(it.key());
        if (index < 0) {
            m_problems.append(QStringLiteral("%1: \"%2\" is not a contact field").arg(where, it.key()));
            continue;
        }
        for (const QJsonValue &header : it.value().toArray()) {
            const QString key = HeaderKey(header.toString());
            const auto known = into.constFind(key);
            if (key.isEmpty()) {
                m_problems.append(QStringLiteral("%1: an empty header for \"%2\"").arg(where, it.key()));
            } else if (known != into.constEnd() && known.value() != index) {
                m_problems.append(QStringLiteral("%1: \"%2\" would stand for both \"%3\" and \"%4\"")
                                      .arg(where, header.toString(), FieldCatalogue::NameOf(known.value()), it.key()));
            } else {
                into.insert(key, index);
            }
        }
    }
}

QList<const HeaderNameTable::Style *> HeaderNameTable::StylesOf(const QStringList &rowHeaders) const
{
    QSet<QString> keys;
    for (const QString &header : rowHeaders)
        keys.insert(HeaderKey(header));
    QList<const Style *> styles;
    for (const Style &style : m_styles) {
        if (style.recognisedBy.intersects(keys))
            styles.append(&style);
    }
    return styles;
}

int HeaderNameTable::FieldOf(const QString &header, const QList<const Style *> &styles) const
{
    const QString key = HeaderKey(header);
    if (key.isEmpty())
        return -1;
    for (const Style *style : styles) {
        const auto found = style->fields.constFind(key);
        if (found != style->fields.constEnd())
            return found.value();
    }
    return m_fields.value(key, -1);
}
