/*
 * Keeps a sheet's cells in one of two forms: entries added one by one, or a shared set of
 * delimited rows that lookups ask instead. Texts of the first form lie end to end in one UTF-8
 * buffer, and entries refer to them by index. Push refuses positions outside the sheet and notes
 * whether cells arrive in order. Finish has to follow the last added cell, because lookups use
 * binary search and need sorted entries.
 */
#include "sheet/cellstore.h"

#include <algorithm>

#include "sheet/csv/textbytes.h"

#include <QStringDecoder>

namespace {
// A byte-order mark that begins a text is part of it; a broken sequence
// becomes U+FFFD.
QStringDecoder Utf8Decoder()
{
    // Stateless makes an unfinished sequence at the end of a text count as broken at once, instead
    // of waiting for more bytes.
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}
} // namespace

std::uint32_t CellStore::AddString(QStringView text)
{
    const qsizetype start = m_text.size();
    AppendUtf8(m_text, text);
    // Only a text with lone surrogates has more UTF-8 bytes than a strict
    // encoder would give; telling them apart needs a look only then.
    if (!m_hasLoneSurrogates && !IsValidUtf8(m_text.constData() + start, std::size_t(m_text.size() - start)))
        m_hasLoneSurrogates = true;
    // Only ends are stored, as each text begins where the one before it stopped: "ab" and then
    // "cde" give 2 and 5, so index 1 covers bytes 2 to 5.
    m_stringEnds.push_back(std::uint64_t(m_text.size()));
    return static_cast<std::uint32_t>(m_stringEnds.size() - 1);
}

// Valid bytes are appended without conversion; broken ones go through QString first, so the buffer
// receives replacement characters instead of them.
std::uint32_t CellStore::AddUtf8String(std::string_view utf8)
{
    if (!IsValidUtf8(utf8.data(), utf8.size()))
        return AddString(QString(Utf8Decoder().decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())))));
    m_text.append(utf8.data(), qsizetype(utf8.size()));
    m_stringEnds.push_back(std::uint64_t(m_text.size()));
    return static_cast<std::uint32_t>(m_stringEnds.size() - 1);
}

QString CellStore::StringAt(std::uint32_t index) const
{
    const std::uint64_t start = StringStart(index);
    const char *const begin = m_text.constData() + start;
    const qsizetype size = qsizetype(m_stringEnds[index] - start);
    // The strict decoder would turn the bytes of a lone surrogate into U+FFFD, so once one has
    // been stored, every text is read the other way.
    if (!m_hasLoneSurrogates)
        return QString(Utf8Decoder().decode(QByteArrayView(begin, size)));
    QString text;
    AppendDecoded(text, begin, begin + size, TextForm::Utf8);
    return text;
}

namespace {
bool InSheet(std::uint32_t row, std::uint32_t col)
{
    return row >= 1 && col >= 1 && row <= CellStore::kMaxRows && col <= CellStore::kMaxColumns;
}
} // namespace

void CellStore::NoteColumnsOutside(std::uint64_t first, std::uint64_t count)
{
    // Enough to count honestly what a hand-made file holds; a repeat bomb
    // is counted without being listed.
    constexpr std::size_t kListed = 65536;
    for (std::uint64_t col = first; col < first + count; ++col) {
        if (m_outsideColumns.size() >= kListed) {
            // The rest is added in one step, without looking for repeats. If the set is one short
            // of full and ten new columns come, the first is listed and the other nine are added
            // here.
            m_columnsOutside += first + count - col;
            return;
        }
        if (m_outsideColumns.insert(col).second)
            ++m_columnsOutside;
    }
}

void CellStore::CountOutside(std::uint32_t row, std::uint32_t col)
{
    if (row == 0 || col == 0)
        return;
    // Readers go row by row: a row is counted once, however many cells it has.
    if (row > kMaxRows && row != m_lastRowOutside) {
        m_lastRowOutside = row;
        ++m_rowsOutside;
    }
    if (col > kMaxColumns)
        NoteColumnsOutside(col, 1);
}

