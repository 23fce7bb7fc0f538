#include "carddav/davsession.h"

#include "carddav/davxml.h"
#include "carddav/serveraddress.h"
#include "core/printabletext.h"
#include "core/secretmemory.h"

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
// What Qt's own reading holds at most before this reads it away.
constexpr qint64 kReadBufferBytes = 256 * 1024;

bool IsRetriedTransportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

QString Seconds(int ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 3);
}

QString Size(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 KiB").arg(bytes / 1024);
}

QString OriginOf(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
} // namespace

// One request across its attempts, with what the current attempt has read.
struct DavSession::Exchange {
    DavRequest request;
    std::function<void(const DavReply &)> done;
    int attempt = 0;
    QNetworkReply *reply = nullptr;
    QByteArray body;
    int status = 0;
    bool sent = false;
    bool answered = false;
    bool stopped = false;
    QString cutOff;
    // No byte either way for this long ends the attempt; so does the whole
    // attempt taking longer than the total.
    QTimer quiet;
    QTimer total;
    QTimer retry;
};

bool SameOrigin(const QUrl &a, const QUrl &b)
{
    const int defaultA = a.scheme() == QLatin1String("https") ? 443 : 80;
    const int defaultB = b.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultA) == b.port(defaultB);
}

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
    m_busyRetriesLeft = m_retry.busyRetriesPerSession;
    if (!m_account.password.isEmpty()) {
        KeepSecretsFromDumps();
        // A copy of its own, so wiping it at the end leaves the caller's
        // alone; the one handed over is wiped when no one else holds it.
        QString own(m_account.password.constData(), m_account.password.size());
        if (m_account.password.isDetached())
            WipeSecret(m_account.password);
        m_account.password = std::move(own);
    }
}

DavSession::~DavSession()
{
    // The requests end before the password they may still ask for goes.
    delete m_network;
    m_network = nullptr;
    m_underWay.clear();
    WipeSecret(m_account.password);
}

void DavSession::SetRetryPolicy(const RetryPolicy &policy)
{
    m_retry = policy;
    m_busyRetriesLeft = policy.busyRetriesPerSession;
}

void DavSession::OnAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // Credentials go once per request: a second challenge means the server
    // refused them, and the request ends with 401.
    if (reply->property(kTriedCredentials).toBool() || !SameOrigin(reply->url(), m_account.server))
        return;
    reply->setProperty(kTriedCredentials, true);
    authenticator->setUser(m_account.user);
    authenticator->setPassword(m_account.password);
}

void DavSession::Send(const DavRequest &request, std::function<void(const DavReply &)> done)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    exchange->done = std::move(done);
    m_underWay.insert(exchange.get(), exchange);
    Exchange *raw = exchange.get();
    exchange->quiet.setSingleShot(true);
    exchange->total.setSingleShot(true);
    exchange->retry.setSingleShot(true);
    const auto cut = [raw](const QString &why) {
        if (!raw->reply || !raw->cutOff.isEmpty())
            return;
        raw->cutOff = why;
        raw->reply->abort();
    };
    connect(&exchange->quiet, &QTimer::timeout, this, [this, raw, cut]() {
        cut(!raw->sent ? QStringLiteral("no connection to the server within %1 s").arg(Seconds(m_timeouts.connectMs))
            : !raw->answered ? QStringLiteral("the server did not answer within %1 s").arg(Seconds(m_timeouts.idleMs))
                             : QStringLiteral("the server sent nothing for %1 s").arg(Seconds(m_timeouts.idleMs)));
    });
    connect(&exchange->total, &QTimer::timeout, this, [this, cut]() {
        cut(QStringLiteral("the server's answer took longer than %1 s").arg(Seconds(m_timeouts.totalMs)));
    });
    connect(&exchange->retry, &QTimer::timeout, this, [this, raw]() { Attempt(m_underWay.value(raw)); });
    Attempt(exchange);
}

void DavSession::Stop()
{
    m_stopped = true;
    const QList<std::shared_ptr<Exchange>> underWay = m_underWay.values();
    for (const std::shared_ptr<Exchange> &exchange : underWay) {
        exchange->stopped = true;
        if (exchange->reply) {
            exchange->reply->abort();
        } else if (exchange->retry.isActive()) {
            exchange->retry.stop();
            DavReply stopped;
            stopped.stopped = true;
            stopped.transportError = QStringLiteral("stopped before the server answered");
            stopped.attempts = exchange->attempt;
            Finish(exchange, stopped);
        }
    }
}

