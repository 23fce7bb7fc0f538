#include "vcard/vcardencoding.h"

#include "vcard/ansiencoder.h"

// How the rules meet, per version and kind of value:
//
// 3.0 and 4.0: a text-form value ("CHARSET=utf-8" lines and the note) is
//   escaped as RFC 2426/6350 text ("\" "," ";" take a backslash), then every
//   line break becomes "\n". ADR, LABEL and NOTE declare no quoted-printable,
//   so "=" stays. Telephone and date values are not text: no escaping, line
//   breaks still become "\n" so they cannot split the line.
// 2.1: only a ";" inside a component of N, ORG or ADR is escaped ("\;"); on
//   the lines that declare QUOTED-PRINTABLE (ADR, LABEL, NOTE) "=" becomes
//   "=3D" before streets, labels and notes get the "=0D=0A=" break, whose own
//   "=" must stay; every other line break becomes one space.
// Any version: CR LF and a lone CR count as one line break; the commas of the
//   family name arrive here as separate components, so the ";" between them
//   is bare; a value ends at a NUL, as the system's string conversions stop there.

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QString kQuotedPrintableBreak = QStringLiteral("=0D=0A=\n");
const QString kEscapedBreak = QStringLiteral("\\n");
const QString kSpace = QStringLiteral(" ");

void AppendWithLineBreaks(QString &out, QStringView text, const QString &lineBreak)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += lineBreak;
        } else if (c == u'\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
}

QString EscapeForVersion(const QString &text, ValueForm form, bool bStructured, bool bQuotedPrintable,
                         VCardVersion version)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (QChar c : text) {
        if (version != VCardVersion::V21 && form == ValueForm::Text && (c == u'\\' || c == u',' || c == u';'))
            escaped += u'\\';
        else if (version == VCardVersion::V21 && bStructured && c == u';')
            escaped += u'\\';
        if (bQuotedPrintable && c == u'=')
            escaped += QStringLiteral("=3D");
        else
            escaped += c;
    }
    return escaped;
}
} // namespace

QByteArray EncodeLine(const VCardLine &line, VCardVersion version, const AnsiEncoder &ansi)
{
    const bool bQuotedPrintable = line.prefix.contains("ENCODING=QUOTED-PRINTABLE");
    const bool b21 = version == VCardVersion::V21;

    QString value;
    for (qsizetype i = 0; i < line.components.size(); ++i) {
        const VCardComponent &component = line.components[i];
        if (i > 0)
            value += u';';
        const QString &lineBreak =
            b21 ? (component.bKeepsLineBreaks ? kQuotedPrintableBreak : kSpace) : kEscapedBreak;
        AppendWithLineBreaks(
            value, EscapeForVersion(component.strText, line.form, line.bStructured, bQuotedPrintable, version),
            lineBreak);
    }
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    if (nul >= 0)
        value.truncate(nul);

    QByteArray bytes = line.prefix;
    bytes += line.form == ValueForm::Text ? value.toUtf8() : ansi.Encode(value);
    bytes += kCrLf;
    return bytes;
}
