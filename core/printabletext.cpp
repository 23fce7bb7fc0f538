/*
 * Replaces control characters with visible escapes and limits the length of the result.
 */
#include "core/printabletext.h"

namespace {
bool IsBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

QString Hex(char16_t c, int digits)
{
    return QString::number(uint(c), 16).toUpper().rightJustified(digits, u'0');
}
} // namespace

QString ControlEscape(QChar c)
{
    const char16_t u = c.unicode();
    // These three are below 0x20 too, so they must be matched before the \x case.
    switch (u) {
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (u < 0x20 || u == 0x7F)
        return QStringLiteral("\\x") + Hex(u, 2);
    if ((u >= 0x80 && u <= 0x9F) || IsBidiControl(u))
        return QStringLiteral("\\u") + Hex(u, 4);
    return {};
}

QString PrintableText(const QString &text, qsizetype maxChars)
{
    QString out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair of surrogates is kept whole.
        if (out.size() >= maxChars && !text[i].isLowSurrogate()) {
            out += u'…';
            break;
        }
        const QString escaped = ControlEscape(text[i]);
        out += escaped.isNull() ? QString(text[i]) : escaped;
    }
    return out;
}
