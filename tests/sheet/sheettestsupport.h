#pragma once

#include "sheet/celltextescape.h"
#include "sheet/workbook.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

using CellKey = QPair<quint32, quint32>;
using CellTexts = QMap<CellKey, QString>;

// Every cell of the first sheet whose text is not empty.
CellTexts ReadCellTexts(const Workbook &workbook);

// Lines that tell where two dumps differ, at most `limit` of them.
QStringList DescribeDifferences(const CellTexts &expected, const CellTexts &actual, int limit = 8);
