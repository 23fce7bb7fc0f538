/*
 * Walks a BIFF stream as a chain of records, each a little-endian id and length of two bytes
 * apiece followed by the data. Records handed out point into the stream without copying it, so the
 * stream must outlive them. Once a record claims more bytes than are left, the cursor stays
 * stopped.
 */
#include "sheet/xls/biffrecords.h"

#include <QtEndian>

double BiffRecord::F64(std::size_t at) const
{
    if (!Has(at, 8))
        return 0.0;
    const quint64 bits = qFromLittleEndian<quint64>(data + at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

BiffRecordCursor::BiffRecordCursor(const unsigned char *stream, std::size_t size, std::size_t start)
    : m_stream(stream), m_size(size), m_offset(start <= size ? start : size)
{
}

bool BiffRecordCursor::Next(BiffRecord &record)
{
    if (m_truncated || m_size - m_offset < 4) {
        // A few stray bytes after the last record are padding, not damage.
        return false;
    }
    const unsigned char *header = m_stream + m_offset;
    const std::size_t length = static_cast<std::size_t>(header[2] | header[3] << 8);
    // At least 4 bytes are left here, so the subtraction cannot wrap. With 10 bytes left, a length
    // of 6 fits and 7 is truncated.
    if (length > m_size - m_offset - 4) {
        m_truncated = true;
        return false;
    }
    record.id = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    record.data = header + 4;
    record.size = length;
    record.offset = m_offset;
    m_offset += 4 + length;
    return true;
}

bool BiffRecordCursor::NextContinue(BiffRecord &record)
{
    std::uint16_t id = 0;
    if (!PeekId(id) || id != BiffId::Continue)
        return false;
    return Next(record);
}

bool BiffRecordCursor::PeekId(std::uint16_t &id) const
{
    if (m_truncated || m_size - m_offset < 4)
        return false;
    id = static_cast<std::uint16_t>(m_stream[m_offset] | m_stream[m_offset + 1] << 8);
    return true;
}
