#pragma once

#include <QStringList>

// lumora-convert convert WORKBOOK --output DIR --map COLUMN=FIELD...: the
// wizard's conversion with the same choices, on the same engine.
int RunConvertCommand(const QStringList &arguments);
