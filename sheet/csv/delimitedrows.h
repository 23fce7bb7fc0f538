#pragma once

#include "sheet/csv/textbytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// Where one field's bytes begin and end in its file.
struct DelimitedFieldSpan {
    std::uint32_t begin;
    std::uint32_t end;
};

// The records of a delimited text file kept as the file's own bytes, with
// where each row begins: a cell becomes text only when it is asked for, so
// the sheet costs little more than the file. The bytes were checked whole
// when read (every quote closes, every limit holds). Read-only; any number of
// threads may read it at once.
class DelimitedRows {
public:
    // `rowStarts` holds where rows 1..N begin in `bytes` and, last, where
    // row N ends.
    DelimitedRows(QByteArray bytes, TextForm form, std::string delimiter, std::vector<std::uint32_t> rowStarts);

    [[nodiscard]] std::uint32_t RowCount() const { return std::uint32_t(m_rowStarts.size() - 1); }

    // Text of one field (rows and columns from 1); empty beyond its row.
    [[nodiscard]] QString FieldText(std::uint32_t row, std::uint32_t col) const;

    // Visits the non-empty fields of one row in columns 1 to lastColumn:
    // visit(column, text).
    template <typename Visitor>
    void ForEachFieldInRow(std::uint32_t row, std::uint32_t lastColumn, Visitor &&visit) const
    {
        if (row < 1 || row > RowCount())
            return;
        const char *at = m_bytes.constData() + m_rowStarts[row - 1];
        const char *const rowEnd = m_bytes.constData() + m_rowStarts[row];
        for (std::uint32_t col = 1; col <= lastColumn && at < rowEnd; ++col) {
            const char *fieldEnd = FieldEndIn(at);
            if (!IsEmptyField(at, fieldEnd))
                visit(col, Decode(at, fieldEnd));
            if (!NextField(fieldEnd, rowEnd, at))
                return;
        }
    }

    // Visits the columns from firstColumn on of one row whose field is not
    // empty, without making their texts: visit(column).
    template <typename Visitor>
    void ForEachColumnWithText(std::uint32_t row, std::uint32_t firstColumn, std::uint32_t lastColumn,
                               Visitor &&visit) const
    {
        if (row < 1 || row > RowCount())
            return;
        const char *at = m_bytes.constData() + m_rowStarts[row - 1];
        const char *const rowEnd = m_bytes.constData() + m_rowStarts[row];
        for (std::uint32_t col = 1; col <= lastColumn && at < rowEnd; ++col) {
            const char *fieldEnd = FieldEndIn(at);
            if (col >= firstColumn && !IsEmptyField(at, fieldEnd))
                visit(col);
            if (!NextField(fieldEnd, rowEnd, at))
                return;
        }
    }

    // Whether a field of the row in columns 1 to lastColumn is not empty.
    [[nodiscard]] bool RowHasText(std::uint32_t row, std::uint32_t lastColumn) const;

private:
    [[nodiscard]] const char *FieldEndIn(const char *at) const;
    // Moves `at` past the delimiter at `fieldEnd`; false at the row's end.
    [[nodiscard]] bool NextField(const char *fieldEnd, const char *rowEnd, const char *&at) const;
    [[nodiscard]] static bool IsEmptyField(const char *begin, const char *end)
    {
        return begin == end || (end - begin == 2 && *begin == '"');
    }
    // The field's text: a quoted one without its quotes, "" as one quote.
    [[nodiscard]] QString Decode(const char *begin, const char *end) const;
    // Where the fields of one row begin and end, for lookups by column.
    [[nodiscard]] const std::vector<DelimitedFieldSpan> &FieldsOf(std::uint32_t row) const;

    QByteArray m_bytes;
    TextForm m_form;
    std::string m_delimiter;
    std::vector<std::uint32_t> m_rowStarts;
    // Names this object in each thread's cache of the last row looked up.
    std::uint64_t m_identity;
};
