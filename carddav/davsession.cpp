/*
 * Sends requests to the account's servers over at most eight kept connections and repeats those
 * that met a busy server or a failed connection. Send puts an exchange in m_underWay, which owns
 * it until Finish; Attempt checks the origin and queues it in m_waiting. Dispatch pairs queued
 * exchanges with connections, SendOn starts the timers and sends, and OnAnswer chooses between a
 * repeat with credentials, a delayed retry and the final reply. Replies leave through Finish.
 * Nothing is locked, so everything must run on the session's own thread.
 */
#include "carddav/davsession.h"

#include "carddav/davxml.h"
#include "carddav/httpconnection.h"
#include "core/printabletext.h"
#include "core/secretmemory.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace {
// Connections kept open to the server at most; requests beyond wait their turn.
constexpr int kMaxConnections = 8;
constexpr char kStoppedText[] = "stopped before the server answered";

QString Seconds(int ms)
{
    return QString::number(double(ms) / 1000.0, 'g', 3);
}

QString OriginOf(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString CredentialsKey(const QUrl &url)
{
    return OriginOf(url).toLower() + u':' +
           QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}
} // namespace

// One request across its attempts, with where the current attempt stands.
struct DavSession::Exchange {
    DavRequest request;
    std::function<void(const DavReply &)> done;
    int attempt = 0;
    // Set only while the request is on a connection: null in the queue, during a retry's delay and
    // once answered.
    HttpConnection *connection = nullptr;
    bool sent = false;
    bool answered = false;
    bool stopped = false;
    bool sentCredentials = false;
    bool renewedNonce = false;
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
    // An error and not an empty list, because the constructor takes an empty list to mean that
    // there are no extra authorities.
    if (certificates.isEmpty())
        return QStringLiteral("The certificate file '%1' holds no PEM certificate.").arg(path);
    return certificates;
}

DavSession::DavSession(DavAccount account, QList<QSslCertificate> extraCas, QObject *parent)
    : QObject(parent), m_account(std::move(account))
{
    // The system's authorities plus the account's own; verification stays on.
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!extraCas.isEmpty())
        m_ssl.addCaCertificates(extraCas);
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

// The connections are children of this object; left to QObject's destructor they would outlive
// m_account and the other members.
DavSession::~DavSession()
{
    // The connections end before the password they may still send goes.
    for (HttpConnection *connection : std::as_const(m_connections))
        delete connection;
    m_connections.clear();
    m_underWay.clear();
    WipeSecret(m_account.password);
}

void DavSession::SetRetryPolicy(const RetryPolicy &policy)
{
    m_retry = policy;
    m_busyRetriesLeft = policy.busyRetriesPerSession;
}

void DavSession::Send(const DavRequest &request, std::function<void(const DavReply &)> done)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    exchange->done = std::move(done);
    m_underWay.insert(exchange.get(), exchange);
    // The timers capture a plain pointer: a shared one, held by a timer inside the exchange
    // itself, would keep the exchange alive for ever. The entry in m_underWay is the owner.
    Exchange *raw = exchange.get();
    exchange->quiet.setSingleShot(true);
    exchange->total.setSingleShot(true);
    exchange->retry.setSingleShot(true);
    connect(&exchange->quiet, &QTimer::timeout, this, [this, raw]() {
        if (!raw->connection)
            return;
        // The flags tell which wait ran out. The exchange itself ends in OnAnswer, on the
        // connection's Finished signal.
        raw->connection->Abort(
            !raw->sent ? QStringLiteral("no connection to the server within %1 s").arg(Seconds(m_timeouts.connectMs))
            : !raw->answered ? QStringLiteral("the server did not answer within %1 s").arg(Seconds(m_timeouts.idleMs))
                             : QStringLiteral("the server sent nothing for %1 s").arg(Seconds(m_timeouts.idleMs)));
    });
    connect(&exchange->total, &QTimer::timeout, this, [this, raw]() {
        if (raw->connection)
            raw->connection->Abort(
                QStringLiteral("the server's answer took longer than %1 s").arg(Seconds(m_timeouts.totalMs)));
    });
    connect(&exchange->retry, &QTimer::timeout, this, [this, raw]() { Attempt(m_underWay.value(raw)); });
    Attempt(exchange);
}

void DavSession::Stop()
{
    // Set first: from here OnAnswer starts no retry and Attempt refuses whatever a done callback
    // sends.
    m_stopped = true;
    // The queue is emptied before the aborts, or the Dispatch that follows an ended request would
    // put a waiting one on the freed connection.
    m_waiting.clear();
    // A copy, since Finish removes entries and a done callback may add some while the loop runs.
    const QList<std::shared_ptr<Exchange>> underWay = m_underWay.values();
    for (const std::shared_ptr<Exchange> &exchange : underWay) {
        exchange->stopped = true;
        if (exchange->connection) {
            exchange->connection->Abort(QString::fromLatin1(kStoppedText));
        } else if (!exchange->quiet.isActive()) {
            // Waiting to be tried again or for a connection.
            exchange->retry.stop();
            DavReply stopped;
            stopped.stopped = true;
            stopped.transportError = QString::fromLatin1(kStoppedText);
            stopped.attempts = exchange->attempt;
            Finish(exchange, stopped);
        }
    }
}

