#pragma once

#include <cstddef>
#include <cstdint>

// Bounds that keep a hostile zip-and-XML workbook (.xlsx, .ods) harmless;
// real workbooks stay far below.
// Inflated size of a part that holds cells or texts.
inline constexpr std::uint64_t kMaxCellPartSize = std::uint64_t(1) << 30;
// Inflated size of the small parts (styles, workbook, relationships, manifest).
inline constexpr std::uint64_t kMaxSmallPartSize = std::uint64_t(64) << 20;
// UTF-8 bytes of one cell's text; the spreadsheet itself stops at 32,767
// characters.
inline constexpr std::size_t kMaxCellTextBytes = std::size_t(1) << 20;
// UTF-8 bytes of all texts of the first sheet (shared strings counted apart).
inline constexpr std::uint64_t kMaxSheetTextBytes = std::uint64_t(256) << 20;
// Non-empty cells of the first sheet, repeated cells counted one by one.
inline constexpr std::uint32_t kMaxSheetCells = 16u << 20;
