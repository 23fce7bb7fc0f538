/*
 * Puts the shared wizard state back to its start values; what was chosen or found for a single
 * sheet has its own reset, which the full one runs too before clearing the busy flag.
 */
#include "pages/wizardstate.h"

#include "contact/fieldcatalogue.h"

void WizardState::ResetToStart()
{
    m_strExcelPath.clear();
    m_bAdvanceMode = false;
    m_bFirstRowHasNames = false;
    m_nColumnCount = 0;
    m_excelFields.clear();
    FillCatalogue(m_vcardFields);
    m_nRecordCount = 0;
    m_sheetName.clear();
    m_textEncoding.clear();
    m_sheets.clear();
    m_sheetIndex = 0;
    m_suggestedSheet.clear();
    ForgetSheetChoices();
    m_bBusy = false;
}

void WizardState::ForgetSheetChoices()
{
    m_headerRow = 1;
    m_suggestedHeaderRow = 0;
    m_allRows = false;
    m_allColumns = false;
    m_rowsNotRead = {};
    m_gapRows = 0;
    m_columnsNotRead = {};
}
