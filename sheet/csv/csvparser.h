#pragma once

#include "core/expected.h"
#include "sheet/cellstore.h"
#include "sheet/csv/csvdecoding.h"
#include "sheet/csv/csvdialect.h"
#include "sheet/csv/csvlimits.h"
#include "sheet/sheeterror.h"

// Splits delimited text into records and fields: every non-empty field is a
// text cell, exactly as it stands: nothing is trimmed or taken for a number
// or a date. Record n is row n, empty lines included; rows may have any
// number of fields. Quoting follows RFC 4180: a quote at the start of a field
// opens it, "" inside is one quote, delimiters and line breaks inside are
// text; a quote anywhere else is text. CRLF, LF and a lone CR end a record.
// The data begins past the text's start and the dialect's "sep=" line; the
// limits count UTF-16 code units. The store comes back finished, holding the
// bytes.
[[nodiscard]] Expected<CellStore, SheetError> ParseDelimitedText(DelimitedBytes text, const CsvDialect &dialect,
                                                                 const CsvLimits &limits);
