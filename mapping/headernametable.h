#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Which contact field a column header stands for: the catalogue's display
// names, the plain words of the table file, the words whose field depends on
// the other columns of the sheet, and the headers that mean something else in
// one kind of export (a style) once the sheet shows it is of that kind.
// Headers are compared by their HeaderKey.
class HeaderNameTable {
public:
    // Field that a header stands for; kFree: stands for no field.
    static constexpr int kFree = -1;

    struct Style {
        QString name;
        QSet<QString> recognisedBy; // keys
        int minMarks = 1;           // how many of them a sheet must have
        // key, or key#n for the n-th column of that key -> catalogue index or kFree
        QHash<QString, int> fields;
    };

    // A name word: the whole name alone or beside both name parts; the part
    // it names beside one of its partner columns (the other part in its own
    // language); else it may be either, and stays free.
    struct NameWord {
        int part = kFree;          // the field it is beside a partner
        QSet<QString> partnerKeys; // "Vorname" for "Name"
    };

    // A header naming an address of one kind: its street line when the sheet
    // has another part of that address, else the whole address.
    struct AddressWord {
        int street = kFree;
        int whole = kFree;
        QList<int> companions; // city and state of the same kind
    };

    // The table compiled into the engine (headernames.json).
    [[nodiscard]] static const HeaderNameTable &Builtin();
    // Reads a table; what cannot be used (an unknown field, a header that
    // would name two fields) is left out and described in Problems().
    [[nodiscard]] static HeaderNameTable FromJson(const QByteArray &json);

    [[nodiscard]] const QStringList &Problems() const { return m_problems; }

    // The styles that a sheet with these headers is of, first the one whose
    // meaning wins.
    [[nodiscard]] QList<const Style *> StylesOf(const QStringList &rowHeaders) const;

    // What the styles say of the occurrence-th column (from 1) of this key:
    // found is false when no style lists it.
    struct StyleAnswer {
        bool found = false;
        int field = kFree;
    };
    [[nodiscard]] static StyleAnswer StyleFieldOf(const QString &key, int occurrence,
                                                  const QList<const Style *> &styles);

    // Field of a key that means one field in every sheet, or kFree.
    [[nodiscard]] int PlainFieldOf(const QString &key) const { return m_plain.value(key, kFree); }
    // Name word of a key, or nullptr.
    [[nodiscard]] const NameWord *NameWordOf(const QString &key) const;
    // Address word of a key, or nullptr.
    [[nodiscard]] const AddressWord *AddressWordOf(const QString &key) const;
    // Field of a key that pairs only beside another part of its address, and
    // those parts; kFree when the key is not such a word.
    [[nodiscard]] int CompanionFieldOf(const QString &key) const { return m_companionWords.value(key, kFree); }
    [[nodiscard]] const QList<int> &CompanionsOf(int field) const;
    // The e-mail fields in the order a repeated e-mail header fills them.
    [[nodiscard]] const QList<int> &EmailSeries() const { return m_emailSeries; }

    // Catalogue index that the header stands for on its own (its first
    // column) in a sheet of these styles, or kFree when it fits no single
    // field without looking at the other columns.
    [[nodiscard]] int FieldOf(const QString &header, const QList<const Style *> &styles = {}) const;

private:
    void AddHeaders(QHash<QString, int> &into, const QJsonObject &fields, const QString &where);
    int FieldNamed(const QString &displayName, const QString &where);
    void ReadNameWords(const QJsonObject &words);
    void ReadAddressWords(const QJsonObject &words);
    void ReadCompanionWords(const QJsonObject &words);
    void ReadEmailSeries(const QJsonObject &series);
    void ReadStyles(const QJsonArray &styles);

    QHash<QString, int> m_plain;
    QHash<QString, NameWord> m_nameWords;
    QHash<QString, int> m_addressKinds; // key -> index in m_addressWords
    QList<AddressWord> m_addressWords;
    QHash<QString, int> m_companionWords;
    QHash<int, QList<int>> m_companions;
    QList<int> m_emailSeries;
    QList<Style> m_styles;
    QStringList m_problems;
};
