/*
 * Turns cell text with "_xHHHH_" escapes into plain strings. XlsxTextToString decodes the UTF-8
 * first and rewrites the result just when the raw bytes hold "_x", so ordinary text is spared the
 * second pass.
 */
#include "sheet/xlsx/xlsxescapes.h"

namespace {

// Value of the escape starting at position, or -1.
int EscapeAt(const QString &text, qsizetype position)
{
    if (position + 7 > text.size() || text[position] != u'_' || text[position + 1] != u'x' ||
        text[position + 6] != u'_')
        return -1;
    int value = 0;
    for (qsizetype i = position + 2; i < position + 6; ++i) {
        const int digit = HexDigitValue(text[i].unicode());
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

void DecodeXlsxEscapes(QString &text)
{
    // Text without "_x" is left untouched, with no new buffer.
    qsizetype position = text.indexOf(u"_x");
    if (position < 0)
        return;
    QString decoded;
    decoded.reserve(text.size());
    decoded.append(QStringView(text).left(position));
    while (position < text.size()) {
        const int value = EscapeAt(text, position);
        if (value >= 0) {
            decoded.append(QChar(char16_t(value)));
            // The scan goes on after the whole escape and does not reread its result:
            // "_x005F_x0041_" becomes "_x0041_", not "A".
            position += 7;
        } else {
            decoded.append(text[position]);
            ++position;
        }
    }
    text = std::move(decoded);
}

QString XlsxTextToString(std::string_view utf8)
{
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    if (MayHoldXlsxEscapes(utf8))
        DecodeXlsxEscapes(text);
    return text;
}
