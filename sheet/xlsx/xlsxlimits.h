#pragma once

#include <cstddef>
#include <cstdint>

// Bounds that keep a hostile .xlsx harmless; real workbooks stay far below.
// Inflated size of the sheet or shared-string part.
inline constexpr std::uint64_t kMaxXlsxPartSize = std::uint64_t(1) << 30;
// Inflated size of the small parts (styles, workbook, relationships).
inline constexpr std::uint64_t kMaxXlsxSmallPartSize = std::uint64_t(64) << 20;
inline constexpr std::uint32_t kMaxXlsxSharedStrings = 8u << 20;
// UTF-8 bytes of one cell's text; the spreadsheet itself stops at 32,767
// characters.
inline constexpr std::size_t kMaxXlsxCellTextBytes = std::size_t(1) << 20;
// UTF-8 bytes of all shared strings together, and of all other texts.
inline constexpr std::uint64_t kMaxXlsxTextBytes = std::uint64_t(256) << 20;
inline constexpr std::uint32_t kMaxXlsxCells = 16u << 20;
