#pragma once

#include "sheet/cellstore.h"

#include <QtGlobal>

#include <cstddef>

// Bounds that keep a hostile text file harmless; real contact lists stay far
// below. Tests shrink them to reach each refusal cheaply.
struct CsvLimits {
    // Bytes of the whole file, before decoding.
    std::size_t fileBytes = std::size_t(256) << 20;
    // Characters of one field after decoding; the spreadsheet itself stops at
    // 32,767.
    qsizetype fieldChars = qsizetype(1) << 20;
    // Characters of one record, its delimiters and quotes included.
    qsizetype recordChars = qsizetype(16) << 20;
    std::uint32_t fieldsPerRecord = CellStore::kMaxColumns;
    std::uint32_t records = CellStore::kMaxRows;
    // Non-empty fields of the whole file.
    std::size_t cells = std::size_t(16) << 20;
};
