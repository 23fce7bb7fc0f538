#pragma once

#include <QStringDecoder>

// Decoder for the 8-bit strings of a BIFF5 workbook, from its CODEPAGE
// record value. Unknown or unavailable code pages fall back to Windows-1252,
// the code page of workbooks that carry none.
[[nodiscard]] QStringDecoder DecoderForCodePage(int codePage);
