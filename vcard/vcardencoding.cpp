#include "vcard/vcardencoding.h"

#include <QStringEncoder>

#include "vcard/ansiencoder.h"

// How the rules meet, per version and kind of value:
//
// 3.0 and 4.0: a text-form value ("CHARSET=utf-8" lines and the note) is
//   escaped as RFC 2426/6350 text ("\" "," ";" take a backslash) and every
//   line break becomes "\n". ADR, LABEL and NOTE declare no quoted-printable,
//   so "=" stays. Telephone and date values are not text: no escaping, but
//   line breaks still become "\n" so they cannot split the line.
// 2.1: only a ";" or "\" inside a component of N, ORG or ADR is escaped
//   ("\;", "\\"), the full name standing alone in N included; on the lines
//   that declare QUOTED-PRINTABLE (ADR, LABEL, NOTE) "=" becomes "=3D", while
//   the "=0D=0A=" break of streets, labels and notes keeps its own "=",
//   except at the very end of the value, where a soft break before CR LF
//   would join the next line to it; every other line break becomes one space.
// Any version: CR LF and a lone CR count as one line break; the commas of the
//   family name arrive here as separate components, so the ";" between them
//   is bare; a value ends at a NUL, as the system's string conversions stop
//   there.

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

struct ValueRules {
    bool bEscapeText = false;      // "\" "," ";" take a backslash
    bool bEscapeComponent = false; // "\" ";" take a backslash
    bool bQuotedPrintable = false; // "=" becomes "=3D"
};

// Appends one component with the rules applied in a single pass, so the
// characters a replacement brings in are never escaped again. Returns false
// when a NUL ended the value.
bool AppendComponent(QString &out, QStringView text, const ValueRules &rules, QStringView lineBreak)
{
    qsizetype runStart = 0;
    const auto replace = [&](qsizetype at, qsizetype length, QStringView replacement) {
        out.append(text.sliced(runStart, at - runStart));
        out.append(replacement);
        runStart = at + length;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\0':
            out.append(text.sliced(runStart, i - runStart));
            return false;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                replace(i, 2, lineBreak);
                ++i;
            } else {
                replace(i, 1, lineBreak);
            }
            break;
        case u'\n':
            replace(i, 1, lineBreak);
            break;
        case u'\\':
            if (rules.bEscapeText || rules.bEscapeComponent)
                replace(i, 1, u"\\\\");
            break;
        case u',':
            if (rules.bEscapeText)
                replace(i, 1, u"\\,");
            break;
        case u';':
            if (rules.bEscapeText || rules.bEscapeComponent)
                replace(i, 1, u"\\;");
            break;
        case u'=':
            if (rules.bQuotedPrintable)
                replace(i, 1, u"=3D");
            break;
        default:
            break;
        }
    }
    out.append(text.sliced(runStart));
    return true;
}

// Appends the text as UTF-8 straight into the entry's buffer.
void ToUtf8(QStringView text, QByteArray &out)
{
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype start = out.size();
    out.resize(start + encoder.requiredSpace(text.size()));
    const char *end = encoder.appendToBuffer(out.data() + start, text);
    out.truncate(end - out.constData());
}
} // namespace

void AppendLine(QByteArray &out, const VCardLine &line, VCardVersion version, const AnsiEncoder &ansi)
{
    const bool b21 = version == VCardVersion::V21;
    ValueRules rules;
    rules.bEscapeText = !b21 && line.form == ValueForm::Text;
    rules.bEscapeComponent = b21 && line.bStructured;
    rules.bQuotedPrintable = line.prefix.contains("ENCODING=QUOTED-PRINTABLE");

    // Reused line after line; resize(0) keeps the buffer.
    thread_local QString value;
    value.resize(0);
    for (qsizetype i = 0; i < line.components.size(); ++i) {
        const VCardComponent &component = line.components[i];
        if (i > 0)
            value += u';';
        const QStringView lineBreak = !b21                         ? QStringView(u"\\n")
                                      : component.bKeepsLineBreaks ? QStringView(u"=0D=0A=\n")
                                                                   : QStringView(u" ");
        if (!AppendComponent(value, component.strText, rules, lineBreak))
            break;
    }
    static constexpr QStringView kSoftBreak = u"=\n";
    if (rules.bQuotedPrintable && value.endsWith(u"=0D=0A=\n"))
        value.chop(kSoftBreak.size());

    out += line.prefix;
    if (line.form == ValueForm::Text)
        ToUtf8(value, out);
    else
        out += ansi.ToAnsi(value);
    out += kCrLf;
}
