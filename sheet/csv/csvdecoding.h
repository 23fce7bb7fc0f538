#pragma once

#include "core/expected.h"
#include "sheet/csv/textbytes.h"
#include "sheet/sheeterror.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// The bytes of a delimited text file in a form its reader splits as they
// are: UTF-8 or Windows-1252 stay the file's own bytes; any other encoding
// is turned into UTF-8 once.
struct DelimitedBytes {
    QByteArray bytes;
    // Where the text begins: past a byte-order mark.
    std::size_t start = 0;
    TextForm form = TextForm::Utf8;
};

// A byte-order mark decides (UTF-8, UTF-16LE, UTF-16BE) and is not part of
// the text. Otherwise the encoding the caller names is used, and without one
// valid UTF-8 is UTF-8 and anything else Windows-1252, what older Windows
// address books write.
[[nodiscard]] Expected<DelimitedBytes, SheetError> PrepareDelimitedBytes(QByteArray bytes, const QString &encodingName);

// Whether the name is one Qt's string converters know ("Shift_JIS",
// "windows-1251", "UTF-16LE", ...).
[[nodiscard]] bool IsKnownTextEncoding(const QString &name);
