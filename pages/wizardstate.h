#pragma once

#include "contact/fieldentry.h"

#include <atomic>
#include <cstdint>

// The values the pages share for one run of the program; jobs get copies of
// what they need and never read it. Nothing of it is stored; each start
// begins with these initial values.
struct WizardState {
    QString m_strExcelPath;
    bool m_bAdvanceMode = false;
    bool m_bFirstRowHasNames = false;
    std::uint32_t m_nColumnCount = 0;
    FieldList m_excelFields;
    FieldList m_vcardFields;
    std::int32_t m_nRecordCount = 0;
    // Row of the column names the scan reads (records start below it): 1
    // unless the user took the row found after a preamble.
    std::uint32_t m_headerRow = 1;
    // Row where the last scan found the column names after a preamble, or 0.
    std::uint32_t m_suggestedHeaderRow = 0;
    // Set by the handler that starts a job, cleared by the handler that
    // receives the job's end.
    std::atomic<bool> m_bBusy{false};

    // Back to the start values, catalogue filled (what Home does).
    void ResetToStart();
};
