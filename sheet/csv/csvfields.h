#pragma once

#include <cstddef>
#include <string_view>

// Finds where the fields of delimited text end, on its bytes (UTF-8 or a
// one-byte code page: a delimiter, quote or line end never occurs inside a
// character's bytes). A quote at the start of a field opens it; "" inside is
// one quote; a quote anywhere else is text.
class CsvFieldScanner {
public:
    CsvFieldScanner(const char *begin, const char *end, std::string_view delimiter)
        : m_begin(begin), m_end(end), m_delimiter(delimiter)
    {
    }

    [[nodiscard]] const char *Begin() const { return m_begin; }
    [[nodiscard]] const char *End() const { return m_end; }
    [[nodiscard]] std::size_t DelimiterSize() const { return m_delimiter.size(); }

    // The next delimiter or line end at or after `from`, or End().
    [[nodiscard]] const char *UnquotedEnd(const char *from) const;
    // The quote that closes a quoted field whose text starts at `from` (past
    // the opening quote), a doubled quote being text; End() when none does.
    [[nodiscard]] const char *ClosingQuote(const char *from) const;
    // The end of the field that starts at `at` (before End()): the delimiter
    // or line end after it, End(), or nullptr when its quote never closes.
    [[nodiscard]] const char *FieldEnd(const char *at) const;
    // `at` is before End().
    [[nodiscard]] bool IsDelimiterAt(const char *at) const
    {
        if (m_delimiter.size() == 1)
            return *at == m_delimiter.front();
        return std::size_t(m_end - at) >= m_delimiter.size() && std::string_view(at, m_delimiter.size()) == m_delimiter;
    }
    // Past the line end at `at`: CR LF is one.
    [[nodiscard]] const char *PastLineEnd(const char *at) const
    {
        return at + ((*at == '\r' && at + 1 < m_end && at[1] == '\n') ? 2 : 1);
    }

private:
    const char *m_begin;
    const char *m_end;
    std::string_view m_delimiter;
};
