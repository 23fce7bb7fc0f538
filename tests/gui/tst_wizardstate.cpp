/*
 * Checks the values a WizardState holds when new and again after ResetToStart(). The second test
 * first moves the state away from those values, so the reset has something to undo. The two agree
 * except for the vCard fields: empty in a new state, a filled catalogue after a reset.
 */
#include "contact/fieldcatalogue.h"
#include "pages/wizardstate.h"

#include <QTest>

class TestWizardState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startValuesAreEmpty();
    void resetToStartRestoresStartValues();
};

void TestWizardState::startValuesAreEmpty()
{
    WizardState state;
    QVERIFY(state.m_strExcelPath.isEmpty());
    QCOMPARE(state.m_bAdvanceMode, false);
    QCOMPARE(state.m_bFirstRowHasNames, false);
    QCOMPARE(state.m_nColumnCount, 0u);
    QVERIFY(state.m_excelFields.isEmpty());
    QVERIFY(state.m_vcardFields.isEmpty());
    QCOMPARE(state.m_nRecordCount, 0);
    QCOMPARE(state.m_bBusy.load(), false);
}

void TestWizardState::resetToStartRestoresStartValues()
{
    WizardState state;
    // Every field compared after the reset gets a value other than the expected one here, so one
    // that ResetToStart() skips makes the test fail.
    state.m_strExcelPath = QStringLiteral("/tmp/contacts.xlsx");
    state.m_bAdvanceMode = true;
    state.m_bFirstRowHasNames = true;
    state.m_nColumnCount = 12;
    state.m_excelFields.append(FieldEntry{QStringLiteral("Name"), true});
    FillCatalogue(state.m_vcardFields);
    // Index 0 is valid only once FillCatalogue() has added entries.
    state.m_vcardFields[0].bMapped = true;
    state.m_nRecordCount = 40;
    state.m_headerRow = 4;
    state.m_suggestedHeaderRow = 4;
    state.m_bBusy = true;

    state.ResetToStart();

    QVERIFY(state.m_strExcelPath.isEmpty());
    QCOMPARE(state.m_bAdvanceMode, false);
    QCOMPARE(state.m_bFirstRowHasNames, false);
    QCOMPARE(state.m_nColumnCount, 0u);
    QVERIFY(state.m_excelFields.isEmpty());
    FieldList fresh;
    FillCatalogue(fresh);
    QCOMPARE(state.m_vcardFields, fresh);
    QCOMPARE(state.m_nRecordCount, 0);
    QCOMPARE(state.m_headerRow, 1u);
    QCOMPARE(state.m_suggestedHeaderRow, 0u);
    QCOMPARE(state.m_bBusy.load(), false);
}

QTEST_GUILESS_MAIN(TestWizardState)
#include "tst_wizardstate.moc"
