#pragma once

#include <QString>

// "-" as the workbook: delimited text read from standard input. The readers
// and the conversion read files, so the text is kept in a file of a
// temporary folder for the run (removed when the program ends).
[[nodiscard]] bool IsStandardInput(const QString &workbookArgument);

// The file to open for the workbook argument: the argument itself, or for
// "-" the file holding standard input's text; empty, after reporting why,
// when standard input cannot be read.
[[nodiscard]] QString WorkbookFileOf(const QString &workbookArgument);

// Where the workbook's relative paths (photos) start: its own folder, and the
// working folder for standard input.
[[nodiscard]] QString WorkbookFolderOf(const QString &workbookArgument, const QString &workbookFile);
