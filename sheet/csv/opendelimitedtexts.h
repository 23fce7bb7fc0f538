#pragma once

#include "sheet/cellstore.h"

#include <QString>

#include <optional>

// Delimited text sheets the process holds open, by path and encoding. A
// conversion opens again the workbook its scan opened, while the scan's sheet
// is still alive for the preview: when the file still holds the very bytes
// that sheet was read from, the sheet is shared instead of being read and
// held a second time. Any thread may call these.

// Notes a sheet just read from the file at `path`; one that holds a decoding
// of the file rather than its bytes is not noted.
void NoteOpenDelimitedText(const QString &path, const QString &encodingName, const CellStore &cells);

// A sheet read from the file at `path` with this encoding that is still
// held somewhere, when the file (a regular file) holds the same bytes now.
[[nodiscard]] std::optional<CellStore> FindOpenDelimitedText(const QString &path, const QString &encodingName);
