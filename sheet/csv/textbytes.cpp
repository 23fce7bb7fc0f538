/*
 * Validates, measures and converts text between stored bytes (UTF-8 or Windows-1252) and UTF-16.
 * IsValidUtf8 is the strict check, while Utf16Units and AppendDecoded look for no errors and rely
 * on whole, well-formed sequences. AppendUtf8 writes a lone surrogate as three bytes, which
 * IsValidUtf8 rejects but AppendDecoded turns back into the same code unit, so that text survives
 * the round trip.
 */
#include "sheet/csv/textbytes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Windows-1252 differs from ISO-8859-1 only in 0x80-0x9F; its five unassigned
// bytes there stay the C1 controls of the same value, as Windows maps them.
constexpr std::array<char16_t, 256> MakeWindows1252Table()
{
    constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Outside 0x80-0x9F a byte is its own code point: 0xE9 gives U+00E9, while 0x80 takes
    // kHigh[0], U+20AC.
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[std::size_t(byte)] = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
    return table;
}
constexpr std::array<char16_t, 256> kWindows1252 = MakeWindows1252Table();

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether the next eight bytes are all ASCII.
bool EightAscii(const unsigned char *at)
{
    std::uint64_t word;
    // Copied rather than read through a cast pointer, because `at` may be unaligned. Byte order
    // does not matter, as the mask is the same for each byte.
    std::memcpy(&word, at, sizeof word);
    return (word & kHighBits) == 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool IsValidUtf8(const char *data, std::size_t size)
{
    const auto *at = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *const end = at + size;
    while (at < end) {
        // The length test keeps the eight-byte load inside the buffer; a shorter tail is checked
        // byte by byte.
        if (end - at >= 8 && EightAscii(at)) {
            at += 8;
            continue;
        }
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80; // bounds of the second byte
        unsigned char high = 0xBF;
        // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which
        // need one byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // The lead narrows only the second byte. E0 9F BF would give U+07FF, which fits in two
            // bytes, so E0 needs at least A0 next; ED A0 80 would give the surrogate U+D800, so ED
            // allows at most 9F.
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // past U+10FFFF
        } else {
            return false;
        }
        // The length is tested before at[1] is read, so a sequence cut off by the end of the data
        // is refused without reading past it.
        if (std::size_t(end - at) < length || at[1] < low || at[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i) {
            if (!IsContinuation(at[i]))
                return false;
        }
        at += length;
    }
    return true;
}

std::size_t Utf16Units(const char *begin, const char *end, TextForm form)
{
    if (form == TextForm::Windows1252)
        return std::size_t(end - begin);
    // For example, E2 82 AC counts as one unit and F0 9F 98 80 as two.
    std::size_t units = 0;
    for (const auto *at = reinterpret_cast<const unsigned char *>(begin);
         at < reinterpret_cast<const unsigned char *>(end); ++at) {
        // Every character counts at its first byte; a four-byte one is a pair.
        units += IsContinuation(*at) ? 0 : (*at >= 0xF0 ? 2 : 1);
    }
    return units;
}

void AppendDecoded(QString &text, const char *begin, const char *end, TextForm form)
{
    const qsizetype start = text.size();
    // Never more code units than bytes.
    text.resize(start + (end - begin));
    // Taken after the resize, which may move the buffer.
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + start;
    const auto *at = reinterpret_cast<const unsigned char *>(begin);
    const auto *const last = reinterpret_cast<const unsigned char *>(end);
    if (form == TextForm::Windows1252) {
        while (at < last)
            *out++ = kWindows1252[*at++];
    } else {
        while (at < last) {
            const unsigned char lead = *at;
            if (lead < 0x80) {
                *out++ = lead;
                ++at;
            } else if (lead < 0xE0) {
                *out++ = char16_t(((lead & 0x1F) << 6) | (at[1] & 0x3F));
                at += 2;
            } else if (lead < 0xF0) {
                *out++ = char16_t(((lead & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F));
                at += 3;
            } else {
                // F0 9F 98 80 gives U+1F600; less 0x10000 that is 0xF600, whose upper ten bits
                // 0x3D and lower ten bits 0x200 make the pair D83D DE00.
                const char32_t code = (char32_t(lead & 0x07) << 18) | (char32_t(at[1] & 0x3F) << 12) |
                                      (char32_t(at[2] & 0x3F) << 6) | char32_t(at[3] & 0x3F);
                *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
                *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
                at += 4;
            }
        }
    }
    // Cuts off the part of the estimate that was not written, such as two of the three units
    // reserved for a three-byte character.
    text.resize(out - reinterpret_cast<const char16_t *>(text.constData()));
}

void AppendUtf8(QByteArray &bytes, QStringView text)
{
    const char16_t *at = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = at + text.size();
    while (at < end) {
        char32_t code = *at++;
        // Only a high surrogate directly followed by a low one is joined. Any other surrogate
        // keeps its value and takes the three-byte branch: a lone D800 becomes ED A0 80.
        if (code >= 0xD800 && code < 0xDC00 && at < end && *at >= 0xDC00 && *at < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (*at++ - 0xDC00);
        if (code < 0x80) {
            bytes += char(code);
        } else if (code < 0x800) {
            bytes += char(0xC0 | (code >> 6));
            bytes += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += char(0xE0 | (code >> 12));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        } else {
            bytes += char(0xF0 | (code >> 18));
            bytes += char(0x80 | ((code >> 12) & 0x3F));
            bytes += char(0x80 | ((code >> 6) & 0x3F));
            bytes += char(0x80 | (code & 0x3F));
        }
    }
}
