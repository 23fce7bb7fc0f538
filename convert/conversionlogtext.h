#pragma once

#include <QDateTime>
#include <QString>

// The fixed texts and number forms of the conversion log. Numbers never carry
// leading zeros; stamps put the day first.
namespace ConversionLogText {
// 149 asterisks and CR LF: the first line of every Convert press.
[[nodiscard]] const QString &OpeningLine();
// CR LF, 90 slashes, CR LF, CR LF: before the totals and after the last line.
[[nodiscard]] const QString &Separator();

// "Lumora_log_D-M-YYYY-h-m-s.txt"
[[nodiscard]] QString FileName(const QDateTime &pressed);
// "D-M-YYYY::h-m-s", the start of a run.
[[nodiscard]] QString StartStamp(const QDateTime &started);
// "h:m:s", whole hours modulo one day.
[[nodiscard]] QString ElapsedText(qint64 seconds);
} // namespace ConversionLogText
