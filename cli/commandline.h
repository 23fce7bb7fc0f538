#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

class RunSummary;

// Exit statuses of lumora-convert, in the spirit of sysexits.h.
namespace ExitStatus {
inline constexpr int kOk = 0;
inline constexpr int kFailure = 1;     // the work could not be done (unreadable workbook, ...)
inline constexpr int kUsage = 2;       // wrong arguments
inline constexpr int kNotAllSaved = 1; // convert: some contact could not be written
inline constexpr int kUnreadable = 3;  // scan, convert: the workbook cannot be read
} // namespace ExitStatus

// Writes UTF-8 text to a stream; false when the stream failed (closed pipe, full disk).
bool WriteText(std::FILE *stream, const QString &text);

// "lumora-convert: <message>" on stderr.
void ReportError(const QString &message);
// The run's summary of what was not written or was changed, on standard
// error under the program's name; nothing when there is nothing to tell.
void ReportSummary(const RunSummary &summary);
