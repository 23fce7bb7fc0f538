#pragma once

#include "core/expected.h"
#include "sheet/csv/csvlimits.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

// Whether a file of this name is read as delimited text: its name ends in
// .csv, .tsv or .txt, in any letter case.
[[nodiscard]] bool IsDelimitedTextName(const QString &fileName);

// The refusal of a delimited text file of this many bytes, before it is read.
[[nodiscard]] std::optional<SheetError> CheckDelimitedTextSize(std::size_t size, const CsvLimits &limits = {});

// Reads a delimited text file (comma, semicolon or tab separated) as a sheet
// of text cells named after the file. `encodingName` is used when the file
// has no byte-order mark; empty means UTF-8 if the bytes are valid UTF-8,
// else Windows-1252. The sheet keeps the bytes (or their UTF-8 form).
[[nodiscard]] Expected<SheetContents, SheetError>
ReadDelimitedText(QByteArray bytes, const QString &fileName, const QString &encodingName, const CsvLimits &limits = {});
// Same from bytes the caller keeps; they are copied.
[[nodiscard]] Expected<SheetContents, SheetError> ReadDelimitedText(const char *data, std::size_t size,
                                                                    const QString &fileName,
                                                                    const QString &encodingName,
                                                                    const CsvLimits &limits = {});
