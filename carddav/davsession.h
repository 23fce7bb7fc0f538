#pragma once

#include "carddav/davaccount.h"
#include "carddav/httpauth.h"
#include "core/expected.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

class HttpConnection;
struct HttpAnswer;

// The most of an answer's body read for a request that expects only a
// status: a PUT's or a HEAD's answer, an error page.
inline constexpr qint64 kShortAnswerBytes = 16 * 1024;
// A listing of address books or cards.
inline constexpr qint64 kListingAnswerBytes = 64 * 1024 * 1024;

// The most read of a multiget for that many cards: room for each card with
// a photo, never more than a listing.
[[nodiscard]] constexpr qint64 MultigetAnswerBytes(qsizetype cards)
{
    return std::min<qint64>(kListingAnswerBytes, kShortAnswerBytes + qint64(cards) * 512 * 1024);
}

struct DavRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A longer body is not read: the answer is cut off there.
    qint64 maxAnswerBytes = kShortAnswerBytes;
};

// What came back: an HTTP status with its body, or no status and the
// reason the exchange failed (refused, certificate not trusted, ...).
struct DavReply {
    int status = 0;
    QString reasonPhrase;
    QByteArray body;
    QByteArray etag;
    QByteArray location;
    QString transportError;
    // Why the body was not read to its end (too large, too slow), or empty.
    // With a status the status stands; the body is what came before.
    QString cutOff;
    int attempts = 0;
    // The session was stopped while the request was under way.
    bool stopped = false;
    // A busy answer that was not tried again because the run's retries
    // are spent.
    bool retriesSpent = false;
    // The request pointed to a server the account does not name; nothing
    // was sent there.
    QUrl refusedOrigin;

    [[nodiscard]] bool Succeeded() const { return status >= 200 && status < 300; }
    [[nodiscard]] bool Redirected() const { return status >= 300 && status < 400 && !location.isEmpty(); }
};

// How often and how long a request is tried again when the server is busy
// (429, 503) or the connection failed.
struct RetryPolicy {
    int maxBusyRetries = 4;
    int maxTransportRetries = 2;
    int firstDelayMs = 500;
    int maxDelayMs = 30000; // a longer Retry-After is cut to this
    // Busy answers tried again over the whole session; after these a busy
    // answer is final, so a server that stays busy ends the run.
    int busyRetriesPerSession = 20;
};

// How long a request may take: to connect and send, between two bytes of
// the answer, and in all.
struct RequestTimeouts {
    int connectMs = 30000;
    int idleMs = 30000;
    int totalMs = 120000;

    // Every limit from the one idle time a user gives: connecting takes as
    // long, a whole request four times as long.
    [[nodiscard]] static RequestTimeouts FromIdle(int idleMs) { return {idleMs, idleMs, 4 * idleMs}; }
};

// One account's connection to a server: kept-alive connections shared by
// every request, the credentials given once the server asks (Basic or
// Digest), certificates verified against the system's and the account's CA
// file. Requests go only to the origin (scheme, host, port) the account
// names. Lives on the thread whose event loop runs it.
class DavSession final : public QObject {
    Q_OBJECT
public:
    // The account's CA file must be readable; the error is for the user.
    [[nodiscard]] static Expected<QList<QSslCertificate>, QString> ReadCaFile(const QString &path);

    DavSession(DavAccount account, QList<QSslCertificate> extraCas, QObject *parent = nullptr);
    ~DavSession() override;

    void SetRetryPolicy(const RetryPolicy &policy);
    void SetTimeouts(const RequestTimeouts &timeouts) { m_timeouts = timeouts; }
    [[nodiscard]] const DavAccount &Account() const { return m_account; }
    // Whether requests may go to the url: the account's server, or one the
    // user named besides it.
    [[nodiscard]] bool Allows(const QUrl &url) const;

    // Sends the request, tries again as the policy allows, then calls done
    // on this object's thread.
    void Send(const DavRequest &request, std::function<void(const DavReply &)> done);
    // Cuts off every request under way or waiting to be tried again; each
    // ends with stopped set. Requests sent after this are not sent.
    void Stop();

    // Milliseconds to wait before trying again after a busy answer: the
    // Retry-After value (seconds or an HTTP date) or the doubling back-off,
    // cut to the policy's maximum.
    [[nodiscard]] static int RetryDelayMs(const QByteArray &retryAfter, int attempt, const RetryPolicy &policy);

private:
    struct Exchange;
    void Attempt(const std::shared_ptr<Exchange> &exchange);
    // Gives the waiting requests the connections free.
    void Dispatch();
    [[nodiscard]] HttpConnection *FreeConnection(const QUrl &url);
    void SendOn(HttpConnection *connection, const std::shared_ptr<Exchange> &exchange);
    void OnAnswer(const std::shared_ptr<Exchange> &exchange, const HttpAnswer &answer);
    void Finish(const std::shared_ptr<Exchange> &exchange, const DavReply &reply);

    DavAccount m_account;
    QList<HttpConnection *> m_connections;
    QList<std::shared_ptr<Exchange>> m_waiting;
    // What each server asked for, by its origin.
    QHash<QString, HttpCredentials> m_credentials;
    RetryPolicy m_retry;
    int m_busyRetriesLeft = 0;
    RequestTimeouts m_timeouts;
    QSslConfiguration m_ssl;
    QHash<Exchange *, std::shared_ptr<Exchange>> m_underWay;
    bool m_stopped = false;
};

// Whether two URLs name the same origin: scheme, host and port.
[[nodiscard]] bool SameOrigin(const QUrl &a, const QUrl &b);

// A request's outcome in words for the user and the log: the server's status
// and what it means, with the precondition it named, or the transport error.
// What the server wrote is shown with its control characters escaped.
[[nodiscard]] QString DescribeFailure(const DavReply &reply);
