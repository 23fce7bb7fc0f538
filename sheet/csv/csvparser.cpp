/*
 * Checks a delimited text from start to end and builds a CellStore over its bytes, without making
 * a string for each field. Run drives the loop: ReadField leaves m_at on a delimiter, a line end
 * or the end of the text, and Run steps past it to the next column or row. The first broken limit
 * or unclosed quote travels up as a Refusal and ends the run. A parser serves one run, as its
 * bytes and row starts are moved into the result.
 */
#include "sheet/csv/csvparser.h"

#include "sheet/csv/csvfields.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Grouped the English way whatever the user's locale, to suit the English messages: 1048576
// becomes 1,048,576.
QString Count(qsizetype number)
{
    return QLocale(QLocale::English).toString(number);
}

// UTF-16 code units of a growing run of bytes, counted once each however
// often the run is measured.
class UnitCounter {
public:
    UnitCounter(const char *from, TextForm form) : m_countedTo(from), m_form(form) {}

    // `end` must not lie before that of the last call. Only the bytes added since are counted, so
    // measuring a field again at each of its quotes does not start over.
    std::size_t UpTo(const char *end)
    {
        m_units += Utf16Units(m_countedTo, end, m_form);
        m_countedTo = end;
        return m_units;
    }

private:
    const char *m_countedTo;
    TextForm m_form;
    std::size_t m_units = 0;
};

// One pass over the whole text: checks every quote and limit, counts the
// cells and notes where each row begins; the fields are split again when
// their cells are read.
class DelimitedTextParser {
public:
    // The initializers build on one another in the order the members are declared: the scanner and
    // m_at point into m_bytes, and the record's start and counter are taken from m_at.
    DelimitedTextParser(DelimitedBytes text, const CsvDialect &dialect, const CsvLimits &limits)
        : m_bytes(std::move(text.bytes)),
          m_scanner(m_bytes.constData(), m_bytes.constData() + m_bytes.size(), dialect.delimiter),
          m_at(m_bytes.constData() + text.start + dialect.dataStart), m_recordStart(m_at),
          m_recordUnits(m_at, text.form), m_form(text.form), m_delimiter(dialect.delimiter), m_limits(limits)
    {
    }

    Expected<CellStore, SheetError> Run()
    {
        const char *const end = m_scanner.End();
        // The first row begins past the byte-order mark and any "sep=" line.
        m_rowStarts.push_back(Offset(m_at));
        while (m_at < end) {
            if (auto refused = ReadField())
                return *refused;
            if (m_at == end)
                break;
            if (m_scanner.IsDelimiterAt(m_at)) {
                m_at += m_scanner.DelimiterSize();
                // A delimiter opens another field even when nothing follows it: with a limit of 3,
                // "a,b,c" passes and "a,b,c," is refused.
                if (++m_col > m_limits.fieldsPerRecord)
                    return TooLarge(QStringLiteral("Row %1 of the text file has more than %2 fields.")
                                        .arg(m_row)
                                        .arg(Count(m_limits.fieldsPerRecord)));
                continue;
            }
            m_at = m_scanner.PastLineEnd(m_at);
            m_recordStart = m_at;
            // A fresh counter, as the record limit applies to each record by itself.
            m_recordUnits = UnitCounter(m_at, m_form);
            m_col = 1;
            // A line end that closes the text opens no further row: "a\nb\n" has two.
            if (m_at < end) {
                if (++m_row > m_limits.records)
                    return TooLarge(
                        QStringLiteral("The text file has more than %1 rows.").arg(Count(m_limits.records)));
                m_rowStarts.push_back(Offset(m_at));
            }
        }
        // Rows after the last filled one are empty and need no start.
        const std::uint32_t rowEnd = m_lastRow < m_rowStarts.size() ? m_rowStarts[m_lastRow] : Offset(end);
        // Row n lies between entries n - 1 and n, so one more entry closes the last row. For
        // "a\n\n\n" the starts 0, 1, 2 become 0, 1, since only row 1 is filled.
        m_rowStarts.resize(m_lastRow);
        m_rowStarts.push_back(rowEnd);
        m_rowStarts.shrink_to_fit();
        CellStore cells;
        cells.SetDelimitedRows(
            std::make_shared<const DelimitedRows>(std::move(m_bytes), m_form, m_delimiter, std::move(m_rowStarts)),
            m_storedCells, m_lastRow, m_lastColumn);
        return cells;
    }

private:
    using Refusal = std::optional<SheetError>;

    static SheetError TooLarge(const QString &message) { return SheetError::Make(SheetError::Code::TooLarge, message); }

    // Offsets, not pointers, go into the result. 32 bits reach 4 GiB, far above the default
    // CsvLimits::fileBytes of 256 MiB; raising that limit has to keep this in mind.
    [[nodiscard]] std::uint32_t Offset(const char *at) const { return std::uint32_t(at - m_bytes.constData()); }

