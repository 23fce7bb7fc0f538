#include "sheet/csv/csvparser.h"

#include <QLocale>

#include <optional>

namespace {

QString Count(qsizetype number)
{
    return QLocale(QLocale::English).toString(number);
}

class DelimitedTextParser {
public:
    DelimitedTextParser(QStringView text, char16_t delimiter, const CsvLimits &limits)
        : m_at(text.utf16()), m_end(text.utf16() + text.size()), m_recordStart(m_at), m_delimiter(delimiter),
          m_limits(limits)
    {
        // Cells never hold more text than the file.
        m_cells.ReserveCharacters(std::size_t(text.size()));
    }

    Expected<CellStore, SheetError> Run()
    {
        while (m_at < m_end) {
            if (auto refused = ReadField())
                return *refused;
            if (m_at == m_end)
                break;
            if (*m_at == m_delimiter) {
                ++m_at;
                if (++m_col > m_limits.fieldsPerRecord)
                    return TooLarge(QStringLiteral("Row %1 of the text file has more than %2 fields.")
                                        .arg(m_row)
                                        .arg(Count(m_limits.fieldsPerRecord)));
                continue;
            }
            m_at += (*m_at == u'\r' && m_at + 1 < m_end && m_at[1] == u'\n') ? 2 : 1;
            m_recordStart = m_at;
            m_col = 1;
            if (m_at < m_end && ++m_row > m_limits.records)
                return TooLarge(QStringLiteral("The text file has more than %1 rows.").arg(Count(m_limits.records)));
        }
        m_cells.Finish();
        return std::move(m_cells);
    }

private:
    using Refusal = std::optional<SheetError>;

    static SheetError TooLarge(const QString &message) { return SheetError::Make(SheetError::Code::TooLarge, message); }

    [[nodiscard]] bool IsStop(char16_t c) const { return c == m_delimiter || c == u'\n' || c == u'\r'; }

    // The end of the unquoted text from `from`: the next delimiter or line end.
    [[nodiscard]] const char16_t *UnquotedEnd(const char16_t *from) const
    {
        while (from < m_end && !IsStop(*from))
            ++from;
        return from;
    }

    Refusal ReadField()
    {
        if (*m_at == u'"')
            return ReadQuotedField();
        const char16_t *end = UnquotedEnd(m_at);
        if (end != m_at) {
            if (auto refused = CheckFieldLength(end - m_at))
                return refused;
            if (auto refused = Store(QStringView(m_at, end - m_at)))
                return refused;
        }
        m_at = end;
        return CheckRecordLength();
    }

    Refusal ReadQuotedField()
    {
        QString field;
        const char16_t *from = m_at + 1;
        for (;;) {
            const char16_t *quote = from;
            while (quote < m_end && *quote != u'"')
                ++quote;
            if (quote == m_end)
                return SheetError::Make(
                    SheetError::Code::Corrupt,
                    QStringLiteral("A quoted field in row %1 of the text file is never closed.").arg(m_row));
            field.append(reinterpret_cast<const QChar *>(from), quote - from);
            if (auto refused = CheckFieldLength(field.size()))
                return refused;
            from = quote + 1;
            if (from < m_end && *from == u'"') {
                field.append(u'"');
                ++from;
                continue;
            }
            break;
        }
        // Text between the closing quote and the delimiter is kept as it is.
        const char16_t *end = UnquotedEnd(from);
        field.append(reinterpret_cast<const QChar *>(from), end - from);
        m_at = end;
        if (auto refused = CheckFieldLength(field.size()))
            return refused;
        if (!field.isEmpty()) {
            if (auto refused = Store(field))
                return refused;
        }
        return CheckRecordLength();
    }

    Refusal Store(QStringView text)
    {
        if (++m_cellCount > m_limits.cells)
            return TooLarge(QStringLiteral("The text file has more than %1 filled fields.").arg(Count(m_limits.cells)));
        m_cells.AddText(m_row, m_col, text);
        return {};
    }

    [[nodiscard]] Refusal CheckFieldLength(qsizetype length) const
    {
        if (length <= m_limits.fieldChars)
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file has a field longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.fieldChars)));
    }

    [[nodiscard]] Refusal CheckRecordLength() const
    {
        if (m_at - m_recordStart <= m_limits.recordChars)
            return {};
        return TooLarge(QStringLiteral("Row %1 of the text file is longer than %2 characters.")
                            .arg(m_row)
                            .arg(Count(m_limits.recordChars)));
    }

    const char16_t *m_at;
    const char16_t *const m_end;
    const char16_t *m_recordStart;
    const char16_t m_delimiter;
    const CsvLimits &m_limits;
    CellStore m_cells;
    std::uint32_t m_row = 1;
    std::uint32_t m_col = 1;
    std::size_t m_cellCount = 0;
};

} // namespace

Expected<CellStore, SheetError> ParseDelimitedText(QStringView text, char16_t delimiter, const CsvLimits &limits)
{
    return DelimitedTextParser(text, delimiter, limits).Run();
}
