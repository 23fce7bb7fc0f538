/*
 * Finds fields in a file's bytes from the row offsets and decodes them on demand. RowHasText walks
 * a row from its start with FieldEndIn and NextField, while FieldText goes through FieldsOf, which
 * keeps the spans of one row per thread. That cache is thread_local, so lookups on different
 * threads do not disturb each other.
 */
#include "sheet/csv/delimitedrows.h"

#include "sheet/csv/csvfields.h"

#include <atomic>
#include <cstring>

namespace {
// Starts at 1 because 0 is the owner in a cache not yet filled; relaxed order is enough, since
// only the uniqueness of the number matters.
std::atomic<std::uint64_t> g_nextIdentity{1};

// The fields of the row a thread last looked up a cell in: a lookup of every
// column of a row splits it once.
struct LastRowFields {
    std::uint64_t owner = 0;
    std::uint32_t row = 0;
    std::vector<DelimitedFieldSpan> spans;
};
thread_local LastRowFields t_lastRow;
} // namespace

DelimitedRows::DelimitedRows(QByteArray bytes, TextForm form, std::string delimiter,
                             std::vector<std::uint32_t> rowStarts)
    : m_bytes(std::move(bytes)), m_form(form), m_delimiter(std::move(delimiter)), m_rowStarts(std::move(rowStarts)),
      m_identity(g_nextIdentity.fetch_add(1, std::memory_order_relaxed))
{
    // The end offset must exist even without rows: RowCount is size() - 1, which would wrap on an
    // empty vector.
    if (m_rowStarts.empty())
        m_rowStarts.push_back(0);
}

const char *DelimitedRows::FieldEndIn(const char *at) const
{
    const CsvFieldScanner scanner(m_bytes.constData(), m_bytes.constData() + m_bytes.size(), m_delimiter);
    return scanner.FieldEnd(at);
}

bool DelimitedRows::NextField(const char *fieldEnd, const char *rowEnd, const char *&at) const
{
    if (fieldEnd >= rowEnd || *fieldEnd == '\n' || *fieldEnd == '\r')
        return false;
    // After a delimiter that ends the row's bytes, as in "a,", this is rowEnd: the callers' loops
    // stop and the empty last field gets no span.
    at = fieldEnd + m_delimiter.size();
    return true;
}

QString DelimitedRows::Decode(const char *begin, const char *end) const
{
    QString text;
    if (*begin != '"') {
        AppendDecoded(text, begin, end, m_form);
        return text;
    }
    // For "a""b" the loop appends a, one quote for the pair, then b, and leaves at the closing
    // quote. What follows that quote is plain text: "a"b reads as ab. The result of memchr is not
    // tested, so a quoted field must hold its closing quote.
    const char *from = begin + 1;
    for (;;) {
        const auto *quote = static_cast<const char *>(std::memchr(from, '"', std::size_t(end - from)));
        AppendDecoded(text, from, quote, m_form);
        from = quote + 1;
        if (from < end && *from == '"') {
            text.append(u'"');
            ++from;
            continue;
        }
        break;
    }
    AppendDecoded(text, from, end, m_form);
    return text;
}

// The reference is to the thread's one cache entry: the next call on this thread for another row
// or object overwrites it. The row must lie in 1 to RowCount(), which FieldText checks first.
const std::vector<DelimitedFieldSpan> &DelimitedRows::FieldsOf(std::uint32_t row) const
{
    std::vector<DelimitedFieldSpan> &spans = t_lastRow.spans;
    if (t_lastRow.owner == m_identity && t_lastRow.row == row)
        return spans;
    t_lastRow.owner = m_identity;
    t_lastRow.row = row;
    spans.clear();
    const char *const base = m_bytes.constData();
    const char *at = base + m_rowStarts[row - 1];
    const char *const rowEnd = base + m_rowStarts[row];
    while (at < rowEnd) {
        const char *fieldEnd = FieldEndIn(at);
        spans.push_back(DelimitedFieldSpan{std::uint32_t(at - base), std::uint32_t(fieldEnd - base)});
        if (!NextField(fieldEnd, rowEnd, at))
            break;
    }
    return spans;
}

QString DelimitedRows::FieldText(std::uint32_t row, std::uint32_t col) const
{
    if (row < 1 || row > RowCount() || col < 1)
        return {};
    const std::vector<DelimitedFieldSpan> &spans = FieldsOf(row);
    if (col > spans.size())
        return {};
    const char *const base = m_bytes.constData();
    const DelimitedFieldSpan span = spans[col - 1];
    if (IsEmptyField(base + span.begin, base + span.end))
        return {};
    return Decode(base + span.begin, base + span.end);
}

bool DelimitedRows::RowHasText(std::uint32_t row, std::uint32_t lastColumn) const
{
    bool found = false;
    if (row < 1 || row > RowCount())
        return false;
    const char *at = m_bytes.constData() + m_rowStarts[row - 1];
    const char *const rowEnd = m_bytes.constData() + m_rowStarts[row];
    for (std::uint32_t col = 1; col <= lastColumn && at < rowEnd && !found; ++col) {
        const char *fieldEnd = FieldEndIn(at);
        found = !IsEmptyField(at, fieldEnd);
        if (!NextField(fieldEnd, rowEnd, at))
            break;
    }
    return found;
}
