/*
 * Finds field ends by jumping from one byte that may matter to the next. Outside quotes,
 * NextStopByte proposes a place and UnquotedEnd confirms it; inside quotes only quote bytes count,
 * so delimiters and line ends there are passed over. FieldEnd chains the two for a whole field.
 */
#include "sheet/csv/csvfields.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsStopByte(char byte, char delimiterLead)
{
    return byte == delimiterLead || byte == '\n' || byte == '\r';
}

// The first delimiter lead byte or line end in [from, end), or end.
const char *NextStopByte(const char *from, const char *end, char delimiterLead)
{
#ifdef __SSE2__
    const __m128i delimiter = _mm_set1_epi8(delimiterLead);
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    // Whole blocks of 16 only, so that no load reads past `end`; the loop below takes the
    // remaining bytes.
    for (; end - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i stops =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, delimiter),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn)));
        // Bit n of the mask stands for byte n, so the lowest set bit is the first stop: mask
        // 0b101000 gives from + 3.
        if (const int mask = _mm_movemask_epi8(stops))
            return from + __builtin_ctz(unsigned(mask));
    }
#endif
    while (from < end && !IsStopByte(*from, delimiterLead))
        ++from;
    return from;
}

} // namespace

const char *CsvFieldScanner::UnquotedEnd(const char *from) const
{
    for (;;) {
        // Needs a delimiter that is not empty.
        from = NextStopByte(from, m_end, m_delimiter.front());
        // A delimiter of several bytes stops only where all of them follow.
        if (from == m_end || *from == '\n' || *from == '\r' || IsDelimiterAt(from))
            return from;
        ++from;
    }
}

const char *CsvFieldScanner::ClosingQuote(const char *from) const
{
    for (;;) {
        const auto *quote = static_cast<const char *>(std::memchr(from, '"', std::size_t(m_end - from)));
        if (!quote)
            return m_end;
        // In a""b" the quotes at 1 and 2 are skipped as a pair, and the one at 4 is returned.
        if (quote + 1 < m_end && quote[1] == '"') {
            from = quote + 2;
            continue;
        }
        return quote;
    }
}

const char *CsvFieldScanner::FieldEnd(const char *at) const
{
    if (*at != '"')
        return UnquotedEnd(at);
    const char *quote = ClosingQuote(at + 1);
    // A null result keeps an unclosed quote apart from a field that simply runs to the end of the
    // text.
    if (quote == m_end)
        return nullptr;
    // Text between the closing quote and the delimiter belongs to the field.
    return UnquotedEnd(quote + 1);
}
