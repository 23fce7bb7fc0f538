#include "contact/phonecell.h"

#include "contact/phonenumberlibrary.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library's code for "no region": only numbers with a country code parse.
const std::string kNoRegion = "ZZ";

std::string RegionCode(const QString &region)
{
    return region.isEmpty() ? kNoRegion : region.toStdString();
}

enum class Check { Valid, Possible };

// Valid: a number the region's plan has. Possible: of a length the plan
// allows, as the made-up 555 numbers of examples are.
bool Passes(const PhoneNumber &number, Check check)
{
    return check == Check::Valid ? PhoneNumbers().IsValidNumber(number) : PhoneNumbers().IsPossibleNumber(number);
}

// Without a region only a number written with its country code can be
// read; anything else is not handed to the library, which takes far longer
// to say so.
bool CanBeRead(const QString &text, const QString &region)
{
    if (!region.isEmpty())
        return true;
    for (const QChar c : text) {
        if (c == u'+')
            return true;
        if (c.isDigit())
            return false;
    }
    return false;
}

// The number as the library reads it, whatever its plan says of it.
std::optional<PhoneNumber> Parsed(const QString &text, const QString &region)
{
    if (!CanBeRead(text, region))
        return std::nullopt;
    PhoneNumber number;
    if (PhoneNumbers().Parse(text.toStdString(), RegionCode(region), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return number;
}

std::optional<PhoneNumber> ParsedNumber(const QString &text, const QString &region, Check check = Check::Valid)
{
    std::optional<PhoneNumber> number = Parsed(text, region);
    return number && Passes(*number, check) ? number : std::nullopt;
}

// A log line stays one line: a break in the cell is shown as "\n".
QString Quoted(const QString &text)
{
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    return u'"' + QString(text).replace(kBreak, QStringLiteral("\\n")) + u'"';
}

// Separators that part numbers: ';' (but not the one of ";ext="),
// Google's " ::: " and line breaks; only between numbers, though: a note
// beside one number ("555-0101; ask for Ann") keeps the cell whole, on one
// line, since each line of a cell is a number of its own to the writer.
QStringList SplitAlways(const QString &cell)
{
    static const QRegularExpression kSeparator(QStringLiteral("\\s*:::\\s*|[\\r\\n]+|;(?!\\s*ext=)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression kDigit(QStringLiteral("\\d"));
    QStringList pieces;
    for (const QString &piece : cell.split(kSeparator)) {
        if (!piece.trimmed().isEmpty())
            pieces.append(piece.trimmed());
    }
    static const QRegularExpression kLineBreaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    if (!std::all_of(pieces.cbegin(), pieces.cend(), [](const QString &piece) { return piece.contains(kDigit); }))
        return {cell.trimmed().replace(kLineBreaks, QStringLiteral(" "))};
    return pieces;
}

// '/' and ',' part numbers only when every part is a valid number: a slash
// also sets off an area code ("030/1234567") and a comma can be a pause.
QStringList SplitBetweenValid(const QString &piece, const QString &region)
{
    for (const QChar separator : {u'/', u','}) {
        if (!piece.contains(separator))
            continue;
        QStringList parts = piece.split(separator);
        for (QString &part : parts)
            part = part.trimmed();
        const bool allValid = std::all_of(parts.cbegin(), parts.cend(), [&](const QString &part) {
            return !part.isEmpty() && ParsedNumber(part, region).has_value();
        });
        if (allValid)
            return parts;
    }
    return {piece};
}

// Longer than any number the library reads, with room for words around it.
constexpr qsizetype kLongestNumberText = 250;

// A pause and what follows it: dialled after the number. A comma is a
// pause too, but Android's importer drops it and glues the digits after it
// onto the number.
const QRegularExpression kPauseTail(QStringLiteral("^(.*?\\d)\\s*([pPwW,][0-9pPwW#*,]*)$"));

std::string E164Text(const PhoneNumber &number)
{
    std::string e164;
    PhoneNumbers().Format(number, PhoneNumberUtil::E164, &e164);
    return e164;
}

QString E164(const PhoneNumber &number)
{
    return QString::fromStdString(E164Text(number));
}

// The comparable forms of the numbers this thread wrote last: the identity
// of the contact just read compares them without parsing them again.
QHash<QString, QString> &RecentComparable()
{
    thread_local QHash<QString, QString> recent;
    return recent;
}

QString RecentKey(const QString &region, const QString &number)
{
    return region + u'\x1f' + number;
}

void RememberComparable(const QString &region, const QString &number, const QString &comparable)
{
    QHash<QString, QString> &recent = RecentComparable();
    if (recent.size() >= 256)
        recent.clear();
    recent.insert(RecentKey(region, number), comparable);
}

struct Number {
    QString text;
    QStringList why;
    bool unreadable = false;
    QString twoReadings; // the two numbers a number cell reads as, when it reads as two
};

// The extension as typed ("x305", "ext. 305", ";ext=305") comes off the
// end, with the words and marks before it.
QString WithoutExtension(const QString &typed, const QString &extension)
{
    QString text = typed.trimmed();
    while (text.endsWith(u'#'))
        text.chop(1);
    if (!text.endsWith(extension))
        return {};
    text.chop(extension.size());
    while (!text.isEmpty() && !text.back().isDigit() && text.back() != u')')
        text.chop(1);
    return text;
}

QString Formatted(const PhoneNumber &number, PhoneFormat format, const QString &typed)
{
    std::string out;
    switch (format) {
    case PhoneFormat::AsTyped:
        return typed;
    case PhoneFormat::International:
        PhoneNumbers().Format(number, PhoneNumberUtil::INTERNATIONAL, &out);
        break;
    case PhoneFormat::E164:
        PhoneNumbers().Format(number, PhoneNumberUtil::E164, &out);
        break;
    }
    return QString::fromStdString(out);
}

// A number cell holds digits only; its lost leading 0 or + is put back
// when that, and only that, makes a valid number.
std::optional<QString> Repaired(const QString &digits, const QString &region)
{
    static const QRegularExpression kDigitsOnly(QStringLiteral("^\\d+$"));
    if (!kDigitsOnly.match(digits).hasMatch())
        return std::nullopt;
    // No country code begins with 0, and a number that begins with one has
    // not lost it.
    if (digits.startsWith(u'0'))
        return std::nullopt;
    std::optional<QString> repaired;
    for (const QString &candidate : {u'+' + digits, u'0' + digits}) {
        if (candidate.startsWith(u'0') && region.isEmpty())
            continue; // a national number means nothing without a region
        if (!ParsedNumber(candidate, region))
            continue;
        if (repaired)
            return std::nullopt; // both readings are numbers: nothing to choose by
        repaired = candidate;
    }
    return repaired;
}

Number ReadNumber(const QString &typed, const PhoneOptions &options)
{
    Number result{typed, {}, false, {}};
    if (typed.size() > kLongestNumberText) {
        result.unreadable = true;
        return result;
    }
    QString text = typed;
    static const QRegularExpression kTelScheme(QStringLiteral("^tel:\\s*"), QRegularExpression::CaseInsensitiveOption);
    if (text.contains(kTelScheme)) {
        text.remove(kTelScheme);
        result.why.append(QStringLiteral("\"tel:\" dropped"));
    }
    static const QRegularExpression kInternational(QStringLiteral("^\\s*(\\+|00)"));
    static const QRegularExpression kTrunk(QStringLiteral("\\s*\\(0\\)\\s*"));
    if (text.contains(kInternational) && text.contains(kTrunk)) {
        text.replace(kTrunk, QStringLiteral(" "));
        text = text.simplified();
        result.why.append(QStringLiteral("trunk \"(0)\" dropped"));
    }
    // A pause and what follows it already dial apart on every reader.
    QString tail;
    if (const QRegularExpressionMatch pause = kPauseTail.match(text); pause.hasMatch()) {
        text = pause.captured(1);
        tail = pause.captured(2);
        if (tail.contains(u',')) {
            tail.replace(u',', u'p');
            result.why.append(QStringLiteral("pause \",\" written as \"p\""));
        }
    }

    // Parsed once, checked both ways: parsing is most of a row's cost.
    const std::optional<PhoneNumber> parsed = Parsed(text, options.region);
    bool valid = parsed && Passes(*parsed, Check::Valid);
    std::optional<PhoneNumber> number = valid || (parsed && Passes(*parsed, Check::Possible)) ? parsed : std::nullopt;
    if (valid && !options.region.isEmpty()) {
        static const QRegularExpression kDigitsOnly(QStringLiteral("^\\d+$"));
        if (kDigitsOnly.match(text).hasMatch() && !text.startsWith(u'0')) {
            const QString asTyped = E164(*parsed);
            if (const std::optional<PhoneNumber> plus = ParsedNumber(u'+' + text, options.region)) {
                // A number cell valid as typed and with the + it may have lost
                // ("491701234567" in Germany) is two numbers: nothing tells which.
                if (E164(*plus) != asTyped) {
                    result.text = typed;
                    result.why.clear();
                    result.unreadable = true;
                    result.twoReadings = asTyped + QStringLiteral(" or ") + E164(*plus);
                    return result;
                }
                // The library read the digits as a country code that lost its
                // + ("447911123456" in Britain): one number, which dials only with it.
                text = u'+' + text;
                number = plus;
                result.why.append(QStringLiteral("lost \"+\" put back"));
            } else if (const std::optional<PhoneNumber> zero = ParsedNumber(u'0' + text, options.region);
                       zero && E164(*zero) == asTyped) {
                // The national number without the trunk 0 the sheet dropped
                // ("7911123456" in Britain): no phone of the region dials it so.
                text = u'0' + text;
                number = zero;
                result.why.append(QStringLiteral("lost \"0\" put back"));
            }
        }
    }
    if (!valid) {
        if (const std::optional<QString> repaired = Repaired(text, options.region)) {
            text = *repaired;
            number = ParsedNumber(text, options.region);
            valid = number.has_value();
            result.why.append(repaired->startsWith(u'+') ? QStringLiteral("lost \"+\" put back")
                                                         : QStringLiteral("lost \"0\" put back"));
        }
    }
    static const QRegularExpression kLetters(QStringLiteral("[^\\d\\s()+\\-./#*]"));
    if (!number && options.region.isEmpty()) {
        // Without a region the library reads no national number, nor its
        // extension; left on, Android glues the extension onto the number.
        static const QRegularExpression kExtension(
            QStringLiteral(
                "^(.*\\d[\\s()]*?)\\s*(?:;\\s*ext=|,?\\s*(?:ext\\.?|extn\\.?|extension|x)\\s*)(\\d{1,7})#?$"),
            QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch extension = kExtension.match(text);
            extension.hasMatch() && !extension.captured(1).contains(kLetters) && !text.contains(kInternational)) {
            result.text = extension.captured(1).trimmed() + u'p' + extension.captured(2) + tail;
            result.why.append(QStringLiteral("extension kept apart after a pause"));
            return result;
        }
    }
    if (!number) {
        // Without a region a national number cannot be checked: kept, unremarked.
        result.unreadable = !options.region.isEmpty() || text.contains(kInternational) || text.contains(kLetters);
        // What is not read as a number is not rewritten either.
        result.text = typed;
        result.why.clear();
        return result;
    }
    if (number->has_extension()) {
        const QString extension = QString::fromStdString(number->extension());
        const QString bare = WithoutExtension(text, extension);
        if (!bare.isEmpty()) {
            text = bare;
            tail = u'p' + extension + tail;
            number->clear_extension();
            result.why.append(QStringLiteral("extension kept apart after a pause"));
        } else {
            number->clear_extension();
        }
    }
    // Only a number the plan has is rewritten in another form.
    const QString formatted = valid ? Formatted(*number, options.format, text) : text;
    if (formatted != text && options.format != PhoneFormat::AsTyped && result.why.isEmpty())
        result.why.append(QStringLiteral("in the chosen format"));
    result.text = formatted + tail;
    RememberComparable(options.region, result.text, E164(*number) + tail.toLower());
    return result;
}
} // namespace

PhoneCell ReadPhoneCell(const QString &cell, const PhoneOptions &options)
{
    PhoneCell read;
    if (cell.trimmed().isEmpty())
        return read;
    QStringList pieces;
    for (const QString &piece : SplitAlways(cell))
        pieces += SplitBetweenValid(piece, options.region);

    QStringList why;
    for (const QString &piece : pieces) {
        const Number number = ReadNumber(piece, options);
        read.numbers.append(number.text);
        if (!number.twoReadings.isEmpty())
            read.unreadable.append(Quoted(piece) + QStringLiteral(" reads as two numbers for the region ") +
                                   options.region + QStringLiteral(", ") + number.twoReadings +
                                   QStringLiteral("; written as typed"));
        else if (number.unreadable)
            read.unreadable.append(
                Quoted(piece) + QStringLiteral(" is not a phone number") +
                (options.region.isEmpty() ? QString() : QStringLiteral(" for the region ") + options.region) +
                QStringLiteral("; written as typed"));
        for (const QString &reason : number.why) {
            if (!why.contains(reason))
                why.append(reason);
        }
    }
    if (read.numbers.size() > 1)
        why.prepend(QStringLiteral("%1 numbers in one cell").arg(read.numbers.size()));
    if (read.numbers != QStringList{cell} && !why.isEmpty()) {
        QStringList quoted;
        for (const QString &number : read.numbers)
            quoted.append(Quoted(number));
        read.changes.append(Quoted(cell) + QStringLiteral(" written as ") + quoted.join(QStringLiteral(", ")) +
                            QStringLiteral(" (") + why.join(QStringLiteral("; ")) + u')');
    }
    return read;
}

QString ComparablePhoneNumber(const QString &number, const QString &region)
{
    if (const auto recent = RecentComparable().constFind(RecentKey(region, number));
        recent != RecentComparable().cend())
        return *recent;
    QString text = number;
    QString tail;
    if (text.size() > kLongestNumberText)
        text.clear(); // no number: its digits
    if (const QRegularExpressionMatch pause = kPauseTail.match(text); pause.hasMatch()) {
        text = pause.captured(1);
        tail = pause.captured(2).replace(u',', u'p').toLower();
    }
    if (std::optional<PhoneNumber> valid = ParsedNumber(text, region, Check::Possible)) {
        std::string e164;
        PhoneNumbers().Format(*valid, PhoneNumberUtil::E164, &e164);
        QString comparable = QString::fromStdString(e164);
        if (valid->has_extension())
            comparable += u'p' + QString::fromStdString(valid->extension());
        return comparable + tail;
    }
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit() || (c == u'+' && digits.isEmpty()))
            digits.append(c);
    }
    return digits;
}
