#include "contact/personname.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {
// Compared in lower case without a final dot.
const QSet<QString> kPrefixes = {
    QStringLiteral("mr"),       QStringLiteral("mrs"),    QStringLiteral("ms"),   QStringLiteral("miss"),
    QStringLiteral("mx"),       QStringLiteral("dr"),     QStringLiteral("prof"), QStringLiteral("herr"),
    QStringLiteral("frau"),     QStringLiteral("mme"),    QStringLiteral("mlle"), QStringLiteral("sr"),
    QStringLiteral("sra"),      QStringLiteral("srta"),   QStringLiteral("dott"), QStringLiteral("dottssa"),
    QStringLiteral("sig"),      QStringLiteral("sir"),    QStringLiteral("dame"), QStringLiteral("rev"),
    QStringLiteral("ing"),      QStringLiteral("mag"),    QStringLiteral("dipl"), QStringLiteral("lic"),
    QStringLiteral("dipl-ing"), QStringLiteral("dr-ing"),
};
// What follows a doctor's title in German ("Dr. med.", "Dr. rer. nat.").
const QSet<QString> kTitleQualifiers = {
    QStringLiteral("med"), QStringLiteral("dent"), QStringLiteral("vet"), QStringLiteral("rer"), QStringLiteral("nat"),
    QStringLiteral("pol"), QStringLiteral("phil"), QStringLiteral("jur"), QStringLiteral("hc"),  QStringLiteral("oec"),
};
const QSet<QString> kSuffixes = {
    QStringLiteral("jr"),  QStringLiteral("jnr"), QStringLiteral("sr"),  QStringLiteral("snr"), QStringLiteral("ii"),
    QStringLiteral("iii"), QStringLiteral("iv"),  QStringLiteral("v"),   QStringLiteral("phd"), QStringLiteral("md"),
    QStringLiteral("dds"), QStringLiteral("esq"), QStringLiteral("mba"), QStringLiteral("cpa"), QStringLiteral("rn"),
    QStringLiteral("jd"),  QStringLiteral("dvm"), QStringLiteral("msc"), QStringLiteral("bsc"), QStringLiteral("ma"),
};
const QSet<QString> kParticles = {
    QStringLiteral("van"), QStringLiteral("der"),   QStringLiteral("den"),  QStringLiteral("de"),
    QStringLiteral("la"),  QStringLiteral("le"),    QStringLiteral("del"),  QStringLiteral("della"),
    QStringLiteral("di"),  QStringLiteral("da"),    QStringLiteral("dos"),  QStringLiteral("das"),
    QStringLiteral("do"),  QStringLiteral("du"),    QStringLiteral("des"),  QStringLiteral("von"),
    QStringLiteral("zu"),  QStringLiteral("und"),   QStringLiteral("ter"),  QStringLiteral("ten"),
    QStringLiteral("bin"), QStringLiteral("binti"), QStringLiteral("bint"), QStringLiteral("ibn"),
    QStringLiteral("al"),  QStringLiteral("el"),    QStringLiteral("dei"),  QStringLiteral("degli"),
    QStringLiteral("het"), QStringLiteral("'t"),    QStringLiteral("y"),
};
// Two-character family names, in simplified and traditional characters and in Hangul.
const QSet<QString> kDoubleFamilyNames = {
    QStringLiteral("欧阳"), QStringLiteral("歐陽"), QStringLiteral("司马"), QStringLiteral("司馬"),
    QStringLiteral("诸葛"), QStringLiteral("諸葛"), QStringLiteral("上官"), QStringLiteral("皇甫"),
    QStringLiteral("司徒"), QStringLiteral("东方"), QStringLiteral("東方"), QStringLiteral("夏侯"),
    QStringLiteral("慕容"), QStringLiteral("令狐"), QStringLiteral("长孙"), QStringLiteral("長孫"),
    QStringLiteral("宇文"), QStringLiteral("尉迟"), QStringLiteral("尉遲"), QStringLiteral("公孙"),
    QStringLiteral("公孫"), QStringLiteral("南宫"), QStringLiteral("南宮"), QStringLiteral("西门"),
    QStringLiteral("西門"), QStringLiteral("独孤"), QStringLiteral("獨孤"), QStringLiteral("轩辕"),
    QStringLiteral("軒轅"), QStringLiteral("端木"), QStringLiteral("澹台"), QStringLiteral("申屠"),
    QStringLiteral("남궁"), QStringLiteral("황보"), QStringLiteral("제갈"), QStringLiteral("선우"),
    QStringLiteral("독고"), QStringLiteral("사공"), QStringLiteral("서문"),
};

QString Key(const QString &token)
{
    QString key = token.toLower();
    key.remove(u'.');
    return key;
}

bool IsPrefix(const QString &token)
{
    // "M." is the French title only with its dot; "M" alone is an initial.
    return kPrefixes.contains(Key(token)) || token == QLatin1String("M.");
}

bool IsSuffix(const QString &token)
{
    return kSuffixes.contains(Key(token));
}

bool IsParticle(const QString &token)
{
    return kParticles.contains(token.toLower()) || token.startsWith(QLatin1String("d'")) ||
           token.startsWith(QLatin1String("d’"));
}

