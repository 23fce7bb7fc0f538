#include "carddav/davsession.h"

#include "carddav/davxml.h"
#include "carddav/serveraddress.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace {
constexpr char kTriedCredentials[] = "lumoraTriedCredentials";
constexpr int kTransferTimeoutMs = 120000;

bool IsRetriedTransportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

DavReply ReplyOf(QNetworkReply *reply)
{
    DavReply result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    result.body = reply->readAll();
    result.etag = reply->rawHeader("ETag");
    result.location = reply->rawHeader("Location");
    if (result.status == 0)
        result.transportError = reply->errorString();
    return result;
}
} // namespace

Expected<QList<QSslCertificate>, QString> DavSession::ReadCaFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The certificate file '%1' cannot be read: %2").arg(path, file.errorString());
    QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        return QStringLiteral("The certificate file '%1' holds no PEM certificate.").arg(path);
    return certificates;
}

DavSession::DavSession(DavAccount account, QList<QSslCertificate> extraCas, QObject *parent)
    : QObject(parent), m_account(std::move(account)), m_network(new QNetworkAccessManager(this))
{
    // Redirects are followed where they are expected (discovery), never
    // silently for a write.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The system's authorities plus the account's own; verification stays on.
    m_ssl = QSslConfiguration::defaultConfiguration();
    if (!extraCas.isEmpty())
        m_ssl.addCaCertificates(extraCas);
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this, &DavSession::OnAuthenticationRequired);
}

DavSession::~DavSession() = default;

void DavSession::OnAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // Credentials go once per request: a second challenge means the server
    // refused them, and the request ends with 401.
    if (reply->property(kTriedCredentials).toBool())
        return;
    reply->setProperty(kTriedCredentials, true);
    authenticator->setUser(m_account.user);
    authenticator->setPassword(m_account.password);
}

void DavSession::Send(const DavRequest &request, std::function<void(const DavReply &)> done)
{
    Attempt(request, 1, std::move(done));
}

void DavSession::Attempt(const DavRequest &request, int attempt, std::function<void(const DavReply &)> done)
{
    // The typed address is checked, but a server's answer (a redirect, a
    // principal or home href) may point anywhere: neither the password nor a
    // contact goes to another machine over plain HTTP.
    if (request.url.scheme() != QLatin1String("https") && !IsLoopbackHost(request.url.host())) {
        DavReply refused;
        refused.transportError =
            QStringLiteral("the server pointed to %1, an unprotected (http) address on another machine; "
                           "nothing was sent there")
                .arg(request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery));
        refused.attempts = attempt;
        QTimer::singleShot(0, this, [refused, done = std::move(done)]() { done(refused); });
        return;
    }
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(kTransferTimeoutMs);
    if (request.url.scheme() == QLatin1String("https"))
        networkRequest.setSslConfiguration(m_ssl);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setRawHeader("User-Agent", "lumora");
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // A custom "HEAD" would wait for a body that never comes.
    QNetworkReply *reply = request.method == "HEAD"
                               ? m_network->head(networkRequest)
                               : m_network->sendCustomRequest(networkRequest, request.method, request.body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, request, attempt, done = std::move(done)]() mutable {
        reply->deleteLater();
        DavReply result = ReplyOf(reply);
        result.attempts = attempt;
        const bool busy = result.status == 429 || result.status == 503;
        const bool transport = result.status == 0 && IsRetriedTransportError(reply->error());
        const bool retry =
            (busy && attempt <= m_retry.maxBusyRetries) || (transport && attempt <= m_retry.maxTransportRetries);
        if (!retry) {
            done(result);
            return;
        }
        const int delay = RetryDelayMs(busy ? reply->rawHeader("Retry-After") : QByteArray(), attempt, m_retry);
        QTimer::singleShot(delay, this, [this, request, attempt, done = std::move(done)]() mutable {
            Attempt(request, attempt + 1, std::move(done));
        });
    });
}

int DavSession::RetryDelayMs(const QByteArray &retryAfter, int attempt, const RetryPolicy &policy)
{
    const QByteArray value = retryAfter.trimmed();
    qint64 delay = -1;
    bool inSeconds = false;
    const qint64 seconds = value.toLongLong(&inSeconds);
    if (inSeconds && seconds >= 0) {
        delay = seconds * 1000;
    } else if (!value.isEmpty()) {
        // IMF-fixdate, "Sun, 06 Nov 1994 08:49:37 GMT".
        const QDateTime when = QLocale::c().toDateTime(QString::fromLatin1(value).remove(QLatin1String(" GMT")),
                                                       QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
        if (when.isValid()) {
            QDateTime utc = when;
            utc.setTimeSpec(Qt::UTC);
            delay = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(utc));
        }
    }
    if (delay < 0)
        delay = qint64(policy.firstDelayMs) << std::min(attempt - 1, 16);
    return int(std::min<qint64>(delay, policy.maxDelayMs));
}

QString DescribeFailure(const DavReply &reply)
{
    if (reply.status == 0)
        return reply.transportError.isEmpty() ? QStringLiteral("no answer from the server") : reply.transportError;
    QString meaning;
    switch (reply.status) {
    case 400:
        meaning = QStringLiteral("the server found the card invalid");
        break;
    case 401:
        meaning = QStringLiteral("the server refused the user name or password");
        break;
    case 403:
        meaning = QStringLiteral("the server does not allow it");
        break;
    case 404:
        meaning = QStringLiteral("the address book was not found");
        break;
    case 405:
        meaning = QStringLiteral("the server does not allow this there");
        break;
    case 409:
        meaning = QStringLiteral("the address book is not there or the card conflicts with another");
        break;
    case 412:
        meaning = QStringLiteral("the card was changed on the server meanwhile");
        break;
    case 413:
        meaning = QStringLiteral("the card is too large for the server");
        break;
    case 415:
        meaning = QStringLiteral("the server does not take this kind of card");
        break;
    case 429:
        meaning = QStringLiteral("the server stayed too busy");
        break;
    case 503:
        meaning = QStringLiteral("the server stayed unavailable");
        break;
    case 507:
        meaning = QStringLiteral("the server has no room left");
        break;
    default:
        meaning = reply.status >= 500 ? QStringLiteral("the server failed") : QStringLiteral("the server refused it");
        break;
    }
    QString status = QString::number(reply.status);
    if (!reply.reasonPhrase.isEmpty())
        status += u' ' + reply.reasonPhrase;
    const QString precondition = DavXml::PreconditionOf(reply.body);
    if (!precondition.isEmpty())
        status += QStringLiteral(", ") + precondition;
    return QStringLiteral("%1 (%2)").arg(meaning, status);
}
