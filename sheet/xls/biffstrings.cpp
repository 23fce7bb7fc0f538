/*
 * Decodes BIFF5 and BIFF8 strings from a list of byte fragments, normally a record and its
 * CONTINUE records. The reader keeps one position, a fragment index and an offset in it, which
 * every read moves forward. Plain reads step over fragment boundaries unnoticed, while character
 * reads handle the boundary themselves because a new flags byte stands there. The string functions
 * at the end combine these reads in the order the fields are stored; a failed read may leave the
 * position part way through a string. The fragments are not copied, so their bytes must outlive
 * the reader.
 */
#include "sheet/xls/biffstrings.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Bits of a BIFF8 string's option-flags byte: 16-bit characters, a phonetic data size present, a
// formatting run count present.
constexpr std::uint8_t kHighByte = 0x01;
constexpr std::uint8_t kExtSt = 0x04;
constexpr std::uint8_t kRichSt = 0x08;

void AppendCharacters(QString &text, const unsigned char *data, std::size_t count, bool wide)
{
    if (!wide) {
        // Latin-1 maps each byte to the code unit of the same value, which is what a dropped zero
        // high byte means.
        text.append(QLatin1StringView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count)));
        return;
    }
    const qsizetype start = text.size();
    text.resize(start + static_cast<qsizetype>(count));
    // The characters may start at an odd address; qFromLittleEndian copes with that, and with the
    // host's byte order.
    qFromLittleEndian<char16_t>(data, static_cast<qsizetype>(count), text.data() + start);
}

bool ReadCount(BiffFragmentReader &reader, int countBytes, std::size_t &count)
{
    if (countBytes == 1) {
        std::uint8_t value = 0;
        if (!reader.ReadU8(value))
            return false;
        count = value;
        return true;
    }
    std::uint16_t value = 0;
    if (!reader.ReadU16(value))
        return false;
    count = value;
    return true;
}

} // namespace

BiffFragmentReader::BiffFragmentReader(const unsigned char *data, std::size_t size)
{
    m_fragments.push_back({data, size});
}

void BiffFragmentReader::AddFragment(const unsigned char *data, std::size_t size)
{
    m_fragments.push_back({data, size});
}

bool BiffFragmentReader::Settle()
{
    // A loop, since several empty fragments may follow each other. Afterwards the offset lies
    // inside a fragment with at least one byte left, or the index is past the last one.
    while (m_index < m_fragments.size() && m_offset == m_fragments[m_index].size) {
        ++m_index;
        m_offset = 0;
    }
    return m_index < m_fragments.size();
}

std::size_t BiffFragmentReader::RemainingBytes() const
{
    std::size_t total = 0;
    for (std::size_t i = m_index; i < m_fragments.size(); ++i)
        total += m_fragments[i].size - (i == m_index ? m_offset : 0);
    return total;
}

bool BiffFragmentReader::Skip(std::size_t count)
{
    while (count > 0) {
        if (!Settle())
            return false;
        const std::size_t step = std::min(count, m_fragments[m_index].size - m_offset);
        m_offset += step;
        count -= step;
    }
    return true;
}

bool BiffFragmentReader::ReadU8(std::uint8_t &value)
{
    if (!Settle())
        return false;
    value = m_fragments[m_index].data[m_offset++];
    return true;
}

bool BiffFragmentReader::ReadU16(std::uint16_t &value)
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    // Reading byte by byte lets a value straddle a boundary, with its low byte ending one fragment
    // and its high byte starting the next.
    if (!ReadU8(low) || !ReadU8(high))
        return false;
    value = static_cast<std::uint16_t>(low | high << 8);
    return true;
}

bool BiffFragmentReader::ReadU32(std::uint32_t &value)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    if (!ReadU16(low) || !ReadU16(high))
        return false;
    value = static_cast<std::uint32_t>(low) | static_cast<std::uint32_t>(high) << 16;
    return true;
}

