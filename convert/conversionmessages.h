#pragma once

#include <QString>

#include <cstdint>

// Texts a conversion shows the user.
namespace ConversionMessages {
inline const QString kCompleted = QStringLiteral("Conversion process completed for the selected excel file.");
inline const QString kCannotRead = QStringLiteral("The selected excel file cannot be read.");
inline const QString kSelectFolder =
    QStringLiteral("Please select valid folder path to continue the conversion process.");

// The completion message, with how many contacts were not saved when any.
[[nodiscard]] QString Completed(std::uint32_t notSaved);
// The unreadable-workbook message with its reason.
[[nodiscard]] QString CannotRead(const QString &reason);
} // namespace ConversionMessages
