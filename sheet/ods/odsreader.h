#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Reads the sheet the choice names (ChooseSheet) of an OpenDocument
// spreadsheet package (.ods, .ots).
[[nodiscard]] Expected<SheetContents, SheetError> ReadOdsWorkbookSheet(const ZipReader &zip,
                                                                       const QString &sheetChoice);
