/*
 * Checks the field table, the record that stores one value per field, and the cards composed from
 * it against each other. Most tests walk kFieldTable, so a field added there is covered without a
 * new test. Each field gets a marker text built from its catalogue index, which shows where a
 * value ended up in the record or the card. Dates need real dates instead, and ValueFor and
 * WrittenFor hold the matching input and output for both cases.
 */
#include <QSet>
#include <QTest>

#include "contact/contactrecord.h"
#include "contact/fieldcatalogue.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

#include <limits>

class TestContactRecord : public QObject {
    Q_OBJECT

private slots:
    void shouldNameEveryFieldOnce();
    void shouldFindEveryFieldByIndexAndName();
    void shouldFindNoFieldOutsideCatalogue_data();
    void shouldFindNoFieldOutsideCatalogue();
    void shouldKeepEveryValueApart();
    void shouldEmptyEveryValueOnReset();
    void shouldWriteEveryFieldSetAlone_data();
    void shouldWriteEveryFieldSetAlone();
    void shouldCallNameFieldsThoseThatNameTheCard();
};

// Lets the enum travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(VCardVersion)

namespace {
// A value no property name, parameter or other value contains.
QString Marker(Field field)
{
    // The closing letter keeps one marker from being found inside another: "q1z" is not part of
    // "q11z", while "q1" would be.
    return QStringLiteral("q%1z").arg(CatalogueIndexOf(field));
}

// A date's value is written only when it is a date, and then as its digits.
QString ValueFor(Field field)
{
    // CustomDate is named on its own so that it gets a real date whatever group it belongs to.
    return InfoOf(field).group == FieldGroup::Date || field == Field::CustomDate ? QStringLiteral("3/14/1985")
                                                                                 : Marker(field);
}
QByteArray WrittenFor(Field field)
{
    // The custom date is expected with hyphens, the fields of the Date group as bare digits.
    if (field == Field::CustomDate)
        return "1985-03-14";
    return InfoOf(field).group == FieldGroup::Date ? QByteArray("19850314") : Marker(field).toUtf8();
}

// Composes a card from a record holding just this value. The value is the caller's choice, so a
// test can also give a field text that does not suit it.
QByteArray CardWithOnly(Field field, VCardVersion version, const QString &value)
{
    ContactRecord record;
    // A custom field's values are labelled, each under its column's label.
    if (InfoOf(field).group == FieldGroup::Custom)
        record.addLabelled({field, QStringLiteral("Label"), value});
    else
        record.setValue(field, value);
    return ComposeVCard(record, version, AnsiEncoder::Utf8());
}

// A part of a split date is a date only with its other parts: the card
// holds the three.
QByteArray CardWithOnly(Field field, VCardVersion version)
{
    const FieldInfo &info = InfoOf(field);
    // These parts make up the same day as the text in ValueFor, so WrittenFor holds for a split
    // date too.
    const std::pair<FieldPart, const char *> parts[] = {
        {FieldPart::Year, "1985"}, {FieldPart::Month, "3"}, {FieldPart::Day, "14"}};
    bool isPart = false;
    for (const auto &[part, text] : parts)
        isPart = isPart || info.part == part;
    if (!isPart)
        return CardWithOnly(field, version, ValueFor(field));
    ContactRecord record;
    // The sibling fields are looked up by the kind of the given one, so the year of one date is
    // never joined with the month of another.
    for (const auto &[part, text] : parts)
        record.setValue(FindField(FieldGroup::Date, info.kind, part).value(), QString::fromLatin1(text));
    return ComposeVCard(record, version, AnsiEncoder::Utf8());
}
} // namespace

void TestContactRecord::shouldNameEveryFieldOnce()
{
    QSet<QString> names;
    for (const FieldInfo &info : kFieldTable) {
        const QString name = FieldCatalogue::NameOf(info.field);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QString::number(CatalogueIndexOf(info.field))));
        // Tested before the insertion; afterwards the name would always be found.
        QVERIFY2(!names.contains(name), qPrintable(name + " names two fields"));
        names.insert(name);
    }
    // The names are distinct by now, so their number is that of the table's rows, which must agree
    // with the catalogue's count.
    QCOMPARE(names.size(), FieldCatalogue::kFieldCount);
}

