/*
 * Settles which region phone numbers are read for. A territory found in the environment goes
 * through the same check against the library's supported regions as a code given directly.
 */
#include "contact/phoneregion.h"

#include "contact/phonenumberlibrary.h"

#include <QRegularExpression>

#include <set>

QString RegionFromEnvironment()
{
    for (const char *variable : {"LC_ALL", "LC_TELEPHONE", "LANG"}) {
        const QString locale = qEnvironmentVariable(variable);
        if (locale.isEmpty())
            continue;
        // language[_TERRITORY][.codeset][@modifier]
        static const QRegularExpression kTerritory(QStringLiteral("^[A-Za-z]+_([A-Za-z]{2})(?:[.@]|$)"));
        const QRegularExpressionMatch match = kTerritory.match(locale);
        // The first variable that is set ends the search, even when it names no known region:
        // LC_ALL=C gives none although LANG=de_DE.UTF-8 would give "DE".
        return match.hasMatch() ? KnownPhoneRegion(match.captured(1)) : QString();
    }
    return {};
}

QStringList KnownPhoneRegions()
{
    std::set<std::string> regions;
    PhoneNumbers().GetSupportedRegions(&regions);
    QStringList codes;
    for (const std::string &region : regions)
        codes.append(QString::fromStdString(region));
    return codes;
}

QString KnownPhoneRegion(const QString &code)
{
    const QString upper = code.trimmed().toUpper();
    if (upper.size() != 2)
        return {};
    std::set<std::string> regions;
    PhoneNumbers().GetSupportedRegions(&regions);
    return regions.count(upper.toStdString()) ? upper : QString();
}
