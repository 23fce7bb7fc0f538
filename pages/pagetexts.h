#pragma once

#include <QString>

// Fixed texts only the wizard's pages show.
namespace PageTexts {
inline const QString kWaitMessage = QStringLiteral("Please wait for the running process.");
} // namespace PageTexts
