#pragma once

#include "carddav/davaccount.h"
#include "core/expected.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QAuthenticator;

struct DavRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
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
    int attempts = 0;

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
};

// One account's connection to a server: kept-alive connections shared by
// every request, the credentials given when the server asks (Basic or
// Digest), certificates verified against the system's and the account's CA
// file. Lives on the thread whose event loop runs it.
class DavSession final : public QObject {
    Q_OBJECT
public:
    // The account's CA file must be readable; the error is for the user.
    [[nodiscard]] static Expected<QList<QSslCertificate>, QString> ReadCaFile(const QString &path);

    DavSession(DavAccount account, QList<QSslCertificate> extraCas, QObject *parent = nullptr);
    ~DavSession() override;

    void SetRetryPolicy(const RetryPolicy &policy) { m_retry = policy; }
    [[nodiscard]] const DavAccount &Account() const { return m_account; }

    // Sends the request, tries again as the policy allows, then calls done
    // on this object's thread.
    void Send(const DavRequest &request, std::function<void(const DavReply &)> done);

    // Milliseconds to wait before trying again after a busy answer: the
    // Retry-After value (seconds or an HTTP date) or the doubling back-off,
    // cut to the policy's maximum.
    [[nodiscard]] static int RetryDelayMs(const QByteArray &retryAfter, int attempt, const RetryPolicy &policy);

private:
    void Attempt(const DavRequest &request, int attempt, std::function<void(const DavReply &)> done);
    void OnAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);

    DavAccount m_account;
    QNetworkAccessManager *m_network;
    RetryPolicy m_retry;
    QSslConfiguration m_ssl;
};

// A request's outcome in words for the user and the log: the server's status
// and what it means, with the precondition it named, or the transport error.
[[nodiscard]] QString DescribeFailure(const DavReply &reply);
