#pragma once

#include "core/expected.h"
#include "sheet/cellstore.h"
#include "sheet/csv/csvlimits.h"
#include "sheet/sheeterror.h"

#include <QByteArray>
#include <QString>

// A plain reading of delimited text, held against the reader: the whole file
// decoded to UTF-16 first, then split character by character into a cell
// store of entries. Slow and memory-hungry, but simple enough to trust.
[[nodiscard]] Expected<CellStore, SheetError> ReadDelimitedTextPlainly(const QByteArray &bytes, const QString &fileName,
                                                                       const QString &encodingName,
                                                                       const CsvLimits &limits);
