#pragma once

#include <optional>

#include "sheet/sheeterror.h"

class ZipReader;
struct SheetContents;

// Streams content.xml into the sheet: the first table of the spreadsheet
// body, in document order, hidden or not. Repeated rows and cells are
// expanded in the store (empty ones cost nothing); the parse ends with that
// table.
[[nodiscard]] std::optional<SheetError> ReadOdsContent(const ZipReader &zip, SheetContents &sheet);
