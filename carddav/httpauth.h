#pragma once

#include <QByteArray>
#include <QString>

// The credentials a server asked for with a 401: Basic, or Digest (MD5 or
// SHA-256, qop "auth" or none). Made from the first challenge the server
// sends; each request then gets its Authorization header.
class HttpCredentials {
public:
    // Null when the challenge names no scheme we can answer.
    [[nodiscard]] static HttpCredentials FromChallenge(const QByteArray &wwwAuthenticate);

    [[nodiscard]] bool IsNull() const { return m_scheme == Scheme::None; }
    // A Digest challenge saying only the nonce ran out (stale=true).
    [[nodiscard]] bool Stale() const { return m_stale; }
    // cnonce: the client's nonce for Digest; a random one when empty.
    [[nodiscard]] QByteArray Header(const QString &user, const QString &password, const QByteArray &method,
                                    const QByteArray &target, QByteArray cnonce = {});

private:
    enum class Scheme { None, Basic, Digest };
    Scheme m_scheme = Scheme::None;
    QByteArray m_realm;
    QByteArray m_nonce;
    QByteArray m_opaque;
    QByteArray m_algorithm;
    bool m_qopAuth = false;
    bool m_stale = false;
    int m_count = 0;
};
