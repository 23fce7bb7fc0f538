#pragma once

#include <string_view>

#include <QString>

// Value of a hexadecimal digit, or -1.
[[nodiscard]] inline int HexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Whether UTF-8 text may hold an "_xHHHH_" escape, cheaply, before decoding.
[[nodiscard]] inline bool MayHoldXlsxEscapes(std::string_view utf8)
{
    return utf8.find("_x") != std::string_view::npos;
}

// Replaces each "_xHHHH_" (hex in either case) by the UTF-16 unit it names,
// left to right, so "_x005F_" yields a literal underscore.
void DecodeXlsxEscapes(QString &text);

// UTF-8 cell text as the cell shows it.
[[nodiscard]] QString XlsxTextToString(std::string_view utf8);
