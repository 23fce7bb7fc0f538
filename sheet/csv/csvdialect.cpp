#include "sheet/csv/csvdialect.h"

#include <array>

namespace {

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Bytes of the character whose first byte this is.
std::size_t CharacterSize(unsigned char lead, TextForm form)
{
    if (form == TextForm::Windows1252 || lead < 0x80)
        return 1;
    return lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
}

bool StartsWithSepIgnoringCase(std::string_view text)
{
    constexpr std::string_view kSep = "sep=";
    if (text.size() < kSep.size())
        return false;
    for (std::size_t i = 0; i < kSep.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kSep[i])
            return false;
    }
    return true;
}

// The Excel "sep=X" line: X with its bytes and the line's length with its
// line end; an empty delimiter when the text does not begin with one. X is
// one character of the text; one beyond the 16-bit range never names one.
CsvDialect SepLine(std::string_view text, TextForm form)
{
    if (text.size() < 5 || !StartsWithSepIgnoringCase(text))
        return {{}, 0};
    const std::size_t size = CharacterSize(static_cast<unsigned char>(text[4]), form);
    if (size == 4 || text[4] == '"' || IsLineEnd(text[4]) || text.size() < 4 + size)
        return {{}, 0};
    CsvDialect dialect{std::string(text.substr(4, size)), 4 + size};
    const std::string_view rest = text.substr(dialect.dataStart);
    if (rest.empty())
        return dialect;
    if (rest.substr(0, 2) == "\r\n")
        dialect.dataStart += 2;
    else if (IsLineEnd(rest.front()))
        dialect.dataStart += 1;
    else
        return {{}, 0};
    return dialect;
}

// A quote opens a quoted field only where a field may begin; the delimiter
// is not known yet, so any of the candidates counts as one.
char MostFrequentDelimiter(std::string_view text)
{
    constexpr std::array<char, 3> kCandidates = {',', ';', '\t'};
    std::array<std::size_t, 3> counts{};
    bool fieldStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' && fieldStart) {
            // Skip the quoted part; "" inside it is an escaped quote.
            for (++i; i < text.size(); ++i) {
                if (text[i] != '"')
                    continue;
                if (i + 1 < text.size() && text[i + 1] == '"')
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

CsvDialect ChooseCsvDialect(std::string_view text, TextForm form, bool tabSeparatedName)
{
    if (CsvDialect sep = SepLine(text, form); !sep.delimiter.empty())
        return sep;
    if (tabSeparatedName)
        return CsvDialect{"\t", 0};
    return CsvDialect{std::string(1, MostFrequentDelimiter(text)), 0};
}
