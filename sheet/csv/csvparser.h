#pragma once

#include "core/expected.h"
#include "sheet/cellstore.h"
#include "sheet/csv/csvlimits.h"
#include "sheet/csv/textbytes.h"
#include "sheet/sheeterror.h"

#include <QByteArray>

#include <string>

// Splits delimited text into records and fields: every non-empty field is a
// text cell, exactly as it stands: nothing is trimmed or taken for a number
// or a date. Record n is row n, empty lines included; rows may have any
// number of fields. Quoting follows RFC 4180: a quote at the start of a field
// opens it, "" inside is one quote, delimiters and line breaks inside are
// text; a quote anywhere else is text. CRLF, LF and a lone CR end a record.
// The text is `bytes` from `dataStart` on; the limits count its UTF-16 code
// units. The store comes back finished, holding the bytes.
[[nodiscard]] Expected<CellStore, SheetError> ParseDelimitedText(QByteArray bytes, std::size_t dataStart,
                                                                 TextForm form, const std::string &delimiter,
                                                                 const CsvLimits &limits);
