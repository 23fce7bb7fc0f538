#pragma once

#include <QString>

// Who the wizard is to the desktop: the names it registers with Qt, and the
// name under which the copy running in a session is found.
namespace AppIdentity {
inline const QString kOrganisation = QStringLiteral("Tessmark");
inline const QString kSettingsKey = QStringLiteral("TessmarkLumoraV2.0");
inline const QString kInstanceName = QStringLiteral("Global\\{TESSMARKLumora}");
} // namespace AppIdentity
