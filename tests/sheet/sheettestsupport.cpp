/*
 * Turns a workbook's cells into a sorted map of texts and lists where two such maps differ, so
 * that a failing test can show several wrong cells at once instead of only the first.
 */
#include "sheettestsupport.h"

#include "sheet/varianttotext.h"

CellTexts ReadCellTexts(const Workbook &workbook)
{
    CellTexts texts;
    workbook.Sheet().ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
        const QString text = VariantToText(value);
        if (!text.isEmpty())
            texts.insert({row, col}, text);
    });
    return texts;
}

QStringList DescribeDifferences(const CellTexts &expected, const CellTexts &actual, int limit)
{
    QStringList lines;
    auto add = [&](const CellKey &key, const QString &want, const QString &got) {
        if (lines.size() < limit)
            lines << QStringLiteral("R%1C%2: expected \"%3\", read \"%4\"")
                         .arg(key.first)
                         .arg(key.second)
                         .arg(EscapeCellText(want), EscapeCellText(got));
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // A missing key yields an empty text, so a lost cell is reported as read "".
        const QString got = actual.value(it.key());
        if (got != it.value())
            add(it.key(), it.value(), got);
    }
    // The first loop visits expected keys only; cells found in actual alone are added here.
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        if (!expected.contains(it.key()))
            add(it.key(), QString(), it.value());
    }
    return lines;
}
