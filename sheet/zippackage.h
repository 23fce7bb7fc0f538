#pragma once

#include "core/expected.h"
#include "sheet/sheetcontents.h"
#include "sheet/sheeterror.h"

#include <cstddef>

// Reads the sheet the choice names (ChooseSheet; empty: the first) of a zip
// package in memory: an OpenDocument spreadsheet or an Office Open XML
// workbook, as the package's own parts say, whatever the file is named.
[[nodiscard]] Expected<SheetContents, SheetError> ReadZipPackageSheet(const char *data, std::size_t size,
                                                                      const QString &sheetChoice = {});