void DavSession::Attempt(const std::shared_ptr<Exchange> &exchange)
{
    if (!exchange)
        return;
    // Refused attempts count too. The repeat after a 401 does not come through here, so asking for
    // credentials uses up no retry.
    ++exchange->attempt;
    const DavRequest &request = exchange->request;
    // The account names one server; an answer (a redirect, a principal or
    // home href) may point anywhere, but neither the password nor a contact
    // goes to another one.
    if (m_stopped || !Allows(request.url)) {
        DavReply refused;
        refused.stopped = m_stopped;
        if (!m_stopped)
            refused.refusedOrigin = request.url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        refused.transportError =
            m_stopped ? QString::fromLatin1(kStoppedText)
                      : QStringLiteral("the server pointed to %1, not the server named (%2); nothing was sent there")
                            .arg(PrintableText(OriginOf(request.url)), OriginOf(m_account.server));
        refused.attempts = exchange->attempt;
        // Put off to the event loop so that done does not run inside Send. Should Stop finish the
        // exchange first, Finish finds it gone and returns.
        QTimer::singleShot(0, this, [this, exchange, refused]() { Finish(exchange, refused); });
        return;
    }
    m_waiting.append(exchange);
    Dispatch();
}

bool DavSession::Allows(const QUrl &url) const
{
    return SameOrigin(url, m_account.server) ||
           std::any_of(m_account.otherServers.cbegin(), m_account.otherServers.cend(),
                       [&](const QUrl &other) { return SameOrigin(url, other); });
}

// Prefers an idle connection to the same origin, then a new one while there is room, then the
// place of an idle one to another origin. Null means all are busy.
HttpConnection *DavSession::FreeConnection(const QUrl &url)
{
    HttpConnection *idleElsewhere = nullptr;
    for (HttpConnection *connection : std::as_const(m_connections)) {
        if (connection->Busy())
            continue;
        if (SameOrigin(connection->Origin(), url))
            return connection;
        idleElsewhere = connection;
    }
    if (m_connections.size() >= kMaxConnections) {
        if (!idleElsewhere)
            return nullptr;
        // Room for this server: an idle connection to another one goes.
        m_connections.removeOne(idleElsewhere);
        // Deleted later, as this may run inside that connection's own Finished signal, by way of
        // OnAnswer and Dispatch.
        idleElsewhere->deleteLater();
    }
    m_connections.append(new HttpConnection(url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery), m_ssl, this));
    return m_connections.last();
}

void DavSession::Dispatch()
{
    for (qsizetype i = 0; i < m_waiting.size();) {
        const std::shared_ptr<Exchange> exchange = m_waiting.at(i);
        if (!m_underWay.contains(exchange.get())) {
            m_waiting.removeAt(i);
            continue;
        }
        HttpConnection *connection = FreeConnection(exchange->request.url);
        if (!connection) {
            ++i;
            continue;
        }
        m_waiting.removeAt(i);
        SendOn(connection, exchange);
    }
}

void DavSession::SendOn(HttpConnection *connection, const std::shared_ptr<Exchange> &exchange)
{
    Exchange *raw = exchange.get();
    raw->connection = connection;
    raw->sent = raw->answered = false;
    raw->quiet.start(m_timeouts.connectMs);
    // Not restarted by incoming bytes, unlike quiet. With the default limits a server sending one
    // byte every 20 s keeps quiet from running out at 30 s, but the attempt still ends at 120 s.
    raw->total.start(m_timeouts.totalMs);
    connect(connection, &HttpConnection::Stirred, this,
            [this, raw]() { raw->quiet.start(raw->sent ? m_timeouts.idleMs : m_timeouts.connectMs); });
    connect(connection, &HttpConnection::RequestSent, this, [this, raw]() {
        raw->sent = true;
        raw->quiet.start(m_timeouts.idleMs);
    });
    connect(connection, &HttpConnection::AnswerStarted, this, [raw]() { raw->sent = raw->answered = true; });
    connect(connection, &HttpConnection::Finished, this,
            [this, raw](const HttpAnswer &answer) { OnAnswer(m_underWay.value(raw), answer); });
    const DavRequest &request = raw->request;
    // Path and query in encoded form, such as /book/a%20b.vcf?x=1. Header gets the same bytes that
    // are sent, because a Digest answer is computed over them.
    const QByteArray target = request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    HttpHeaders headers{{"User-Agent", "lumora"}};
    headers += request.headers;
    // Once the server has asked, the credentials go with every request to it.
    const auto credentials = m_credentials.find(CredentialsKey(request.url));
    raw->sentCredentials = credentials != m_credentials.end();
    if (raw->sentCredentials)
        headers.append(
            {"Authorization", credentials->Header(m_account.user, m_account.password, request.method, target)});
    connection->Send(request.method, target, headers, request.body, request.maxAnswerBytes);
}

