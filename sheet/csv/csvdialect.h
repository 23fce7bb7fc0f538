#pragma once

#include "sheet/csv/textbytes.h"

#include <cstddef>
#include <string>
#include <string_view>

// How a delimited text file separates its fields, and where its data begins.
struct CsvDialect {
    // The delimiter's bytes: one character, one byte or (UTF-8) several.
    std::string delimiter = ",";
    // Past an Excel "sep=" line, which names the delimiter and is not data.
    std::size_t dataStart = 0;
};

// An Excel "sep=X" first line names the delimiter. Otherwise a tab-separated
// file (.tsv) uses tabs, and any other takes the most frequent of comma,
// semicolon and tab outside quotes in its first record; comma when none
// appears, and comma before semicolon before tab on a tie.
[[nodiscard]] CsvDialect ChooseCsvDialect(std::string_view text, TextForm form, bool tabSeparatedName);