enum class Script { Latin, HanOrHangul, Kana };

Script ScriptOf(const QString &text)
{
    Script script = Script::Latin;
    for (const QChar c : text) {
        switch (c.script()) {
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
            return Script::Kana;
        case QChar::Script_Han:
        case QChar::Script_Hangul:
            script = Script::HanOrHangul;
            break;
        default:
            break;
        }
    }
    return script;
}

// Letters, marks, and the signs names are written with: anything else
// (digits, "@", "&") is no person's name.
bool LooksLikeName(const QString &text)
{
    for (const QChar c : text) {
        if (c.isLetter() || c.isMark() || c == u' ')
            continue;
        if (QStringLiteral(".,'’-‐·・").contains(c))
            continue;
        return false;
    }
    return true;
}

QString Joined(const QStringList &tokens, qsizetype from, qsizetype to)
{
    return tokens.mid(from, to - from).join(u' ');
}

// Family name first, as Chinese, Japanese and Korean write names.
std::optional<PersonName> SplitFamilyFirst(const QString &text)
{
    PersonName name;
    if (text.contains(u' ')) {
        name.family = text.section(u' ', 0, 0);
        name.given = text.section(u' ', 1);
        return name;
    }
    if (text.size() < 2)
        return std::nullopt;
    const qsizetype familyLength = text.size() > 2 && kDoubleFamilyNames.contains(text.left(2)) ? 2 : 1;
    name.family = text.left(familyLength);
    name.given = text.mid(familyLength);
    return name;
}

// Given names, then the family name; its particles stay with it.
void SplitGivenFirst(const QStringList &tokens, PersonName &name)
{
    if (tokens.size() == 1) {
        name.given = tokens.first();
        return;
    }
    qsizetype family = tokens.size() - 1;
    // The first particle after the given name begins the family name.
    for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
        if (IsParticle(tokens[i])) {
            family = i;
            break;
        }
    }
    name.given = tokens.first();
    name.additional = Joined(tokens, 1, family);
    name.family = Joined(tokens, family, tokens.size());
}

// "Last, First Middle", and "Vries, Jan de" whose particles close it.
void SplitFamilyComma(const QStringList &family, QStringList given, PersonName &name)
{
    QStringList particles;
    while (given.size() > 1 && IsParticle(given.last()))
        particles.prepend(given.takeLast());
    name.family = (particles + family).join(u' ');
    if (!given.isEmpty()) {
        name.given = given.first();
        name.additional = Joined(given, 1, given.size());
    }
}

QStringList Tokens(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}
} // namespace

std::optional<PersonName> SplitPersonName(const QString &whole)
{
    // A line break or a tab inside is no way of writing one name.
    QString text = whole.trimmed();
    static const QRegularExpression kSpaces(QStringLiteral(" {2,}"));
    text.replace(kSpaces, QStringLiteral(" "));
    if (text.isEmpty() || !LooksLikeName(text))
        return std::nullopt;
    switch (ScriptOf(text)) {
    case Script::Kana:
        if (!text.contains(u' '))
            return std::nullopt;
        return SplitFamilyFirst(text);
    case Script::HanOrHangul:
        return SplitFamilyFirst(text);
    case Script::Latin:
        break;
    }

    // Suffixes may stand after a comma ("Smith, Jr."), so the part after
    // the last comma is tried as suffixes first.
    QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    PersonName name;
    QStringList suffixes;
    while (parts.size() > 1) {
        const QStringList tokens = Tokens(parts.last());
        if (tokens.isEmpty() || !std::all_of(tokens.cbegin(), tokens.cend(), IsSuffix))
            break;
        suffixes = tokens + suffixes;
        parts.removeLast();
    }
    if (parts.size() > 2)
        return std::nullopt; // a list, not a name

    QStringList before = Tokens(parts.first());
    QStringList after = parts.size() == 2 ? Tokens(parts.last()) : QStringList();
    // Titles lead the name: before the family name of "Smith, Dr. John" they
    // follow the comma.
    QStringList &leading = parts.size() == 2 ? after : before;
    QStringList prefixes;
    while (leading.size() > 1 &&
           (IsPrefix(leading.first()) || (!prefixes.isEmpty() && kTitleQualifiers.contains(Key(leading.first())))))
        prefixes.append(leading.takeFirst());
    QStringList &trailing = parts.size() == 2 ? after : before;
    while (trailing.size() > 1 && IsSuffix(trailing.last()))
        suffixes.prepend(trailing.takeLast());
    if (before.isEmpty() || (parts.size() == 2 && after.isEmpty()))
        return std::nullopt;
    if (before.size() == 1 && after.isEmpty() && prefixes.isEmpty() &&
        (IsPrefix(before.first()) || IsSuffix(before.first())))
        return std::nullopt; // a title alone

    name.prefix = prefixes.join(u' ');
    name.suffix = suffixes.join(QStringLiteral(", "));
    if (parts.size() == 2)
        SplitFamilyComma(before, after, name);
    else if (before.size() == 1 && !(prefixes.isEmpty() && suffixes.isEmpty()))
        name.family = before.first(); // "Dr. Smith", "Lee Jr.": a title goes with the family name
    else
        SplitGivenFirst(before, name);
    return name;
}
