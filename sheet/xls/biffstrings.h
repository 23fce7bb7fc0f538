#pragma once

#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the data of a record and of the CONTINUE records after it as one
// sequence, never past the last of them. Plain reads run straight across a
// record boundary; characters follow the string rule instead: where a
// string's characters cross into the next record, that record starts with a
// fresh option-flags byte that says whether they go on as 8 or 16 bits.
class BiffFragmentReader {
public:
    BiffFragmentReader(const unsigned char *data, std::size_t size);
    void AddFragment(const unsigned char *data, std::size_t size);

    bool ReadU8(std::uint8_t &value);
    bool ReadU16(std::uint16_t &value);
    bool ReadU32(std::uint32_t &value);
    bool Skip(std::size_t count);
    // count characters, 16-bit if wide, else 8-bit (the low bytes of UTF-16).
    bool ReadCharacters(std::size_t count, bool wide, QString &text);
    // count raw bytes (BIFF5 strings, to be decoded in a code page).
    bool ReadBytes(std::size_t count, QByteArray &bytes);

    [[nodiscard]] std::size_t RemainingBytes() const;
    // Whether every byte has been read.
    [[nodiscard]] bool AtEnd() { return !Settle(); }

private:
    struct Fragment {
        const unsigned char *data;
        std::size_t size;
    };
    // Moves to the next non-empty fragment when the current one is used up.
    bool Settle();

    std::vector<Fragment> m_fragments;
    std::size_t m_index = 0;
    std::size_t m_offset = 0;
};

// XLUnicodeString (BIFF8): a character count of countBytes (1 or 2) bytes,
// an option-flags byte, the characters.
bool ReadBiff8String(BiffFragmentReader &reader, int countBytes, QString &text);
// XLUnicodeRichExtendedString (a BIFF8 shared string): formatting runs and
// phonetic data are skipped.
bool ReadBiff8RichString(BiffFragmentReader &reader, QString &text);
// BIFF5 string: a count of countBytes (1 or 2) bytes, then that many bytes in
// the workbook's code page.
bool ReadBiff5String(BiffFragmentReader &reader, int countBytes, QStringDecoder &decoder, QString &text);