    Refusal ReadField()
    {
        if (*m_at == '"')
            return ReadQuotedField();
        const char *end = m_scanner.UnquotedEnd(m_at);
        // An empty field is no cell, but its place still counts as a column once Run meets the
        // delimiter.
        if (end != m_at) {
            // A field never has more code units than bytes; count them only
            // where that bound is over the limit.
            if (std::size_t(end - m_at) > std::size_t(m_limits.fieldChars)) {
                if (auto refused = CheckFieldLength(Utf16Units(m_at, end, m_form)))
                    return refused;
            }
            if (auto refused = Store())
                return refused;
        }
        m_at = end;
        return CheckRecordLength();
    }

    // The search looks at quotes alone, so line ends inside the field are text and m_row stays at
    // the row where the field opened.
    Refusal ReadQuotedField()
    {
        const char *const open = m_at;
        const char *const end = m_scanner.End();
        UnitCounter units(open + 1, m_form);
        // Each doubled quote is two code units of the file and one of the text.
        std::size_t doubled = 0;
        const char *from = open + 1;
        for (;;) {
            const auto *quote = static_cast<const char *>(std::memchr(from, '"', std::size_t(end - from)));
            if (!quote)
                return SheetError::Make(
                    SheetError::Code::Corrupt,
                    QStringLiteral("A quoted field in row %1 of the text file is never closed.").arg(m_row));
            // Checked at each quote found, before the quote itself is counted. In "a""b" the first
            // check sees 1 character, the second 4 bytes less 1 doubled quote, which is 3.
            if (auto refused = CheckQuotedLength(units, open + 1, quote, doubled))
                return refused;
            from = quote + 1;
            if (from < end && *from == '"') {
                ++doubled;
                ++from;
                continue;
            }
            break;
        }
        // Text between the closing quote and the delimiter is kept as it is.
        const char *fieldEnd = m_scanner.UnquotedEnd(from);
        // Has to be set before CheckRecordLength, which measures up to m_at.
        m_at = fieldEnd;
        // Less the closing quote.
        if (auto refused = CheckQuotedLength(units, open + 1, fieldEnd, doubled + 1))
            return refused;
        // Just the two quotes is an empty field and no cell. A field holding one escaped quote is
        // four bytes long and is stored.
        if (fieldEnd - open != 2) {
            if (auto refused = Store())
                return refused;
        }
        return CheckRecordLength();
    }

    // The text of a quoted field from `textStart` to `upTo`, its quotes not
    // counted, against the field limit.
    Refusal CheckQuotedLength(UnitCounter &units, const char *textStart, const char *upTo, std::size_t quotes)
    {
        // Bytes are never fewer than code units, so a byte length within the limit settles it
        // without counting.
        if (std::size_t(upTo - textStart) - quotes <= std::size_t(m_limits.fieldChars))
            return {};
        return CheckFieldLength(units.UpTo(upTo) - quotes);
    }

    Refusal Store()
    {
        // Counts fields outside the sheet too, so the limit covers the whole file; m_storedCells
        // has only those kept.
        if (++m_cellCount > m_limits.cells)
            return TooLarge(QStringLiteral("The text file has more than %1 filled fields.").arg(Count(m_limits.cells)));
        // Cells outside the sheet's limits are not kept.
        if (m_row <= CellStore::kMaxRows && m_col <= CellStore::kMaxColumns) {
            ++m_storedCells;
            // Rows only go up, so the latest is the last; columns start again at 1 in each row and
            // need the maximum.
            m_lastRow = m_row;
            m_lastColumn = std::max(m_lastColumn, m_col);
        }
        return {};
    }

    [[nodiscard]] Refusal CheckFieldLength(std::size_t units) const
    {
        if (units <= std::size_t(m_limits.fieldChars))
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file has a field longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.fieldChars)));
    }

    [[nodiscard]] Refusal CheckRecordLength()
    {
        // The cheap byte length comes first, and units are counted only when it is over the limit.
        // Called after each field, so an overlong record is refused before the rest of it is read.
        if (std::size_t(m_at - m_recordStart) <= std::size_t(m_limits.recordChars) ||
            m_recordUnits.UpTo(m_at) <= std::size_t(m_limits.recordChars))
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file is longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.recordChars)));
    }

    QByteArray m_bytes;
    // Holds pointers into m_bytes and a view of the dialect's delimiter, so the bytes must stay
    // unchanged and the dialect alive during the run.
    const CsvFieldScanner m_scanner;
    const char *m_at;
    const char *m_recordStart;
    UnitCounter m_recordUnits;
    const TextForm m_form;
    // A copy of its own to hand on to the rows, apart from the scanner's view.
    const std::string m_delimiter;
    const CsvLimits &m_limits;
    std::vector<std::uint32_t> m_rowStarts;
    std::uint32_t m_row = 1;
    std::uint32_t m_col = 1;
    std::size_t m_cellCount = 0;
    std::size_t m_storedCells = 0;
    std::uint32_t m_lastRow = 0;
    std::uint32_t m_lastColumn = 0;
};

} // namespace

Expected<CellStore, SheetError> ParseDelimitedText(DelimitedBytes text, const CsvDialect &dialect,
                                                   const CsvLimits &limits)
{
    // The parser keeps references to the dialect and limits, which is fine as it does not outlive
    // this call.
    return DelimitedTextParser(std::move(text), dialect, limits).Run();
}
