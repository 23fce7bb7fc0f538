/*
 * Pins the position and spelling of field names that saved mappings refer to by index, and checks
 * the catalogue at its edges. Index and name rows are read twice, once from a list filled by
 * FillCatalogue and once through NameOf, so the two must agree. Further tests refill a list that
 * was altered after its first fill and ask for names just outside the valid range.
 */
#include "contact/fieldcatalogue.h"

#include <QTest>

class TestFieldCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueHoldsTheSixtyNamesInOrder_data();
    void catalogueHoldsTheSixtyNamesInOrder();
    void catalogueFillReplacesAndClearsMarks();
    void nameOfOutsideCatalogueIsEmpty();
};

void TestFieldCatalogue::catalogueHoldsTheSixtyNamesInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // Spots where a typo is easy: spacing, case, punctuation.
    QTest::newRow("first") << 0 << "FirstName";
    QTest::newRow("email2 without space") << 9 << "Email Address2";
    QTest::newRow("im") << 12 << "IMAddress";
    QTest::newRow("business postal") << 17 << "Business Postal Code";
    QTest::newRow("home street") << 20 << "Home Street";
    QTest::newRow("other country") << 30 << "Other Country";
    QTest::newRow("business number 2") << 32 << "Business Number 2";
    QTest::newRow("tty slash") << 45 << "TTY/TDD Number";
    QTest::newRow("pager lower case") << 46 << "pager Number";
    QTest::newRow("callback") << 49 << "CallBack Number";
    QTest::newRow("apostrophe") << 51 << "Assistant's Name";
    QTest::newRow("manager") << 52 << "Manager's Name";
    QTest::newRow("spouse slash") << 56 << "Spouse/Partner Name";
    QTest::newRow("last of the sixty") << 59 << "Notes";
    QTest::newRow("first date part") << 60 << "Birth Year";
    QTest::newRow("birth day, not birthday") << 62 << "Birth Day";
    QTest::newRow("last date part") << 65 << "Anniversary Day";
    // New fields come after the sixty, whose indexes saved mappings hold.
    QTest::newRow("categories") << FieldCatalogue::IndexOf(QStringLiteral("Categories")) << "Categories";
    QTest::newRow("last") << FieldCatalogue::kFieldCount - 1 << "Custom Text";
}

void TestFieldCatalogue::catalogueHoldsTheSixtyNamesInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    FieldList fields;
    FillCatalogue(fields);
    QCOMPARE(fields.size(), FieldCatalogue::kFieldCount);
    // The categories row takes its index from a lookup by name, so a negative result has to stop
    // the test here, before at() is given an index out of range.
    QVERIFY(index >= 0);
    QCOMPARE(fields.at(index).strName, name);
    QCOMPARE(FieldCatalogue::NameOf(index), name);
}

void TestFieldCatalogue::catalogueFillReplacesAndClearsMarks()
{
    FieldList fields;
    FillCatalogue(fields);
    // Alters the list in two ways, a set mark and a surplus marked entry, so a fill that appends
    // or that leaves old marks standing fails below.
    fields[7].bMapped = true;
    fields.append(FieldEntry{QStringLiteral("stray"), true});
    for (int i = 0; i < 3; ++i)
        FillCatalogue(fields);
    QCOMPARE(fields.size(), FieldCatalogue::kFieldCount);
    QSet<QString> names;
    for (const FieldEntry &entry : fields) {
        QCOMPARE(entry.bMapped, false);
        names.insert(entry.strName);
    }
    QCOMPARE(names.size(), FieldCatalogue::kFieldCount); // no name twice
}

void TestFieldCatalogue::nameOfOutsideCatalogueIsEmpty()
{
    // Valid indexes run from 0 to kFieldCount - 1; these are the nearest ones on either side.
    QVERIFY(FieldCatalogue::NameOf(-1).isEmpty());
    QVERIFY(FieldCatalogue::NameOf(FieldCatalogue::kFieldCount).isEmpty());
}

QTEST_GUILESS_MAIN(TestFieldCatalogue)
#include "tst_fieldcatalogue.moc"
