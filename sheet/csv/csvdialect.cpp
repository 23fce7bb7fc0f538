#include "sheet/csv/csvdialect.h"

#include <array>

namespace {

bool IsLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// Length of an Excel "sep=X" line with its line end, or 0 when the text does
// not begin with one.
qsizetype SepLineLength(QStringView text)
{
    if (text.size() < 5 || !text.first(4).startsWith(u"sep=", Qt::CaseInsensitive))
        return 0;
    const char16_t named = text[4].unicode();
    if (named == u'"' || IsLineEnd(named))
        return 0;
    if (text.size() == 5)
        return 5;
    if (text.sliced(5).startsWith(u"\r\n"))
        return 7;
    return IsLineEnd(text[5].unicode()) ? 6 : 0;
}

// A quote opens a quoted field only where a field may begin; the delimiter
// is not known yet, so any of the candidates counts as one.
char16_t MostFrequentDelimiter(QStringView text)
{
    constexpr std::array<char16_t, 3> kCandidates = {u',', u';', u'\t'};
    std::array<qsizetype, 3> counts{};
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'"' && fieldStart) {
            // Skip the quoted part; "" inside it is an escaped quote.
            for (++i; i < text.size(); ++i) {
                if (text[i] != u'"')
                    continue;
                if (i + 1 < text.size() && text[i + 1] == u'"')
                    ++i;
                else
                    break;
            }
            fieldStart = false;
            continue;
        }
        if (IsLineEnd(c))
            break;
        fieldStart = false;
        for (std::size_t k = 0; k < kCandidates.size(); ++k) {
            if (c == kCandidates[k]) {
                ++counts[k];
                fieldStart = true;
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < kCandidates.size(); ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return kCandidates[best];
}

} // namespace

CsvDialect ChooseCsvDialect(QStringView text, bool tabSeparatedName)
{
    if (const qsizetype sepLine = SepLineLength(text))
        return CsvDialect{text[4].unicode(), sepLine};
    if (tabSeparatedName)
        return CsvDialect{u'\t', 0};
    return CsvDialect{MostFrequentDelimiter(text), 0};
}
