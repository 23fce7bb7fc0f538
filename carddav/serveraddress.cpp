/*
 * Turns typed text into a normalised http or https URL, or a message saying why it was refused.
 * The order of the checks matters: credentials are ruled out before any message that quotes the
 * text.
 */
#include "carddav/serveraddress.h"

#include <QHostAddress>

bool IsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive))
        return true;
    // Only literal addresses count; a host name gives a null address and is not looked up.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Expected<QUrl, QString> ParseServerAddress(const QString &text, bool plainHttp)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("No server address was given.");
    // Without a scheme QUrl would read "host:port" as scheme and path.
    const bool hasScheme = trimmed.contains(QLatin1String("://"));
    QUrl url(hasScheme ? trimmed : QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    // A password typed into the address must not be echoed back anywhere.
    const QString afterScheme = hasScheme ? trimmed.section(QLatin1String("://"), 1) : trimmed;
    // The search for '@' also catches text QUrl rejected, whose userInfo is empty. It stops at the
    // first slash, so "host/a@b" passes.
    if (!url.userInfo().isEmpty() || afterScheme.section(u'/', 0, 0).contains(u'@'))
        return QStringLiteral("Give the user name and password on their own, not in the server address.");
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("'%1' is not a server address.").arg(trimmed);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("'%1' is not a web address (https://...).").arg(trimmed);
    if (scheme == QLatin1String("http") && !IsLoopbackHost(url.host()) && !plainHttp) {
        return QStringLiteral("'%1' uses plain HTTP, which would send the password unprotected; "
                              "use https://.")
            .arg(trimmed);
    }
    url.setScheme(scheme);
    // The result has at least the path "/"; any query or fragment is dropped.
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
