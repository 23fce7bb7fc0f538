#pragma once

#include "sheet/cellvalue.h"
#include "sheet/csv/delimitedrows.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

// The cells of one sheet, held compactly while the workbook is open: 16 bytes
// per non-empty cell plus its text (8 bytes and its UTF-8 bytes, in one
// shared buffer; a QString is made only for a text asked for), never
// rows x columns. Readers fill it
// through the Add* calls, then call Finish(); afterwards it is read-only and
// may be read from any one thread. A sheet of delimited text is instead held
// as the file's bytes and split into cells as they are read; it may be read
// from several threads at once.
class CellStore {
public:
    // Largest sheet a workbook can hold.
    static constexpr std::uint32_t kMaxRows = 1048576;
    static constexpr std::uint32_t kMaxColumns = 16384;

    // String pool. Shared-string tables are loaded here first so cells can
    // refer to them by index without copying.
    std::uint32_t AddString(QStringView text);
    // Same from UTF-8, copied into the pool as it stands when valid.
    std::uint32_t AddUtf8String(std::string_view utf8);
    void ReserveStrings(std::size_t count) { m_stringEnds.reserve(count); }
    // Room for this many UTF-8 bytes of text, all strings together.
    void ReserveTextBytes(std::size_t count) { m_text.reserve(qsizetype(count)); }
    [[nodiscard]] std::size_t StringCount() const { return m_stringEnds.size(); }
    [[nodiscard]] QString StringAt(std::uint32_t index) const;
    [[nodiscard]] bool StringIsEmpty(std::uint32_t index) const { return StringStart(index) == m_stringEnds[index]; }

    // Rows and columns count from 1. Cells outside the sheet's limits are
    // ignored. A later cell at the same position replaces an earlier one.
    void AddNumber(std::uint32_t row, std::uint32_t col, double value);
    void AddDateTime(std::uint32_t row, std::uint32_t col, double serial1900);
    void AddBoolean(std::uint32_t row, std::uint32_t col, bool value);
    void AddError(std::uint32_t row, std::uint32_t col, const QString &code);
    void AddText(std::uint32_t row, std::uint32_t col, QStringView text);
    // Text already in the pool (a shared-string index); an index outside
    // the pool leaves the cell empty.
    void AddPooledText(std::uint32_t row, std::uint32_t col, std::uint32_t stringIndex);
    // Same for an error code already in the pool.
    void AddPooledError(std::uint32_t row, std::uint32_t col, std::uint32_t stringIndex);
    void Reserve(std::size_t cellCount) { m_cells.reserve(cellCount); }

    // Every cell is a text of these rows; the counts are of their non-empty
    // fields. Instead of the Add* calls and Finish().
    void SetDelimitedRows(std::shared_ptr<const DelimitedRows> rows, std::size_t cellCount, std::uint32_t lastRow,
                          std::uint32_t lastColumn);

    // Content a reader met past the sheet's limits (a hand-made file, an
    // .ods repeat): not kept, but counted, so the loss can be told. The
    // Add* calls count theirs themselves.
    void NoteRowsOutside(std::uint64_t rows) { m_rowsOutside += rows; }
    void NoteColumnsOutside(std::uint64_t first, std::uint64_t count);
    // Rows past kMaxRows and columns past kMaxColumns that held something.
    [[nodiscard]] std::uint64_t RowsOutside() const { return m_rowsOutside; }
    [[nodiscard]] std::uint64_t ColumnsOutside() const { return m_columnsOutside; }

    // Sorts, removes duplicates and indexes the rows; call once after the
    // last Add.
    void Finish();

    // Anything outside the sheet, or never set, is empty.
    [[nodiscard]] CellValue Cell(std::uint32_t row, std::uint32_t col) const;
    [[nodiscard]] std::size_t CellCount() const { return m_rows ? m_rowsCellCount : m_cells.size(); }
    [[nodiscard]] std::uint32_t LastRow() const;
    [[nodiscard]] std::uint32_t LastColumn() const { return m_lastColumn; }

    // Visits the non-empty cells in row, then column order.
    template <typename Visitor>
    void ForEachCell(Visitor &&visit) const
    {
        if (m_rows) {
            for (std::uint32_t row = 1; row <= m_rowsLastRow; ++row)
                ForEachCellInRow(row, m_lastColumn,
                                 [&](std::uint32_t col, const CellValue &value) { visit(row, col, value); });
            return;
        }
        for (const Entry &entry : m_cells)
            visit(entry.row, std::uint32_t(entry.col), ValueOf(entry));
    }

