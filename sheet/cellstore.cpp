/*
 * Keeps a sheet either as a vector of 16-byte entries with their texts in a shared pool, or as
 * delimited rows that answer lookups themselves. The Add calls end in Push, which appends and
 * notes whether the cells still arrive in order. Finish sorts only when they did not, then builds
 * the row index that Find uses to narrow its binary search. Once m_rows is set, lookups go to it
 * and the entries are not consulted.
 */
#include "sheet/cellstore.h"

#include <algorithm>

#include <QStringDecoder>

// The pool stores only where each string ends; it starts where the one before ended. "ab" then
// "cde" gives ends 2 and 5, so index 1 covers characters 2 to 4. Equal texts are not merged.
std::uint32_t CellStore::AddString(QStringView text)
{
    const auto *characters = reinterpret_cast<const char16_t *>(text.utf16());
    m_characters.insert(m_characters.end(), characters, characters + text.size());
    m_stringEnds.push_back(m_characters.size());
    return static_cast<std::uint32_t>(m_stringEnds.size() - 1);
}

std::uint32_t CellStore::AddUtf8String(std::string_view utf8)
{
    // UTF-16 never takes more code units than UTF-8 takes bytes.
    const std::size_t start = m_characters.size();
    m_characters.resize(start + utf8.size());
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    auto *first = reinterpret_cast<QChar *>(m_characters.data() + start);
    const QChar *end = decoder.appendToBuffer(first, QByteArrayView(utf8.data(), qsizetype(utf8.size())));
    // Gives back the unused part of the worst-case room: a two-byte "é" reserved two units and
    // used one.
    m_characters.resize(start + std::size_t(end - first));
    m_stringEnds.push_back(m_characters.size());
    return static_cast<std::uint32_t>(m_stringEnds.size() - 1);
}

// Copies the characters, so the result does not depend on the pool afterwards. The index is not
// checked and must be below StringCount().
QString CellStore::StringAt(std::uint32_t index) const
{
    const std::uint64_t start = StringStart(index);
    return QString(reinterpret_cast<const QChar *>(m_characters.data() + start),
                   qsizetype(m_stringEnds[index] - start));
}

namespace {
bool InSheet(std::uint32_t row, std::uint32_t col)
{
    return row >= 1 && col >= 1 && row <= CellStore::kMaxRows && col <= CellStore::kMaxColumns;
}
} // namespace

void CellStore::Push(std::uint32_t row, std::uint32_t col, CellValue::Kind kind, double number,
                     std::uint32_t stringIndex)
{
    if (!InSheet(row, col))
        return;
    Entry entry{};
    entry.row = row;
    // The range check above makes this narrowing lossless, as columns end at 16384.
    entry.col = static_cast<std::uint16_t>(col);
    entry.kind = kind;
    // The two values share storage, so the kind alone tells which one is valid; ValueOf makes the
    // same test when reading.
    if (kind == CellValue::Kind::Text || kind == CellValue::Kind::Error)
        entry.stringIndex = stringIndex;
    else
        entry.number = number;
    if (m_sorted && !m_cells.empty()) {
        const Entry &last = m_cells.back();
        // An equal position also counts as out of order, because only the sorting path removes
        // duplicates. After (2,3), another (2,3) or a (1,9) clears the flag, while (2,4) keeps it.
        if (last.row > row || (last.row == row && last.col >= col))
            m_sorted = false;
    }
    m_cells.push_back(entry);
    m_lastColumn = std::max(m_lastColumn, col);
}

void CellStore::AddNumber(std::uint32_t row, std::uint32_t col, double value)
{
    Push(row, col, CellValue::Kind::Number, value, 0);
}

void CellStore::AddDateTime(std::uint32_t row, std::uint32_t col, double serial1900)
{
    Push(row, col, CellValue::Kind::DateTime, serial1900, 0);
}

void CellStore::AddBoolean(std::uint32_t row, std::uint32_t col, bool value)
{
    Push(row, col, CellValue::Kind::Boolean, value ? 1.0 : 0.0, 0);
}

void CellStore::AddError(std::uint32_t row, std::uint32_t col, const QString &code)
{
    // Push checks this too, but by then the text of an ignored cell would already be in the pool.
    if (!InSheet(row, col))
        return;
    Push(row, col, CellValue::Kind::Error, 0, AddString(code));
}

void CellStore::AddText(std::uint32_t row, std::uint32_t col, QStringView text)
{
    if (!InSheet(row, col))
        return;
    Push(row, col, CellValue::Kind::Text, 0, AddString(text));
}

void CellStore::AddPooledText(std::uint32_t row, std::uint32_t col, std::uint32_t stringIndex)
{
    if (stringIndex >= m_stringEnds.size())
        return;
    Push(row, col, CellValue::Kind::Text, 0, stringIndex);
}

