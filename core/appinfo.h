#pragma once

#include <QString>

// Fixed texts shared by every page, worker and the command-line converter.
namespace AppInfo {
inline const QString kAppTitle = QStringLiteral("Tessmark Lumora v2.0");
inline const QString kWaitMessage = QStringLiteral("Please wait for the running process.");
} // namespace AppInfo