bool BiffFragmentReader::ReadCharacters(std::size_t count, bool wide, QString &text)
{
    text.clear();
    if (count == 0)
        return true;
    // Settle() must not be called here. If the current fragment is just used up, the next one
    // starts with a flags byte, and Settle() would leave that byte to be read as a character.
    // Instead the first step below is 0 and the boundary code takes over.
    if (m_index >= m_fragments.size())
        return false;
    std::size_t remaining = count;
    for (;;) {
        const Fragment &fragment = m_fragments[m_index];
        const std::size_t width = wide ? 2 : 1;
        // Only whole characters count: 5 bytes left hold two 16-bit characters, and the odd byte
        // makes the read fail below if more are needed.
        const std::size_t step = std::min(remaining, (fragment.size - m_offset) / width);
        if (step < remaining && text.isEmpty())
            text.reserve(static_cast<qsizetype>(count));
        AppendCharacters(text, fragment.data + m_offset, step, wide);
        m_offset += step * width;
        remaining -= step;
        // Returning before the boundary code matters when the string ends exactly with its
        // fragment: what follows is then plain data without a flags byte.
        if (remaining == 0)
            return true;
        if (m_offset != fragment.size)
            return false; // half a 16-bit character before the boundary
        ++m_index;
        m_offset = 0;
        if (m_index >= m_fragments.size() || m_fragments[m_index].size == 0)
            return false;
        // The width can change in mid-string: of 10 characters, 3 may fill the last 6 bytes as
        // 16-bit ones, and after a flags byte of 0 the other 7 take one byte each.
        wide = (m_fragments[m_index].data[0] & kHighByte) != 0;
        m_offset = 1;
    }
}

bool BiffFragmentReader::ReadBytes(std::size_t count, QByteArray &bytes)
{
    bytes.clear();
    // Checking first means that a failed read consumes nothing and reserves no memory for an
    // impossible count. It also guarantees that Settle() finds a byte on each pass of the loop.
    if (count > RemainingBytes())
        return false;
    bytes.reserve(static_cast<qsizetype>(count));
    while (count > 0) {
        Settle();
        const Fragment &fragment = m_fragments[m_index];
        const std::size_t step = std::min(count, fragment.size - m_offset);
        bytes.append(reinterpret_cast<const char *>(fragment.data + m_offset), static_cast<qsizetype>(step));
        m_offset += step;
        count -= step;
    }
    return true;
}

bool ReadBiff8String(BiffFragmentReader &reader, int countBytes, QString &text)
{
    std::size_t count = 0;
    std::uint8_t flags = 0;
    if (!ReadCount(reader, countBytes, count) || !reader.ReadU8(flags))
        return false;
    return reader.ReadCharacters(count, (flags & kHighByte) != 0, text);
}

bool ReadBiff8RichString(BiffFragmentReader &reader, QString &text)
{
    std::uint16_t count = 0;
    std::uint8_t flags = 0;
    if (!reader.ReadU16(count) || !reader.ReadU8(flags))
        return false;
    // Both sizes are stored before the characters, but the data they measure comes after them, so
    // they are kept until the end.
    std::uint16_t runs = 0;
    std::uint32_t phoneticSize = 0;
    if ((flags & kRichSt) && !reader.ReadU16(runs))
        return false;
    if ((flags & kExtSt) && !reader.ReadU32(phoneticSize))
        return false;
    if (!reader.ReadCharacters(count, (flags & kHighByte) != 0, text))
        return false;
    // Each formatting run takes 4 bytes: 3 runs and a phonetic size of 20 skip 32 bytes. Without
    // this the next shared string would be read from the wrong place.
    return reader.Skip(std::size_t(runs) * 4) && reader.Skip(phoneticSize);
}

bool ReadBiff5String(BiffFragmentReader &reader, int countBytes, QStringDecoder &decoder, QString &text)
{
    std::size_t count = 0;
    QByteArray bytes;
    if (!ReadCount(reader, countBytes, count) || !reader.ReadBytes(count, bytes))
        return false;
    // The count was in bytes, so a multi-byte code page can give fewer characters than it says.
    text = decoder.decode(bytes);
    return true;
}
