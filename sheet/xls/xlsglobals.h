#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"
#include "sheet/sheetlist.h"
#include "sheet/xls/biffrecords.h"

#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <vector>

// What the workbook globals substream of a BIFF5/BIFF8 stream says about
// the workbook, its sheets and the one chosen.
struct XlsGlobals {
    int biffVersion = 8; // 5 or 8
    bool date1904 = false;
    // Decodes the 8-bit strings of a BIFF5 workbook (its CODEPAGE).
    QStringDecoder decoder;
    // Per XF record, in order: whether its number format shows a date or time.
    std::vector<unsigned char> dateXfs;
    // The shared-string table: the SST record and its CONTINUE records.
    std::vector<BiffRecord> sstRecords;
    // Every sheet in tab order, and the chosen one's place among them.
    SheetList sheets;
    qsizetype sheetIndex = 0;
    // Where the chosen sheet starts.
    std::size_t sheetOffset = 0;
    // The chosen sheet is a chart, macro or module sheet: it reads as empty.
    bool sheetHasNoCells = false;
    // Where the next sheet starts, so where the chosen one must end; 0 when
    // no sheet follows it in the stream.
    std::size_t nextSheetOffset = 0;
};

// Reads the globals substream at the start of the stream and finds the
// sheet the choice names (ChooseSheet). Refuses BIFF2-4 (Unsupported) and
// FILEPASS workbooks (Encrypted). fromBookStream says the stream was named
// "Book", which settles the version when the BOF leaves it open.
[[nodiscard]] Expected<XlsGlobals, SheetError> ReadXlsGlobals(const unsigned char *stream, std::size_t size,
                                                              bool fromBookStream, const QString &sheetChoice);
