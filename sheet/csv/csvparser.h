#pragma once

#include "core/expected.h"
#include "sheet/cellstore.h"
#include "sheet/csv/csvlimits.h"
#include "sheet/sheeterror.h"

#include <QStringView>

// Splits delimited text into records and fields and puts every non-empty
// field into a cell store as text, exactly as it stands: nothing is trimmed
// or taken for a number or a date. Record n is row n, empty lines included;
// rows may have any number of fields. Quoting follows RFC 4180: a quote at
// the start of a field opens it, "" inside is one quote, delimiters and line
// breaks inside are text; a quote anywhere else is text. CRLF, LF and a lone
// CR end a record. The store comes back finished.
[[nodiscard]] Expected<CellStore, SheetError> ParseDelimitedText(QStringView text, char16_t delimiter,
                                                                 const CsvLimits &limits);
