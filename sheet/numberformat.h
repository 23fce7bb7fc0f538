#pragma once

#include <QStringView>

// Whether a cell's number format shows a date or a time, which makes its
// number a date/time value. formatCode is the custom code, or empty for a
// built-in format id without one.
[[nodiscard]] bool IsDateTimeFormat(int numFmtId, QStringView formatCode);