void TestContactRecord::shouldFindEveryFieldByIndexAndName()
{
    for (int index = 0; index < FieldCatalogue::kFieldCount; ++index) {
        const std::optional<Field> field = FieldAt(index);
        QVERIFY2(field, qPrintable(QString::number(index)));
        // Index to field and back, and index to name and back, must both end where they began; a
        // table out of step with the enum fails here.
        QCOMPARE(CatalogueIndexOf(*field), index);
        QCOMPARE(FieldCatalogue::NameOf(index), FieldCatalogue::NameOf(*field));
        QCOMPARE(FieldCatalogue::IndexOf(FieldCatalogue::NameOf(index)), index);
    }
    // Names are matched exactly; a near miss names no field.
    QCOMPARE(FieldCatalogue::IndexOf(FieldCatalogue::NameOf(Field::LastName).toUpper()), -1);
    QCOMPARE(FieldCatalogue::IndexOf(QString()), -1);
}

void TestContactRecord::shouldFindNoFieldOutsideCatalogue_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // Indexes start at 0, so the count itself is the first one that names no field.
    QTest::newRow("past the last") << FieldCatalogue::kFieldCount;
    QTest::newRow("int min") << std::numeric_limits<int>::min();
    QTest::newRow("int max") << std::numeric_limits<int>::max();
}

void TestContactRecord::shouldFindNoFieldOutsideCatalogue()
{
    QFETCH(int, index);
    QVERIFY(!FieldAt(index));
    QVERIFY(FieldCatalogue::NameOf(index).isEmpty());
}

void TestContactRecord::shouldKeepEveryValueApart()
{
    // Sets one field at a time in a fresh record and reads them all, so two fields sharing one
    // place in the record would show.
    for (const FieldInfo &set : kFieldTable) {
        ContactRecord record;
        record.setValue(set.field, Marker(set.field));
        for (const FieldInfo &other : kFieldTable) {
            QCOMPARE(record.value(other.field), other.field == set.field ? Marker(set.field) : QString());
        }
    }
}

void TestContactRecord::shouldEmptyEveryValueOnReset()
{
    ContactRecord record;
    // Fills the whole record first, so a field that reset forgets keeps its marker and is named in
    // the failure.
    for (const FieldInfo &info : kFieldTable)
        record.setValue(info.field, Marker(info.field));
    record.reset();
    for (const FieldInfo &info : kFieldTable)
        QVERIFY2(record.value(info.field).isEmpty(), info.name);
}

void TestContactRecord::shouldWriteEveryFieldSetAlone_data()
{
    QTest::addColumn<VCardVersion>("version");
    // The row carries the field as its catalogue index, a plain int, and the test turns it back
    // with FieldAt.
    QTest::addColumn<int>("index");
    for (const auto &[version, name] : {std::pair{VCardVersion::V21, "2.1"}, std::pair{VCardVersion::V30, "3.0"},
                                        std::pair{VCardVersion::V40, "4.0"}}) {
        for (const FieldInfo &info : kFieldTable) {
            // A photo's value names an image file: tested with images of its own.
            if (info.group != FieldGroup::Picture)
                QTest::addRow("%s %s", name, info.name) << version << CatalogueIndexOf(info.field);
        }
    }
}

void TestContactRecord::shouldWriteEveryFieldSetAlone()
{
    QFETCH(VCardVersion, version);
    QFETCH(int, index);
    const Field field = FieldAt(index).value();
    const QByteArray card = CardWithOnly(field, version);
    // For a part of a split date this looks for the whole date: the row of a month expects
    // 19850314, not 3.
    QVERIFY2(card.contains(WrittenFor(field)), card.constData());
}

void TestContactRecord::shouldCallNameFieldsThoseThatNameTheCard()
{
    // Counts the name fields met so far, which is also the index the next one must have.
    int nameFields = 0;
    for (const FieldInfo &info : kFieldTable) {
        // A person's name: a whole name that is no name leaves N empty.
        const bool namesCard =
            !CardWithOnly(info.field, VCardVersion::V30, QStringLiteral("Ann Lee")).contains("\r\nN:;;;;\r\n");
        // Compares both ways: a name field has to fill N, and another field must leave it empty.
        // The line breaks around the searched text make it match a whole line, not the end of a
        // longer property.
        QVERIFY2(IsNameField(info.field) == namesCard, info.name);
        // Lists and the command line count on the name fields coming first.
        if (IsNameField(info.field))
            QCOMPARE(CatalogueIndexOf(info.field), nameFields++);
    }
    // With the check in the loop this puts the name fields at indexes 0 to 5, without a gap.
    QCOMPARE(nameFields, 6);
}

QTEST_GUILESS_MAIN(TestContactRecord)
#include "tst_contactrecord.moc"
