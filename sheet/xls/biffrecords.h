#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Record ids of the BIFF5/BIFF8 records the .xls reader looks at.
namespace BiffId {
constexpr std::uint16_t Bof = 0x0809;
constexpr std::uint16_t Bof2 = 0x0009;
constexpr std::uint16_t Bof3 = 0x0209;
constexpr std::uint16_t Bof4 = 0x0409;
constexpr std::uint16_t Eof = 0x000A;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t CodePage = 0x0042;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t Blank = 0x0201;
constexpr std::uint16_t MulBlank = 0x00BE;
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t String = 0x0207;
constexpr std::uint16_t Dimensions = 0x0200;
} // namespace BiffId

// BOF substream types.
namespace BiffSubstream {
constexpr std::uint16_t Globals = 0x0005;
constexpr std::uint16_t Worksheet = 0x0010;
} // namespace BiffSubstream

// One record of a BIFF stream. Every field read is checked against the
// record's own length: a read past it gives 0 and never touches memory
// outside the record.
struct BiffRecord {
    std::uint16_t id = 0;
    const unsigned char *data = nullptr;
    std::size_t size = 0;
    // Offset of the record header in the stream.
    std::size_t offset = 0;

    [[nodiscard]] bool Has(std::size_t at, std::size_t count) const { return at <= size && count <= size - at; }
    [[nodiscard]] std::uint8_t U8(std::size_t at) const { return Has(at, 1) ? data[at] : 0; }
    [[nodiscard]] std::uint16_t U16(std::size_t at) const
    {
        return Has(at, 2) ? static_cast<std::uint16_t>(data[at] | data[at + 1] << 8) : 0;
    }
    [[nodiscard]] std::uint32_t U32(std::size_t at) const
    {
        return Has(at, 4)
                   ? static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
                         static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24
                   : 0;
    }
    [[nodiscard]] double F64(std::size_t at) const;
};

// Walks the records of a BIFF stream from a given offset. Stops at the end of
// the stream, or at a record whose length runs past it (Truncated()).
class BiffRecordCursor {
public:
    BiffRecordCursor(const unsigned char *stream, std::size_t size, std::size_t start = 0);

    // The next record, or false at the end of the stream or a truncated record.
    bool Next(BiffRecord &record);
    // The next record if it is a CONTINUE record; otherwise false and nothing is consumed.
    bool NextContinue(BiffRecord &record);

    [[nodiscard]] bool Truncated() const { return m_truncated; }
    [[nodiscard]] std::size_t Offset() const { return m_offset; }
    [[nodiscard]] std::size_t StreamSize() const { return m_size; }

private:
    [[nodiscard]] bool PeekId(std::uint16_t &id) const;

    const unsigned char *m_stream;
    std::size_t m_size;
    std::size_t m_offset;
    bool m_truncated = false;
};
