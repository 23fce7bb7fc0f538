#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Reads the sheet the choice names (ChooseSheet) of an .xlsx/.xlsm package
// (transitional or strict).
[[nodiscard]] Expected<SheetContents, SheetError> ReadXlsxWorkbookSheet(const ZipReader &archive,
                                                                        const QString &sheetChoice);
