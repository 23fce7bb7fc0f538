#include "sheet/xlsreader.h"

// TEMPORARY until the reader lands.
Expected<FirstSheet, SheetError> ReadXlsFirstSheet(const char *, std::size_t)
{
    return SheetError::Make(SheetError::Code::Unsupported, QStringLiteral("not yet"));
}
