#pragma once

#include <QStringList>

// lumora-convert scan WORKBOOK [--advance COLUMNS [--names]] [--json]: the
// columns and the record count as the wizard's scan finds them.
int RunScanCommand(const QStringList &arguments);
