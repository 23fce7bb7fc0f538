#pragma once

#include "sheet/cellstore.h"

#include <QString>

// What a format reader hands back: the first sheet, finished, and its name.
struct SheetContents {
    CellStore cells;
    QString name;
};
