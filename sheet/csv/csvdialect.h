#pragma once

#include <QStringView>

// How a delimited text file separates its fields, and where its data begins.
struct CsvDialect {
    char16_t delimiter = u',';
    // Past an Excel "sep=" line, which names the delimiter and is not data.
    qsizetype dataStart = 0;
};

// An Excel "sep=X" first line names the delimiter. Otherwise a tab-separated
// file (.tsv) uses tabs, and any other takes the most frequent of comma,
// semicolon and tab outside quotes in its first record; comma when none
// appears, and comma before semicolon before tab on a tie.
[[nodiscard]] CsvDialect ChooseCsvDialect(QStringView text, bool tabSeparatedName);
