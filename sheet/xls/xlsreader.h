#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

#include <cstddef>

// Reads the sheet the choice names (ChooseSheet; empty: the first) of a
// BIFF8 or BIFF5 .xls workbook from an OLE2 compound document in memory. A
// bare BIFF record stream (no compound document around it) is read too;
// BIFF2-4 are refused as Unsupported.
[[nodiscard]] Expected<SheetContents, SheetError> ReadXlsWorkbookSheet(const char *data, std::size_t size,
                                                                       const QString &sheetChoice = {});
