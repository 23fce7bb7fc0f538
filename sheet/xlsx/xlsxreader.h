#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"
#include "sheet/workbook.h"

class ZipReader;

// Reads the first sheet of an .xlsx/.xlsm package (transitional or strict).
[[nodiscard]] Expected<SheetContents, SheetError> ReadXlsxFirstSheet(const ZipReader &archive);
