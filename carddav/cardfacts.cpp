/*
 * Reduces card text to forms that can be compared: a few identifying values that decide whether
 * two cards are of one person, and a normalised text that shows whether a card changed. Both
 * readers unfold the card first, then cut each line at its value colon and skip lines that have
 * none. Nothing is kept between calls.
 */
#include "carddav/cardfacts.h"

#include "contact/phonecell.h"

#include <algorithm>

namespace {
QString Unfolded(const QByteArray &card)
{
    QString text = QString::fromUtf8(card);
    // CRLF goes first: otherwise "ab\r\n cd" would keep a stray "\r" inside the joined value. Only
    // one blank is dropped per fold, so a second one stays as text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n "), QString()).replace(QLatin1String("\n\t"), QString());
    return text;
}

// A text value's escapes undone: \n, \, \; and \\.
QString Unescaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Taking the pair in one step keeps an escaped backslash before an "n" from turning into a
        // line break. A lone backslash at the end is kept.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == u'n' || next == u'N' ? QChar(u'\n') : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The colon that ends a line's name and parameters: the first outside a
// quoted parameter value.
qsizetype ValueStart(const QString &line)
{
    // For TEL;X="a:b":123 the colon inside the quotes is passed over and the one before 123 is
    // returned; -1 means there is none.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted)
            return i;
    }
    return -1;
}

// The property's name without a group ("item1.EMAIL" is EMAIL), in upper case.
QString PropertyName(const QString &nameAndParameters)
{
    return nameAndParameters.section(u';', 0, 0).section(u'.', -1).toUpper();
}

QString Folded(const QString &text)
{
    return text.simplified().toCaseFolded();
}

bool ShareOne(const QStringList &a, const QStringList &b)
{
    return std::any_of(a.cbegin(), a.cend(), [&](const QString &value) { return b.contains(value); });
}
} // namespace

bool CardFacts::SamePersonAs(const CardFacts &other) const
{
    // The comparison is exact, so both sides need values normalised as ReadCardFacts does it.
    // Cards without a name never match, even with a number in common.
    return !name.isEmpty() && name == other.name && (ShareOne(emails, other.emails) || ShareOne(phones, other.phones));
}

CardFacts ReadCardFacts(const QByteArray &card, const QString &phoneRegion)
{
    CardFacts facts;
    for (const QString &line : Unfolded(card).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = ValueStart(line);
        if (colon < 0)
            continue;
        const QString name = PropertyName(line.left(colon));
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("UID")) {
            facts.uid = value.trimmed();
        } else if (name == QLatin1String("FN")) {
            // With several FN lines the last one wins, while e-mail addresses and numbers
            // accumulate.
            facts.name = Folded(Unescaped(value));
        } else if (name == QLatin1String("EMAIL")) {
            if (const QString email = Folded(Unescaped(value)); !email.isEmpty())
                facts.emails.append(email);
        } else if (name == QLatin1String("TEL")) {
            QString number = Unescaped(value).trimmed();
            // "tel:+123;ext=5" becomes "+123".
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4).section(u';', 0, 0);
            // A bare "+" has no digits; kept, it would count as a number in common between
            // unrelated cards.
            if (const QString comparable = ComparablePhoneNumber(number, phoneRegion);
                !comparable.isEmpty() && comparable != QLatin1String("+"))
                facts.phones.append(comparable);
        }
    }
    return facts;
}

QByteArray ComparableCardText(const QByteArray &card)
{
    QStringList lines;
    for (const QString &line : Unfolded(card).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = ValueStart(line);
        if (colon < 0)
            continue;
        QStringList nameAndParameters = line.left(colon).toUpper().split(u';');
        const QString name = nameAndParameters.takeFirst();
        // The name is taken out before sorting so that it stays in front.
        nameAndParameters.sort();
        QString value = line.mid(colon + 1).trimmed();
        // Servers drop an organisation's empty trailing units ("Company;").
        if (name == QLatin1String("ORG")) {
            // "Company;;" becomes "Company", but "Company\;" keeps its escaped semicolon, which is
            // text.
            while (value.endsWith(u';') && !value.endsWith(QLatin1String("\\;")))
                value.chop(1);
        }
        nameAndParameters.prepend(name);
        lines.append(nameAndParameters.join(u';') + u':' + value);
    }
    lines.sort();
    return lines.join(u'\n').toUtf8();
}
