#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"

#include <QString>

#include <cstddef>

// Turns the bytes of a delimited text file into text. A byte-order mark
// decides (UTF-8, UTF-16LE, UTF-16BE) and is not part of the text.
// Otherwise the encoding the caller names is used, and without one valid
// UTF-8 is UTF-8 and anything else Windows-1252, what older Windows address
// books write.
[[nodiscard]] Expected<QString, SheetError> DecodeDelimitedText(const char *data, std::size_t size,
                                                                const QString &encodingName);

// Whether the name is one Qt's string converters know ("Shift_JIS",
// "windows-1251", "UTF-16LE", ...).
[[nodiscard]] bool IsKnownTextEncoding(const QString &name);
