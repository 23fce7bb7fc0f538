/*
 * Converts file names between raw bytes and QString. PathFromNative lets ValidSequence pick out
 * the text and turns each other byte into a lone low surrogate; NativePath recognises those
 * surrogates and writes the bytes back. Both loops keep runStart at the beginning of the text not
 * yet copied, flush that run before each escaped byte, and flush the rest at the end.
 */
#include "core/nativepath.h"

namespace {
// Added to the byte itself: 0xE9 becomes U+DCE9. Bytes below 0x80 are always valid, so escapes
// start at U+DC80.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at data[i], or 0.
qsizetype ValidSequence(const unsigned char *data, qsizetype i, qsizetype size)
{
    const unsigned char lead = data[i];
    qsizetype length;
    char32_t codePoint;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could begin nothing but overlong forms, and 0x80..0xBF are continuation bytes,
    // so neither can lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // Also keeps the loop below from reading past the data when a sequence is cut off.
    if (i + length > size)
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        // Six bits per continuation byte: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

QString PathFromNative(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString path;
    path.reserve(size);
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype length = ValidSequence(data, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        path += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        path += QChar(char16_t(kEscapeBase + data[i]));
        // Scanning resumes at the very next byte, so E2 82 41 becomes U+DCE2, U+DC82 and "A".
        runStart = ++i;
    }
    path += QString::fromUtf8(bytes.constData() + runStart, size - runStart);
    return path;
}

QByteArray NativePath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // After a high surrogate the unit is half of an ordinary character, as in D83D DC80 for
        // U+1F480, and stays in its run.
        const bool lone = c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !path[i - 1].isHighSurrogate());
        if (!lone)
            continue;
        bytes += QStringView(path).mid(runStart, i - runStart).toUtf8();
        bytes += char(c - kEscapeBase);
        runStart = i + 1;
    }
    bytes += QStringView(path).mid(runStart).toUtf8();
    return bytes;
}
