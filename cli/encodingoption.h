#pragma once

#include "sheet/workbook.h"

#include <QStringList>

// Takes "--encoding NAME" or "--encoding=NAME" out of a command's arguments
// and puts the name into the open options: the encoding of a text file that
// declares none. Returns the usage error for a missing, repeated or unknown
// name, else an empty text.
[[nodiscard]] QString TakeEncodingOption(QStringList &arguments, WorkbookOpenOptions &options);
