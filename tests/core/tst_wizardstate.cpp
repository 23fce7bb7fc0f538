/*
 * Pins down the field catalogue and the state the wizard starts from. The names are checked by
 * position through both FillCatalogue() and NameOf(), since the two have to agree on what an index
 * means. A state newly made has empty field lists, while ResetToStart() leaves m_vcardFields
 * filled with the catalogue; the reset test therefore compares that list with a fresh fill.
 * Refilling must also drop marks and extra entries left by earlier use.
 */
#include "contact/fieldcatalogue.h"
#include "core/wizardstate.h"

#include <QTest>

class TestWizardState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueHoldsTheSixtyNamesInOrder_data();
    void catalogueHoldsTheSixtyNamesInOrder();
    void catalogueFillReplacesAndClearsMarks();
    void nameOfOutsideCatalogueIsEmpty();
    void startValuesAreEmpty();
    void resetToStartRestoresStartValues();
};

void TestWizardState::catalogueHoldsTheSixtyNamesInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // Spots where a typo is easy: spacing, case, punctuation.
    QTest::newRow("first") << 0 << "FirstName";
    // This name has no space before its digit, unlike "Business Number 2" further down.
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
    QTest::newRow("last") << 59 << "Notes";
}

void TestWizardState::catalogueHoldsTheSixtyNamesInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    FieldList fields;
    FillCatalogue(fields);
    QCOMPARE(fields.size(), 60);
    QCOMPARE(fields.at(index).strName, name);
    QCOMPARE(FieldCatalogue::NameOf(index), name);
}

void TestWizardState::catalogueFillReplacesAndClearsMarks()
{
    FieldList fields;
    FillCatalogue(fields);
    // A mark and a 61st entry, which must both be gone after the next fill.
    fields[7].bMapped = true;
    fields.append(FieldEntry{QStringLiteral("stray"), true});
    // Filled three times: adding instead of replacing would end at 61 + 3 * 60 = 241 entries.
    for (int i = 0; i < 3; ++i)
        FillCatalogue(fields);
    QCOMPARE(fields.size(), 60);
    QSet<QString> names;
    for (const FieldEntry &entry : fields) {
        QCOMPARE(entry.bMapped, false);
        names.insert(entry.strName);
    }
    QCOMPARE(names.size(), 60); // no name twice
}

void TestWizardState::nameOfOutsideCatalogueIsEmpty()
{
    // The valid indexes are 0 to 59; -1 and 60 are the nearest on either side.
    QVERIFY(FieldCatalogue::NameOf(-1).isEmpty());
    QVERIFY(FieldCatalogue::NameOf(60).isEmpty());
}

void TestWizardState::startValuesAreEmpty()
{
    WizardState state;
    QVERIFY(state.m_strExcelPath.isEmpty());
    QCOMPARE(state.m_bAdvanceMode, 0);
    QCOMPARE(state.m_bFirstRowHasNames, 0);
    QCOMPARE(state.m_nColumnCount, 0u);
    QVERIFY(state.m_excelFields.isEmpty());
    // Not even the catalogue is there yet: this list is empty until something fills it.
    QVERIFY(state.m_vcardFields.isEmpty());
    QCOMPARE(state.m_nRecordCount, 0);
    QCOMPARE(state.m_bBusy.load(), 0);
}

void TestWizardState::resetToStartRestoresStartValues()
{
    WizardState state;
    // Each value set here differs from its start value, so one that the reset forgets fails a
    // check below.
    state.m_strExcelPath = QStringLiteral("/tmp/contacts.xlsx");
    state.m_bAdvanceMode = 1;
    state.m_bFirstRowHasNames = 1;
    state.m_nColumnCount = 12;
    state.m_excelFields.append(FieldEntry{QStringLiteral("Name"), true});
    FillCatalogue(state.m_vcardFields);
    state.m_vcardFields[0].bMapped = true;
    state.m_nRecordCount = 40;

    state.ResetToStart();

    QVERIFY(state.m_strExcelPath.isEmpty());
    QCOMPARE(state.m_bAdvanceMode, 0);
    QCOMPARE(state.m_bFirstRowHasNames, 0);
    QCOMPARE(state.m_nColumnCount, 0u);
    QVERIFY(state.m_excelFields.isEmpty());
    FieldList fresh;
    FillCatalogue(fresh);
    QCOMPARE(state.m_vcardFields, fresh);
    QCOMPARE(state.m_nRecordCount, 0);
}

QTEST_GUILESS_MAIN(TestWizardState)
#include "tst_wizardstate.moc"
