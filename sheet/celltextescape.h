#pragma once

#include <QString>

// One cell's text on one line, safe on a terminal: backslash, tab, newline
// and carriage return written as \\ \t \n \r, every other control as \xHH
// or \uHHHH (as PrintableText shows them), and back.
[[nodiscard]] QString EscapeCellText(const QString &text);
[[nodiscard]] QString UnescapeCellText(const QString &text);
