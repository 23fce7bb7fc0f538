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
// Where a stopped run stopped: record `processed` of `recordCount`.
[[nodiscard]] QString Stopped(std::uint32_t processed, std::uint32_t recordCount);
// The single file took another name, because a file with its own name
// appeared or changed while the run wrote.
[[nodiscard]] QString SingleFileElsewhere(const QString &fileName);
// The log is incomplete.
[[nodiscard]] QString LogFailed(const QString &path, const QString &reason);
// The unreadable-workbook message with its reason.
[[nodiscard]] QString CannotRead(const QString &reason);
} // namespace ConversionMessages
