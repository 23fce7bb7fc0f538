/*
 * Turns a cell's text into an escaped one-line form and back. Both directions make a single pass
 * into a new string. They depend on each other through the hex forms: what ControlEscape writes
 * for a control has to be something the unescaping side reads, so a change to either needs its
 * counterpart.
 */
#include "sheet/celltextescape.h"

#include "core/printabletext.h"

QString EscapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            // Doubled so that a backslash followed by the letter n in the cell does not come back
            // as a newline.
            out += QStringLiteral("\\\\");
            break;
        default:
            // Tab, newline, return and every other control as PrintableText shows them.
            if (const QString escaped = ControlEscape(c); !escaped.isNull())
                out += escaped;
            else
                out += c;
        }
    }
    return out;
}

QString UnescapeCellText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing after it to read and is kept.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'x':
        case u'u': {
            // \xHH and \uHHHH, as ControlEscape writes them.
            const qsizetype digits = next == u'x' ? 2 : 4;
            bool ok = false;
            const uint code = text.mid(i + 1, digits).toUInt(&ok, 16);
            // All the digits must be there: mid() cuts short at the end of the text, and "\x4"
            // would otherwise still parse.
            if (ok && i + digits < text.size()) {
                out += QChar(char16_t(code));
                i += digits;
            } else {
                // An incomplete escape stays as written, and the loop goes on with the characters
                // after it.
                out += u'\\';
                out += next;
            }
            break;
        }
        default:
            // Handles the doubled backslash as well; before any other character the backslash is
            // dropped, so \q gives q.
            out += next;
        }
    }
    return out;
}
