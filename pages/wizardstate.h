#pragma once

#include "contact/fieldentry.h"
#include "sheet/sheetlist.h"
#include "sheet/sheetscan.h"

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
    // The sheet the scan reads, by name; empty for the first sheet.
    QString m_sheetName;
    // The encoding a delimited text file is read in; empty: as detected.
    QString m_textEncoding;
    // The workbook's sheets as the last scan found them, and the place of
    // the one it read; empty before a scan of this workbook.
    SheetList m_sheets;
    qsizetype m_sheetIndex = 0;
    // The sheet the contacts seem to be on when the one read holds no
    // usable column names, or empty.
    QString m_suggestedSheet;
    // The records go on to the sheet's last row with text, the columns to
    // its last column with text, as the notes' buttons asked.
    bool m_allRows = false;
    bool m_allColumns = false;
    // What the last scan left out.
    LinesNotRead m_rowsNotRead;
    std::uint32_t m_gapRows = 0;
    LinesNotRead m_columnsNotRead;
    // Set by the handler that starts a job, cleared by the handler that
    // receives the job's end.
    std::atomic<bool> m_bBusy{false};

    // Back to the start values, catalogue filled (what Home does).
    void ResetToStart();
    // Another workbook or sheet: what was chosen or found for the one before
    // says nothing of it.
    void ForgetSheetChoices();
};
