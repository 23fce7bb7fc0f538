/*
 * Builds the name of a contact's file in two steps. ContactBaseName picks a text from the contact
 * and cleans it, and FitFileName cuts that text so it still fits once a tail and the extension are
 * added. Strings are indexed in UTF-16 units, but room is counted in UTF-8 bytes.
 */
#include "convert/contactfilename.h"

#include "contact/contactrecord.h"

#include <QList>

namespace {
const QString kExtension = QStringLiteral(".vcf");

bool IsForbiddenInFileName(char16_t c)
{
    switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return c < 32;
    }
}

qsizetype Utf8Bytes(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

qsizetype Utf8Bytes(QStringView text)
{
    qsizetype bytes = 0;
    for (const char32_t codePoint : text.toUcs4())
        bytes += Utf8Bytes(codePoint);
    return bytes;
}
} // namespace

QString ContactBaseName(const ContactRecord &contact, std::uint32_t record)
{
    QString base = contact.value(Field::FullName);
    if (base.isEmpty()) {
        // Joined with nothing between: "Ann" and "Lee" give "AnnLee" unless the fields bring their
        // own spaces.
        base = contact.value(Field::FirstName) + contact.value(Field::MiddleName) + contact.value(Field::LastName);
        qsizetype end = base.size();
        while (end > 0 && base[end - 1].isSpace())
            --end;
        base.truncate(end);
    }
    // ".vcf" alone would be a hidden file nobody finds.
    if (base.isEmpty())
        return QString::number(record);
    for (QChar &c : base) {
        if (IsForbiddenInFileName(c.unicode()))
            c = u'_';
    }
    // A leading dot would hide the file (".Bob.vcf"), and "." or ".." name
    // folders.
    for (qsizetype i = 0; i < base.size() && base[i] == u'.'; ++i)
        base[i] = u'_';
    return base;
}

QString FitFileName(const QString &base, const QString &tail)
{
    // With the tail "12", 255 - 2 - 4 leaves 249 bytes: 124 two-byte letters fit, a 125th would
    // make 250.
    const qsizetype room = kMaxFileNameBytes - Utf8Bytes(tail) - Utf8Bytes(kExtension);
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < base.size()) {
        // A surrogate pair is measured and taken whole, so the cut never splits it; a lone
        // surrogate counts as three bytes.
        const bool pair = base[i].isHighSurrogate() && i + 1 < base.size() && base[i + 1].isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(base[i], base[i + 1]) : base[i].unicode();
        used += Utf8Bytes(codePoint);
        if (used > room)
            break;
        i += pair ? 2 : 1;
    }
    return base.left(i);
}
