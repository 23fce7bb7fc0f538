#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Reads the first sheet of an .xlsx/.xlsm package (transitional or strict).
[[nodiscard]] Expected<SheetContents, SheetError> ReadXlsxFirstSheet(const ZipReader &archive);
