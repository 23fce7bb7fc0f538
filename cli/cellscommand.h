#pragma once

#include <QStringList>

// lumora-convert cells [--encoding NAME] WORKBOOK: prints the first sheet's non-empty cells as
// row<TAB>column<TAB>text lines, in row then column order.
int RunCellsCommand(const QStringList &arguments);
