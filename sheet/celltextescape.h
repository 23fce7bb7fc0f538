#pragma once

#include <QString>

// One cell's text on one line: backslash, tab, newline and carriage return
// written as \\ \t \n \r, and back.
[[nodiscard]] QString EscapeCellText(const QString &text);
[[nodiscard]] QString UnescapeCellText(const QString &text);