void CellStore::Push(std::uint32_t row, std::uint32_t col, CellValue::Kind kind, double number,
                     std::uint32_t stringIndex)
{
    if (!InSheet(row, col)) {
        // An empty text or error outside the sheet loses nothing and is not counted; a number,
        // date or boolean there is.
        const bool text = kind == CellValue::Kind::Text || kind == CellValue::Kind::Error;
        if (!text || !StringIsEmpty(stringIndex))
            CountOutside(row, col);
        return;
    }
    Entry entry{};
    entry.row = row;
    // The narrowing relies on the bounds test above and on kMaxColumns fitting in 16 bits.
    entry.col = static_cast<std::uint16_t>(col);
    entry.kind = kind;
    if (kind == CellValue::Kind::Text || kind == CellValue::Kind::Error)
        entry.stringIndex = stringIndex;
    else
        entry.number = number;
    // A repeated position clears the flag too, so that Finish removes duplicates: after (3, 2),
    // another (3, 2) clears it but (3, 3) does not.
    if (m_sorted && !m_cells.empty()) {
        const Entry &last = m_cells.back();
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
    if (!InSheet(row, col))
        return;
    Push(row, col, CellValue::Kind::Error, 0, AddString(code));
}

void CellStore::AddText(std::uint32_t row, std::uint32_t col, QStringView text)
{
    // Tested before AddString, so that a text outside the sheet takes no room in the buffer.
    if (!InSheet(row, col)) {
        if (!text.isEmpty())
            CountOutside(row, col);
        return;
    }
    Push(row, col, CellValue::Kind::Text, 0, AddString(text));
}

void CellStore::AddPooledText(std::uint32_t row, std::uint32_t col, std::uint32_t stringIndex)
{
    // StringAt does not check its index, so a cell pointing past the stored strings is dropped
    // here.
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

void CellStore::Finish()
{
    // Sorting comes first, since IndexRows walks the entries in row order and takes the last one
    // for the last row.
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
        if (!unique.empty() && unique.back().row == entry.row && unique.back().col == entry.col)
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    m_cells = std::move(unique);
    m_sorted = true;
}

// Makes m_rowStarts[r] the first entry of row r and m_rowStarts[r + 1] its end. Entries in rows 1,
// 1 and 3 give 0, 0, 2, 2, 3: row 2 is empty (2 to 2) and row 3 holds entry 2.
void CellStore::IndexRows()
{
    m_rowStarts.assign(std::size_t(LastRow()) + 2, 0);
    std::size_t row = 1;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        while (row <= m_cells[i].row)
            m_rowStarts[row++] = std::uint32_t(i);
    }
    while (row < m_rowStarts.size())
        m_rowStarts[row++] = std::uint32_t(m_cells.size());
}

void CellStore::SetDelimitedRows(std::shared_ptr<const DelimitedRows> rows, std::size_t cellCount,
                                 std::uint32_t lastRow, std::uint32_t lastColumn)
{
    // From here on lookups answer from these rows and ignore m_cells; the counts are taken from
    // the caller as given.
    m_rows = std::move(rows);
    m_rowsCellCount = cellCount;
    m_rowsLastRow = lastRow;
    m_lastColumn = lastColumn;
}

std::uint32_t CellStore::LastRow() const
{
    if (m_rows)
        return m_rowsLastRow;
    return m_cells.empty() ? 0 : m_cells.back().row;
}

bool CellStore::RowHasText(std::uint32_t row, std::uint32_t lastColumn) const
{
    if (m_rows)
        return row <= kMaxRows && m_rows->RowHasText(row, std::min(lastColumn, kMaxColumns));
    for (auto it = Find(row, 1); it != m_cells.end() && it->row == row && it->col <= lastColumn; ++it) {
        if (HasText(*it))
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
        if (!value.text.isEmpty())
            value.kind = CellValue::Kind::Text;
        return value;
    }
    const auto it = Find(row, col);
    // Find returns the first entry at or after the position, which may belong to another cell.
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
        // The index has two more places than the last row: with last row 3 its size is 5, so row 3
        // can read place 4 and row 4 is already past the end.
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
