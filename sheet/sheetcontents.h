#pragma once

#include "sheet/cellstore.h"
#include "sheet/sheetlist.h"

#include <QString>

// What a format reader hands back: the sheet it was asked for, finished,
// its name, and every sheet of the workbook.
struct SheetContents {
    CellStore cells;
    QString name;
    SheetList sheets;
    // Of the sheet read, in sheets.
    qsizetype index = 0;
};
