#include "vcard/vcardencoding.h"

#include <QStringEncoder>

#include "vcard/ansiencoder.h"

// How the rules meet, per version and kind of value. Each was chosen by what
// the address books and phones we test against decode back exactly.
//
// 3.0 and 4.0: text and structured values are escaped as RFC 2426/6350 text
//   ("\" "," ";" take a backslash, a line break becomes "\n"); telephone
//   values too, as readers unescape them like any text. X-ANDROID-CUSTOM is
//   unescaped once as text and then split at ";" by Android's importer, so
//   its components are escaped for the list first and as text after that.
// 2.1: a text value holding ";" (readers split at it), "\" (readers take it
//   for an escape, or join the next line to a value ending in it) or a line
//   break is written quoted-printable, with those characters, "=", every
//   byte from 0x80 up and a blank that ends the value as "=XX" codes and
//   line breaks as "=0D=0A"; never a soft break, as lines are not folded.
//   Text lines declare CHARSET=utf-8, as 2.1's default is ASCII. Components of N, ORG and ADR keep their separators
//   apart with "\;" "\," "\\", the one form every 2.1 reader splits right; only a line break makes such a line
//   quoted-printable.
// Any version: CR LF and a lone CR count as one line break; a NUL is left
//   out, as no reader keeps it and C strings would end at it.

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");
const QByteArray kQuotedPrintable = QByteArrayLiteral(";ENCODING=QUOTED-PRINTABLE");
const QByteArray kCharset = QByteArrayLiteral(";CHARSET=utf-8");

// What each special character becomes; an empty view keeps the character.
struct Replacements {
    QStringView backslash;
    QStringView semicolon;
    QStringView comma;
    QStringView equals;
    QStringView lineBreak;
};

Replacements ReplacementsFor(ValueKind kind, bool b21, bool quotedPrintable)
{
    if (kind == ValueKind::Verbatim)
        return {};
    if (!b21) {
        if (kind == ValueKind::AndroidCustom)
            return {u"\\\\\\\\", u"\\\\\\;", u"\\,", {}, u"\\n"};
        return {u"\\\\", u"\\;", u"\\,", {}, u"\\n"};
    }
    Replacements replacements;
    if (quotedPrintable) {
        replacements.equals = u"=3D";
        replacements.lineBreak = u"=0D=0A";
    }
    switch (kind) {
    case ValueKind::Structured:
    case ValueKind::List:
        replacements.backslash = u"\\\\";
        replacements.semicolon = u"\\;";
        replacements.comma = u"\\,";
        break;
    case ValueKind::AndroidCustom:
        replacements.backslash = u"\\\\";
        replacements.semicolon = u"\\;";
        break;
    default:
        if (quotedPrintable) {
            replacements.backslash = u"=5C";
            replacements.semicolon = u"=3B";
        }
        break;
    }
    return replacements;
}

bool HasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// 2.1 only: whether the value must be written quoted-printable.
bool NeedsQuotedPrintable(const VCardLine &line)
{
    if (line.declaresQuotedPrintable)
        return true;
    for (const QString &component : line.components) {
        switch (line.kind) {
        case ValueKind::Text:
            if (HasLineBreak(component) || component.contains(u';') || component.contains(u'\\'))
                return true;
            break;
        case ValueKind::Structured:
        case ValueKind::List:
        case ValueKind::AndroidCustom:
            if (HasLineBreak(component))
                return true;
            break;
        case ValueKind::Verbatim:
            break;
        }
    }
    return false;
}

