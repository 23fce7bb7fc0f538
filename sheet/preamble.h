#pragma once

#include <cstdint>

class Workbook;

// Where the column names of a sheet are when rows above them are a preamble
// (a title over the table, a note such as LinkedIn's "Notes:" paragraph,
// blank lines): the row, from 2, or 0 when row 1 holds the names or the
// sheet shows no clear table below a preamble. It is a suggestion for the
// user: the scan keeps reading names from the row it is given.
[[nodiscard]] std::uint32_t HeaderRowAfterPreamble(const Workbook &workbook);
