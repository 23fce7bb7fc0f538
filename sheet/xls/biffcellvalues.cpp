/*
 * Unpacks two compact encodings of BIFF cells: RK numbers become doubles, and one-byte error codes
 * become the text the cell shows.
 */
#include "sheet/xls/biffcellvalues.h"

#include <cstring>

double DecodeRk(std::uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        // The cast to signed keeps the sign through the shift: 0xFFFFFFFE is -2 and gives -1.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The low 34 bits become zero: 0x3FF00000 gives 1.0, 0x3FF00001 gives 0.01.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

QString BiffErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    default:
        return {};
    }
}
