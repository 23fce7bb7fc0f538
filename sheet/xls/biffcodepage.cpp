/*
 * Turns a workbook's code page number into a codec name, and that name into a Qt decoder. Numbers
 * without an entry already get windows-1252 in the name lookup; a listed codec that Qt cannot
 * supply is replaced by the same encoding one step later.
 */
#include "sheet/xls/biffcodepage.h"

namespace {

const char *CodecName(int codePage)
{
    switch (codePage) {
    case 367:
        return "US-ASCII";
    case 437:
        return "IBM437";
    case 720:
        return "IBM720";
    case 737:
        return "ibm-737";
    case 775:
        return "IBM775";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 855:
        return "IBM855";
    case 857:
        return "IBM857";
    case 858:
        return "IBM858";
    case 860:
        return "IBM860";
    case 861:
        return "IBM861";
    case 862:
        return "IBM862";
    case 863:
        return "IBM863";
    case 864:
        return "IBM864";
    case 865:
        return "IBM865";
    case 866:
        return "IBM866";
    case 869:
        return "IBM869";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    // 8-bit text in a workbook that claims UTF-16: the bytes are the low
    // halves of UTF-16 code units, as in BIFF8's compressed strings.
    case 1200:
        return "ISO-8859-1";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
    // Both numbers select the same Macintosh encoding, so they share one codec.
    case 32768:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    default:
        // 1252, 32769 (Windows-1252 as BIFF2-5 name it) and anything unknown.
        return "windows-1252";
    }
}

} // namespace

QStringDecoder DecoderForCodePage(int codePage)
{
    // Stateless makes each decode call stand alone. One decoder serves many strings, and a
    // multi-byte character cut off at the end of one must not leak into the start of the next.
    QStringDecoder decoder(CodecName(codePage), QStringDecoder::Flag::Stateless);
    // Which names are valid depends on the Qt build: without ICU, Qt itself converts only a few
    // encodings, so a name from the table may still give an invalid decoder.
    if (decoder.isValid())
        return decoder;
    return QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
}
