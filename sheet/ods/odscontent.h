#pragma once

#include <optional>

#include <QString>

#include "sheet/sheeterror.h"

class ZipReader;
struct SheetContents;

// Streams content.xml into the sheet: the table of the spreadsheet body
// that the choice names (ChooseSheet; tables in document order, hidden or
// not), and the list of all tables. Repeated rows and cells are expanded in
// the store (empty ones cost nothing).
[[nodiscard]] std::optional<SheetError> ReadOdsContent(const ZipReader &zip, SheetContents &sheet,
                                                       const QString &sheetChoice);
