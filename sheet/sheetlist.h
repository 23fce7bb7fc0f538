#pragma once

#include "core/expected.h"
#include "sheet/sheeterror.h"

#include <QList>
#include <QString>

// One sheet of a workbook as its tabs show it.
struct SheetEntry {
    QString name;
    // Hidden or very hidden: the workbook's owner does not see its tab.
    bool hidden = false;
};
// The sheets of a workbook in tab order.
using SheetList = QList<SheetEntry>;

// The sheet a choice names: a sheet of that exact name, else the number of
// a sheet counted from 1; an empty choice is the first sheet. The error
// lists the sheets there are.
[[nodiscard]] Expected<qsizetype, SheetError> ChooseSheet(const SheetList &sheets, const QString &choice);

// The sheets for a message: 1 "Cover", 2 "Members" (hidden), ...
[[nodiscard]] QString DescribeSheets(const SheetList &sheets);
// The line of a run's summary that names the sheets other than the one
// read ("2 other sheets were not read: "Cover", "Old""); empty for a
// workbook of one sheet.
[[nodiscard]] QString OtherSheetsNotRead(const SheetList &sheets, qsizetype readIndex);