void CellStore::AddPooledError(std::uint32_t row, std::uint32_t col, std::uint32_t stringIndex)
{
    if (stringIndex >= m_stringEnds.size())
        return;
    Push(row, col, CellValue::Kind::Error, 0, stringIndex);
}

// The order matters: IndexRows and LastRow rely on sorted cells.
void CellStore::Finish()
{
    if (!m_sorted)
        SortAndDeduplicate();
    IndexRows();
}

void CellStore::SortAndDeduplicate()
{
    // Stable, so that of two cells at one position the later one is last.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Entry &a, const Entry &b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    std::vector<Entry> unique;
    unique.reserve(m_cells.size());
    for (const Entry &entry : m_cells) {
        // Equal positions are neighbours after the sort, so comparing with the last kept entry is
        // enough, and overwriting it lets the later cell win.
        if (!unique.empty() && unique.back().row == entry.row && unique.back().col == entry.col)
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    m_cells = std::move(unique);
    m_sorted = true;
}

void CellStore::IndexRows()
{
    // Two extra slots: row 0, which is unused, and the end of the last row. Cells in rows 1, 1 and
    // 3 give 0, 0, 2, 2, 3; row 2 is empty because its start equals that of row 3.
    m_rowStarts.assign(std::size_t(LastRow()) + 2, 0);
    std::size_t row = 1;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        while (row <= m_cells[i].row)
            m_rowStarts[row++] = std::uint32_t(i);
    }
    while (row < m_rowStarts.size())
        m_rowStarts[row++] = std::uint32_t(m_cells.size());
}

// The counts are taken as given, not checked against the rows; m_lastColumn serves both ways of
// storing.
void CellStore::SetDelimitedRows(std::shared_ptr<const DelimitedRows> rows, std::size_t cellCount,
                                 std::uint32_t lastRow, std::uint32_t lastColumn)
{
    m_rows = std::move(rows);
    m_rowsCellCount = cellCount;
    m_rowsLastRow = lastRow;
    m_lastColumn = lastColumn;
}

std::uint32_t CellStore::LastRow() const
{
    if (m_rows)
        return m_rowsLastRow;
    // The last entry has the highest row only while the cells are in order.
    return m_cells.empty() ? 0 : m_cells.back().row;
}

bool CellStore::RowHasText(std::uint32_t row, std::uint32_t lastColumn) const
{
    if (m_rows)
        return row <= kMaxRows && m_rows->RowHasText(row, std::min(lastColumn, kMaxColumns));
    for (auto it = Find(row, 1); it != m_cells.end() && it->row == row && it->col <= lastColumn; ++it) {
        // Numbers, dates and booleans always show some text.
        const bool pooled = it->kind == CellValue::Kind::Text || it->kind == CellValue::Kind::Error;
        if (!pooled || !StringIsEmpty(it->stringIndex))
            return true;
    }
    return false;
}

CellValue CellStore::Cell(std::uint32_t row, std::uint32_t col) const
{
    if (!InSheet(row, col))
        return {};
    if (m_rows) {
        CellValue value;
        value.text = m_rows->FieldText(row, col);
        // An empty field keeps the kind Empty, so it reads like a cell that was never set.
        if (!value.text.isEmpty())
            value.kind = CellValue::Kind::Text;
        return value;
    }
    const auto it = Find(row, col);
    // Find returns the next cell when the position itself has none, possibly one in a later row.
    if (it == m_cells.end() || it->row != row || it->col != col)
        return {};
    return ValueOf(*it);
}

std::vector<CellStore::Entry>::const_iterator CellStore::Find(std::uint32_t row, std::uint32_t col) const
{
    auto first = m_cells.begin();
    auto last = m_cells.end();
    // Where rows are indexed, only the row itself is searched.
    if (!m_rowStarts.empty()) {
        // A row past the last has no end slot: with last row 3 there are 5 slots, so row 3 passes
        // and row 4 stops here. Adding in size_t keeps the largest row number from wrapping to 0.
        if (row + std::size_t(1) >= m_rowStarts.size())
            return m_cells.end();
        first += m_rowStarts[row];
        last = m_cells.begin() + m_rowStarts[row + 1];
    }
    return std::lower_bound(first, last, std::pair{row, col},
                            [](const Entry &entry, const std::pair<std::uint32_t, std::uint32_t> &key) {
                                return entry.row != key.first ? entry.row < key.first : entry.col < key.second;
                            });
}

CellValue CellStore::ValueOf(const Entry &entry) const
{
    CellValue value;
    value.kind = entry.kind;
    if (entry.kind == CellValue::Kind::Text || entry.kind == CellValue::Kind::Error)
        value.text = StringAt(entry.stringIndex);
    else
        value.number = entry.number;
    return value;
}
