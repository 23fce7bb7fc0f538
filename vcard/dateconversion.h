#pragma once

#include <QString>

// A cell's date text as the eight digits YYYYMMDD, or an empty string when
// the text holds no valid date. Accepted: M/D/Y (D/M/Y when only that reading
// is a date), Y-M-D and Y/M/D with a four-digit year, each optionally followed
// by a time. Two-digit years fall in 1930..2029.
[[nodiscard]] QString ConvertDate(const QString &value);
