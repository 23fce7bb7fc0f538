#pragma once

#include "sheet/workbook.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

using CellKey = QPair<quint32, quint32>;
using CellTexts = QMap<CellKey, QString>;

// Backslash, tab, newline and carriage return written as \\ \t \n \r.
QString EscapeCellText(const QString &text);
QString UnescapeCellText(const QString &text);

// Every cell of the first sheet whose text is not empty.
CellTexts ReadCellTexts(const Workbook &workbook);

// Lines that tell where two dumps differ, at most `limit` of them.
QStringList DescribeDifferences(const CellTexts &expected, const CellTexts &actual, int limit = 8);
