#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

class ZipReader;

// Reads the first sheet of an OpenDocument spreadsheet package (.ods, .ots).
[[nodiscard]] Expected<SheetContents, SheetError> ReadOdsFirstSheet(const ZipReader &zip);
