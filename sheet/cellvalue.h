#pragma once

#include <QString>

// One cell as the workbook layer hands it out.
struct CellValue {
    enum class Kind : unsigned char { Empty, Text, Number, DateTime, Boolean, Error };

    Kind kind = Kind::Empty;
    // Number: the value. DateTime: the serial day number in the 1900 date
    // system (1904 workbooks are shifted on read). Boolean: 0 or 1.
    double number = 0.0;
    // Text: the text. Error: the code as the spreadsheet shows it ("#N/A").
    QString text;

    [[nodiscard]] bool IsEmpty() const { return kind == Kind::Empty; }
};