    // Same, visit(row, col, utf8, value): a text cell's UTF-8 bytes as the
    // store holds them, when it holds them so (otherwise empty), and a
    // function that makes the cell's value, for the cells that need it.
    // Spares a copy of every text where the bytes are all that is wanted.
    template <typename Visitor>
    void ForEachCellAsStored(Visitor &&visit) const
    {
        if (m_rows || m_hasLoneSurrogates) {
            ForEachCell([&](std::uint32_t row, std::uint32_t col, const CellValue &value) {
                visit(row, col, std::string_view(), [&] { return value; });
            });
            return;
        }
        for (const Entry &entry : m_cells) {
            const std::string_view utf8 =
                entry.kind == CellValue::Kind::Text ? StringBytes(entry.stringIndex) : std::string_view();
            visit(entry.row, std::uint32_t(entry.col), utf8, [&] { return ValueOf(entry); });
        }
    }

    // Visits the non-empty cells of one row from column 1 to lastColumn, in
    // column order: the columns the row does not have cost nothing.
    template <typename Visitor>
    void ForEachCellInRow(std::uint32_t row, std::uint32_t lastColumn, Visitor &&visit) const
    {
        if (m_rows) {
            if (row > kMaxRows)
                return;
            m_rows->ForEachFieldInRow(row, std::min(lastColumn, kMaxColumns), [&](std::uint32_t col, QString text) {
                CellValue value;
                value.kind = CellValue::Kind::Text;
                value.text = std::move(text);
                visit(col, value);
            });
            return;
        }
        for (auto it = Find(row, 1); it != m_cells.end() && it->row == row && it->col <= lastColumn; ++it)
            visit(std::uint32_t(it->col), ValueOf(*it));
    }

    // Visits the columns from firstColumn on of one row whose cell has a
    // text that is not empty, in column order.
    template <typename Visitor>
    void ForEachColumnWithTextInRow(std::uint32_t row, std::uint32_t firstColumn, Visitor &&visit) const
    {
        if (m_rows) {
            if (row > kMaxRows)
                return;
            m_rows->ForEachColumnWithText(row, firstColumn, kMaxColumns, visit);
            return;
        }
        for (auto it = Find(row, firstColumn); it != m_cells.end() && it->row == row; ++it) {
            if (HasText(*it))
                visit(std::uint32_t(it->col));
        }
    }

    // Whether a cell of the row in columns 1 to lastColumn has a text that
    // is not empty, found without making the texts.
    [[nodiscard]] bool RowHasText(std::uint32_t row, std::uint32_t lastColumn) const;

private:
    struct Entry {
        std::uint32_t row;
        std::uint16_t col;
        CellValue::Kind kind;
        std::uint8_t unused = 0;
        union {
            double number;
            std::uint32_t stringIndex;
        };
    };
    static_assert(sizeof(Entry) == 16);

    [[nodiscard]] std::uint64_t StringStart(std::uint32_t index) const
    {
        return index == 0 ? 0 : m_stringEnds[index - 1];
    }
    [[nodiscard]] std::string_view StringBytes(std::uint32_t index) const
    {
        const std::uint64_t start = StringStart(index);
        return {m_text.constData() + start, std::size_t(m_stringEnds[index] - start)};
    }
    void CountOutside(std::uint32_t row, std::uint32_t col);
    void Push(std::uint32_t row, std::uint32_t col, CellValue::Kind kind, double number, std::uint32_t stringIndex);
    void SortAndDeduplicate();
    void IndexRows();
    [[nodiscard]] CellValue ValueOf(const Entry &entry) const;
    // Numbers, dates and booleans always show some text.
    [[nodiscard]] bool HasText(const Entry &entry) const
    {
        const bool pooled = entry.kind == CellValue::Kind::Text || entry.kind == CellValue::Kind::Error;
        return !pooled || !StringIsEmpty(entry.stringIndex);
    }
    // The first cell at or after the position, in row, then column order.
    [[nodiscard]] std::vector<Entry>::const_iterator Find(std::uint32_t row, std::uint32_t col) const;

    std::vector<Entry> m_cells;
    // Once finished: the first cell of each row, by row number (and one past
    // the last row), so that a lookup searches one row only.
    std::vector<std::uint32_t> m_rowStarts;
    // Every string's UTF-8, one after another; a lone UTF-16 surrogate
    // stands in its three-byte form, so nothing of a text is lost. A byte
    // array, as it grows in place where a vector would copy.
    QByteArray m_text;
    bool m_hasLoneSurrogates = false;
    std::vector<std::uint64_t> m_stringEnds;
    std::uint32_t m_lastColumn = 0;
    std::uint64_t m_rowsOutside = 0;
    std::uint32_t m_lastRowOutside = 0;
    std::uint64_t m_columnsOutside = 0;
    // The columns past the limit counted so far, up to a bound; past it
    // every one more counts, which may count a column twice.
    std::unordered_set<std::uint64_t> m_outsideColumns;
    bool m_sorted = true;
    std::shared_ptr<const DelimitedRows> m_rows;
    std::size_t m_rowsCellCount = 0;
    std::uint32_t m_rowsLastRow = 0;
};