void DavSession::OnAnswer(const std::shared_ptr<Exchange> &exchange, const HttpAnswer &answer)
{
    if (!exchange || !exchange->connection)
        return;
    // The connection is reused and its slots hold a plain pointer; left connected, they would be
    // called for the next request, perhaps after this exchange is gone.
    disconnect(exchange->connection, nullptr, this, nullptr);
    exchange->connection = nullptr;
    exchange->quiet.stop();
    exchange->total.stop();

    // Asked for credentials: they go once, to this server only.
    // A Digest nonce that went stale is renewed once for the request; the
    // credentials themselves were not refused.
    if (answer.status == 401 && !m_stopped && answer.cutOff.isEmpty() &&
        (!exchange->sentCredentials || !exchange->renewedNonce)) {
        // The first usable challenge wins. Once credentials were sent, only a stale one counts;
        // without one the loop falls through and the 401 is the result.
        for (const auto &[name, value] : answer.headers) {
            if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) != 0)
                continue;
            HttpCredentials credentials = HttpCredentials::FromChallenge(value);
            if (credentials.IsNull() || (exchange->sentCredentials && !credentials.Stale()))
                continue;
            // Stays false after a first 401 to a request without credentials. A stale 401 after
            // that sets it, and a third 401 is final.
            exchange->renewedNonce = exchange->sentCredentials;
            m_credentials.insert(CredentialsKey(exchange->request.url), credentials);
            // Ahead of the queue and without Attempt, so neither the count of attempts nor the
            // retry delay applies.
            m_waiting.prepend(exchange);
            Dispatch();
            return;
        }
    }

    DavReply result;
    result.attempts = exchange->attempt;
    result.status = answer.status;
    result.reasonPhrase = QString::fromLatin1(answer.reason);
    result.etag = answer.Header("ETag");
    result.location = answer.Header("Location");
    result.body = answer.body;
    result.cutOff = answer.cutOff;
    result.stopped = exchange->stopped;
    // Without a status the error explains the failure; with one it becomes the reason the body is
    // incomplete, unless cutOff already gives one.
    if (result.status == 0)
        result.transportError = answer.error;
    else if (!answer.error.isEmpty() && result.cutOff.isEmpty())
        result.cutOff = answer.error;

    const int attempt = exchange->attempt;
    const bool busy = (result.status == 429 || result.status == 503) && result.cutOff.isEmpty();
    const bool transport = result.status == 0 && answer.retriable;
    // attempt counts those made so far, whatever ended them: with the defaults a busy answer is
    // tried again after attempts 1 to 4, a failed connection after 1 and 2.
    const bool retry = !m_stopped && ((busy && attempt <= m_retry.maxBusyRetries) ||
                                      (transport && attempt <= m_retry.maxTransportRetries));
    // Gives the freed connection to a waiting request before done runs, which may send more.
    Dispatch();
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
    exchange->retry.start(RetryDelayMs(busy ? answer.Header("Retry-After") : QByteArray(), attempt, m_retry));
}

void DavSession::Finish(const std::shared_ptr<Exchange> &exchange, const DavReply &reply)
{
    // Held here: the table may hold the last reference.
    const std::shared_ptr<Exchange> keep = exchange;
    // Whoever removes the entry first delivers the reply, so done runs once. The entry is gone
    // before the call, so done may itself call Send or Stop.
    if (!m_underWay.remove(keep.get()))
        return;
    const auto done = std::move(keep->done);
    done(reply);
}

// attempt counts from 1. With the defaults the back-off gives 500, 1000, 2000 and 4000 ms; a
// Retry-After of 120 gives 120000, cut to 30000. A value that is neither a number of seconds nor a
// date leads to the back-off.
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
            // The text was read as local time; this keeps the clock reading and declares it UTC. A
            // date already past gives 0, an immediate retry.
            utc.setTimeSpec(Qt::UTC);
            delay = std::max<qint64>(0, QDateTime::currentDateTimeUtc().msecsTo(utc));
        }
    }
    if (delay < 0)
        delay = qint64(policy.firstDelayMs) << std::min(attempt - 1, 16);
    return int(std::min<qint64>(delay, policy.maxDelayMs));
}

// A 403 with the reason Forbidden whose body names no-uid-conflict reads: the server does not
// allow it (403 Forbidden, no-uid-conflict). Without a status only the transport error is given.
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
