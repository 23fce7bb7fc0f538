/*
 * Resolves a user's sheet choice to an index from 0 and words sheet lists for messages, where
 * numbers count from 1. A failed choice quotes the same numbering that ChooseSheet accepts.
 */
#include "sheet/sheetlist.h"

#include "sheet/celltextescape.h"

#include <QStringList>

#include <algorithm>

Expected<qsizetype, SheetError> ChooseSheet(const SheetList &sheets, const QString &choice)
{
    if (choice.isEmpty() && !sheets.isEmpty())
        return qsizetype(0);
    // Names go before numbers: with sheets "Cover" and "1", the choice "1" gives index 1, not 0.
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (sheets[i].name == choice)
            return i;
    }
    // Digits only: Qt's number reading would take " 2" or "+2" as well.
    bool isNumber =
        !choice.isEmpty() && std::all_of(choice.begin(), choice.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Digits too large for the type set isNumber to false, so they end in the error like 0 does.
    const qsizetype number = isNumber ? choice.toLongLong(&isNumber) : 0;
    if (isNumber && number >= 1 && number <= sheets.size())
        return number - 1;
    // Both texts go into one arg call, so a "%2" typed in the choice stays as it is.
    return SheetError::Make(
        SheetError::Code::NoSuchSheet,
        QStringLiteral("The workbook has no sheet \"%1\"; its sheets are: %2.").arg(choice, DescribeSheets(sheets)));
}

QString OtherSheetsNotRead(const SheetList &sheets, qsizetype readIndex)
{
    QStringList others;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i != readIndex)
            others.append(u'"' + EscapeCellText(sheets[i].name) + u'"');
    }
    if (others.isEmpty())
        return {};
    // The names are filled in last, so a "%1" inside one is not replaced.
    return QStringLiteral("%1 other %2 not read: %3")
        .arg(others.size())
        .arg(others.size() == 1 ? QStringLiteral("sheet was") : QStringLiteral("sheets were"))
        .arg(others.join(QStringLiteral(", ")));
}

QString DescribeSheets(const SheetList &sheets)
{
    QStringList parts;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // A name is shown as scan shows a cell: a control character cannot
        // reach the terminal.
        QString part = QStringLiteral("%1 \"%2\"").arg(i + 1).arg(EscapeCellText(sheets[i].name));
        if (sheets[i].hidden)
            part += QStringLiteral(" (hidden)");
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}
