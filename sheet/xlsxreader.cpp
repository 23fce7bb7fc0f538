#include "sheet/xlsxreader.h"

// TEMPORARY until the reader lands.
Expected<FirstSheet, SheetError> ReadXlsxFirstSheet(const char *, std::size_t)
{
    return SheetError::Make(SheetError::Code::Unsupported, QStringLiteral("not yet"));
}
