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
    m_headerRow = 1;
    m_suggestedHeaderRow = 0;
    m_bBusy = false;
}