void DavSession::Attempt(const std::shared_ptr<Exchange> &exchange)
{
    if (!exchange)
        return;
    ++exchange->attempt;
    const DavRequest &request = exchange->request;
    // The account names one server; an answer (a redirect, a principal or
    // home href) may point anywhere, but neither the password nor a contact
    // goes to another one.
    if (m_stopped || !SameOrigin(request.url, m_account.server)) {
        DavReply refused;
        refused.stopped = m_stopped;
        refused.transportError =
            m_stopped ? QStringLiteral("stopped before the server answered")
                      : QStringLiteral("the server pointed to %1, not the server named (%2); nothing was sent there")
                            .arg(PrintableText(OriginOf(request.url)), OriginOf(m_account.server));
        refused.attempts = exchange->attempt;
        QTimer::singleShot(0, this, [this, exchange, refused]() { Finish(exchange, refused); });
        return;
    }
    QNetworkRequest networkRequest(request.url);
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
    reply->setReadBufferSize(kReadBufferBytes);
    Exchange *raw = exchange.get();
    raw->reply = reply;
    raw->body.clear();
    raw->status = 0;
    raw->sent = raw->answered = false;
    raw->cutOff.clear();
    raw->quiet.start(m_timeouts.connectMs);
    raw->total.start(m_timeouts.totalMs);
    const auto stirred = [this, raw]() { raw->quiet.start(raw->sent ? m_timeouts.idleMs : m_timeouts.connectMs); };
    connect(reply, &QNetworkReply::requestSent, this, [raw, stirred]() {
        raw->sent = true;
        stirred();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, stirred);
    connect(reply, &QNetworkReply::metaDataChanged, this, [raw, reply, stirred]() {
        raw->sent = raw->answered = true;
        raw->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        stirred();
        const qint64 promised = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (promised > raw->request.maxAnswerBytes && raw->cutOff.isEmpty()) {
            raw->cutOff =
                QStringLiteral("the server's answer was larger than %1").arg(Size(raw->request.maxAnswerBytes));
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [raw, reply, stirred]() {
        stirred();
        const qint64 room = raw->request.maxAnswerBytes - raw->body.size();
        raw->body += reply->read(room + 1);
        if (raw->body.size() > raw->request.maxAnswerBytes && raw->cutOff.isEmpty()) {
            raw->body.truncate(raw->request.maxAnswerBytes);
            raw->cutOff =
                QStringLiteral("the server's answer was larger than %1").arg(Size(raw->request.maxAnswerBytes));
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, raw]() { OnFinished(m_underWay.value(raw)); });
}

void DavSession::OnFinished(const std::shared_ptr<Exchange> &exchange)
{
    if (!exchange || !exchange->reply)
        return;
    QNetworkReply *reply = exchange->reply;
    exchange->reply = nullptr;
    exchange->quiet.stop();
    exchange->total.stop();
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();

    DavReply result;
    result.attempts = exchange->attempt;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.status == 0)
        result.status = exchange->status;
    result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    result.etag = reply->rawHeader("ETag");
    result.location = reply->rawHeader("Location");
    result.body = std::move(exchange->body);
    result.cutOff = exchange->cutOff;
    if (result.cutOff.isEmpty() && !exchange->stopped) {
        const qint64 room = exchange->request.maxAnswerBytes - result.body.size();
        result.body += reply->read(room + 1);
        if (result.body.size() > exchange->request.maxAnswerBytes) {
            result.body.truncate(exchange->request.maxAnswerBytes);
            result.cutOff =
                QStringLiteral("the server's answer was larger than %1").arg(Size(exchange->request.maxAnswerBytes));
        }
    }
    result.stopped = exchange->stopped;
    if (result.stopped && result.cutOff.isEmpty())
        result.cutOff = QStringLiteral("stopped before the server answered");
    if (result.status == 0)
        result.transportError = !result.cutOff.isEmpty() ? result.cutOff : PrintableText(reply->errorString());

    const int attempt = exchange->attempt;
    const bool busy = (result.status == 429 || result.status == 503) && result.cutOff.isEmpty();
    const bool transport = result.status == 0 && result.cutOff.isEmpty() && IsRetriedTransportError(reply->error());
    const bool retry = !m_stopped && ((busy && attempt <= m_retry.maxBusyRetries) ||
                                      (transport && attempt <= m_retry.maxTransportRetries));
    if (!retry) {
        Finish(exchange, result);
        return;
    }
    if (busy) {
        if (m_busyRetriesLeft <= 0) {
            result.retriesSpent = true;
            Finish(exchange, result);
            return;
        }
        --m_busyRetriesLeft;
    }
    exchange->retry.start(RetryDelayMs(busy ? reply->rawHeader("Retry-After") : QByteArray(), attempt, m_retry));
}

void DavSession::Finish(const std::shared_ptr<Exchange> &exchange, const DavReply &reply)
{
    // Held here: the table may hold the last reference.
    const std::shared_ptr<Exchange> keep = exchange;
    if (!m_underWay.remove(keep.get()))
        return;
    const auto done = std::move(keep->done);
    done(reply);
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
        status += u' ' + PrintableText(reply.reasonPhrase, 80);
    const QString precondition = DavXml::PreconditionOf(reply.body);
    if (!precondition.isEmpty())
        status += QStringLiteral(", ") + PrintableText(precondition, 80);
    if (!reply.cutOff.isEmpty())
        status += QStringLiteral(", ") + reply.cutOff;
    return QStringLiteral("%1 (%2)").arg(meaning, status);
}
