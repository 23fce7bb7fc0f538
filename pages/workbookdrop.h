#pragma once

#include <QString>

class QMimeData;

// The workbook that a drag carries: one local file whose name ends in a
// workbook's suffix (any case). Empty when the drag carries anything else,
// several files among them.
[[nodiscard]] QString DroppedWorkbookPath(const QMimeData *data);
