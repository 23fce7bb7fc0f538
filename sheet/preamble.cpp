#include "sheet/preamble.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include "sheet/workbook.h"

namespace {
// A preamble is a few lines; a table that starts further down is not what
// a user exported.
constexpr std::uint32_t kMaxPreambleRows = 20;
// Enough columns for any header row; a cell further right never decides.
constexpr std::uint32_t kColumnsLooked = 1024;
// A column name is a few words, not a paragraph.
constexpr qsizetype kMaxNameLength = 80;

struct RowShape {
    int cells = 0;            // non-empty cells
    QStringList leadingTexts; // the cells from column 1 up to the first empty one
};

RowShape ShapeOf(const Workbook &workbook, std::uint32_t row)
{
    RowShape shape;
    std::uint32_t expected = 1;
    bool contiguous = true;
    workbook.ForEachCellTextInRow(row, kColumnsLooked, [&](std::uint32_t column, const QString &text) {
        ++shape.cells;
        if (contiguous && column == expected) {
            shape.leadingTexts.append(text);
            ++expected;
        } else {
            contiguous = false;
        }
    });
    return shape;
}

bool IsNumber(const QString &text)
{
    bool isNumber = false;
    text.trimmed().toDouble(&isNumber);
    return isNumber;
}

// Names, not a record: distinct short texts, none a number or an address.
bool LooksLikeColumnNames(const QStringList &texts)
{
    if (texts.size() < 2)
        return false;
    QSet<QString> seen;
    for (const QString &text : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.size() > kMaxNameLength || IsNumber(trimmed) || trimmed.contains(u'@'))
            return false;
        seen.insert(trimmed.toCaseFolded());
    }
    return seen.size() == texts.size();
}
} // namespace

std::uint32_t HeaderRowAfterPreamble(const Workbook &workbook)
{
    // Row 1 with two names or more is the header row the scan reads anyway.
    if (ShapeOf(workbook, 1).cells > 1)
        return 0;
    for (std::uint32_t row = 2; row <= kMaxPreambleRows; ++row) {
        const RowShape shape = ShapeOf(workbook, row);
        if (shape.cells <= 1)
            continue; // still the preamble: a line of text or a blank row
        return shape.cells == shape.leadingTexts.size() && LooksLikeColumnNames(shape.leadingTexts) ? row : 0;
    }
    return 0;
}