// Appends one component with the replacements applied in a single pass, so
// the characters a replacement brings in are never escaped again.
void AppendComponent(QString &out, QStringView text, const Replacements &replacements)
{
    qsizetype runStart = 0;
    const auto replace = [&](qsizetype at, qsizetype length, QStringView replacement) {
        out.append(text.sliced(runStart, at - runStart));
        out.append(replacement);
        runStart = at + length;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'\0':
            replace(i, 1, {});
            break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                replace(i, 2, replacements.lineBreak);
                ++i;
            } else {
                replace(i, 1, replacements.lineBreak);
            }
            break;
        case u'\n':
            replace(i, 1, replacements.lineBreak);
            break;
        case u'\\':
            if (!replacements.backslash.isEmpty())
                replace(i, 1, replacements.backslash);
            break;
        case u';':
            if (!replacements.semicolon.isEmpty())
                replace(i, 1, replacements.semicolon);
            break;
        case u',':
            if (!replacements.comma.isEmpty())
                replace(i, 1, replacements.comma);
            break;
        case u'=':
            if (!replacements.equals.isEmpty())
                replace(i, 1, replacements.equals);
            break;
        default:
            break;
        }
    }
    out.append(text.sliced(runStart));
}

// 2.1 only, where the character set is ASCII unless a line declares one; 3.0
// and 4.0 are UTF-8 and have no such parameter.
bool DeclaresCharset(const VCardLine &line)
{
    return line.charset == ValueCharset::Utf8 && !line.components.isEmpty();
}

// Quoted-printable text is 7-bit: every byte from 0x80 up becomes "=XX", and
// so does a space or tab that ends the value, which decoders strip.
void EncodeForQuotedPrintable(QByteArray &out, qsizetype valueStart)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const qsizetype end = out.size();
    qsizetype extra = 0;
    for (qsizetype i = valueStart; i < end; ++i)
        extra += static_cast<unsigned char>(out.at(i)) >= 0x80 ? 2 : 0;
    const bool blankAtEnd = end > valueStart && (out.at(end - 1) == ' ' || out.at(end - 1) == '\t');
    if (extra == 0 && !blankAtEnd)
        return;
    const QByteArray value = out.sliced(valueStart);
    out.truncate(valueStart);
    out.reserve(valueStart + value.size() + extra + 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value.at(i));
        if (byte >= 0x80 || (i + 1 == value.size() && (byte == ' ' || byte == '\t'))) {
            out += '=';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += char(byte);
        }
    }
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
// Folds the line that starts at `from` into lines of 75 octets; the value
// is ASCII, so no character is cut.
void Fold(QByteArray &out, qsizetype from, bool b21)
{
    constexpr qsizetype kLineOctets = 75;
    QByteArray folded;
    const QByteArray line = out.mid(from);
    folded.reserve(line.size() + line.size() / (kLineOctets - 1) * 3 + 2);
    folded += line.left(kLineOctets);
    for (qsizetype at = kLineOctets; at < line.size(); at += kLineOctets - 1)
        folded += "\r\n " + line.mid(at, kLineOctets - 1);
    if (b21)
        folded += kCrLf; // 2.1 ends a base64 value with a blank line
    out.truncate(from);
    out += folded;
}
} // namespace

void AppendLine(QByteArray &out, const VCardLine &line, VCardVersion version, const AnsiEncoder &ansi)
{
    const bool b21 = version == VCardVersion::V21;
    const bool quotedPrintable = b21 && NeedsQuotedPrintable(line);
    const Replacements replacements = ReplacementsFor(line.kind, b21, quotedPrintable);

    // Reused line after line; resize(0) keeps the buffer.
    thread_local QString value;
    value.resize(0);
    for (qsizetype i = 0; i < line.components.size(); ++i) {
        if (i > 0)
            value += line.kind == ValueKind::List ? u',' : u';';
        AppendComponent(value, line.components[i], replacements);
    }

    const qsizetype lineStart = out.size();
    out += line.prefix;
    if (b21 && DeclaresCharset(line))
        out += kCharset;
    if (quotedPrintable)
        out += kQuotedPrintable;
    if (!line.components.isEmpty())
        out += ':';
    const qsizetype valueStart = out.size();
    if (line.charset == ValueCharset::Locale)
        out += ansi.ToAnsi(value);
    else
        ToUtf8(value, out);
    if (quotedPrintable)
        EncodeForQuotedPrintable(out, valueStart);
    if (line.folded)
        Fold(out, lineStart, b21);
    out += kCrLf;
}
