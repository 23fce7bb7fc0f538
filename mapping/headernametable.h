#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Which contact field a column header stands for: the catalogue's display
// names, the headers listed in the table file, and the headers that mean
// something else in one kind of export (a style) once the sheet shows it is
// of that kind. Headers are compared by their HeaderKey.
class HeaderNameTable {
public:
    struct Style {
        QString name;
        QSet<QString> recognisedBy; // keys
        QHash<QString, int> fields; // key -> catalogue index, or -1: stands for no field
    };

    // The table compiled into the engine (headernames.json).
    [[nodiscard]] static const HeaderNameTable &Builtin();
    // Reads a table; what cannot be used (an unknown field, a header that
    // would name two fields) is left out and described in Problems().
    [[nodiscard]] static HeaderNameTable FromJson(const QByteArray &json);

    [[nodiscard]] const QStringList &Problems() const { return m_problems; }

    // The styles that a sheet with these headers is of.
    [[nodiscard]] QList<const Style *> StylesOf(const QStringList &rowHeaders) const;
    // Catalogue index that the header stands for in a sheet of these
    // styles, or -1 when it fits no single field.
    [[nodiscard]] int FieldOf(const QString &header, const QList<const Style *> &styles = {}) const;

private:
    void AddHeaders(QHash<QString, int> &into, const QJsonObject &fields, const QString &where);

    QHash<QString, int> m_fields;
    QList<Style> m_styles;
    QStringList m_problems;
};
