#pragma once

#include <QString>

// Text from outside (a server's answer, a workbook's cell) made safe to put
// on a terminal, in a log or in a message: tab, newline and carriage return
// as \t \n \r, every other C0 or C1 control, DEL and the bidirectional
// overrides as \xHH or \uHHHH, so no escape sequence reaches a terminal and
// no text reorders what follows it. Longer than maxChars, it is cut there
// and ends in "…".
[[nodiscard]] QString PrintableText(const QString &text, qsizetype maxChars = 200);

// The escape PrintableText writes for c, or a null string when c is shown
// as it is. Backslashes are left to the caller.
[[nodiscard]] QString ControlEscape(QChar c);
