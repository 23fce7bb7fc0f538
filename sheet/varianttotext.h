#pragma once

#include "sheet/cellvalue.h"

#include <QString>

// The text a spreadsheet's own value-to-text coercion gives for a cell under
// the en-US locale: numbers as "%.15G", dates "M/D/YYYY", times "h:mm:ss AM",
// booleans "TRUE"/"FALSE", errors by their code, empty cells "".
[[nodiscard]] QString VariantToText(const CellValue &value);
