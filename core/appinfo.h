#pragma once

#include <QString>

// The program's title, which the wizard's pages and the command-line
// converter both show.
namespace AppInfo {
inline const QString kAppTitle = QStringLiteral("Tessmark Lumora v2.0");
} // namespace AppInfo
