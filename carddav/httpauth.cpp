/*
 * Reads a WWW-Authenticate challenge and builds the Authorization header that answers it.
 * FromChallenge cuts off the scheme, has Parameters split the rest and keeps what Digest needs;
 * Header then computes a value for each request. Header also advances m_count, so the same object
 * has to serve all requests made under one nonce.
 */
#include "carddav/httpauth.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>

namespace {
// The name="value" and name=token pairs after the scheme.
QHash<QByteArray, QByteArray> Parameters(const QByteArray &text)
{
    // Names are lowercased and a repeated name keeps its last value. For example, realm="a, b",
    // qop=auth gives realm as "a, b" and qop as "auth": a comma inside quotes does not end the
    // value.
    QHash<QByteArray, QByteArray> parameters;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        const qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            break;
        const QByteArray name = text.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        QByteArray value;
        if (i < text.size() && text[i] == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                value += text[i];
            }
            // Steps over the closing quote. When the quote is missing, i ends past the text, which
            // the loop conditions tolerate.
            ++i;
        } else {
            const qsizetype end = text.indexOf(',', i);
            value = text.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end < 0 ? text.size() : end;
        }
        parameters.insert(name, value);
    }
    return parameters;
}
} // namespace

HttpCredentials HttpCredentials::FromChallenge(const QByteArray &wwwAuthenticate)
{
    HttpCredentials credentials;
    const QByteArray text = wwwAuthenticate.trimmed();
    const qsizetype space = text.indexOf(' ');
    const QByteArray scheme = (space < 0 ? text : text.left(space)).toLower();
    const QHash<QByteArray, QByteArray> parameters = Parameters(text.mid(scheme.size()));
    if (scheme == "basic") {
        credentials.m_scheme = Scheme::Basic;
    } else if (scheme == "digest") {
        // A challenge without an algorithm means MD5. Any other than these two leaves the scheme
        // at None, so the result is null.
        const QByteArray algorithm = parameters.value("algorithm", "MD5").toUpper();
        if (algorithm != "MD5" && algorithm != "SHA-256")
            return credentials;
        credentials.m_scheme = Scheme::Digest;
        credentials.m_realm = parameters.value("realm");
        credentials.m_nonce = parameters.value("nonce");
        credentials.m_opaque = parameters.value("opaque");
        credentials.m_algorithm = algorithm;
        credentials.m_qopAuth = false;
        // The server may offer a list, such as "auth,auth-int"; one "auth" in it is enough.
        for (const QByteArray &qop : parameters.value("qop").split(','))
            credentials.m_qopAuth = credentials.m_qopAuth || qop.trimmed() == "auth";
        credentials.m_stale = parameters.value("stale").toLower() == "true";
    }
    return credentials;
}

QByteArray HttpCredentials::Header(const QString &user, const QString &password, const QByteArray &method,
                                   const QByteArray &target, QByteArray cnonce)
{
    if (m_scheme == Scheme::Basic)
        return "Basic " + (user + u':' + password).toUtf8().toBase64();
    if (m_scheme != Scheme::Digest)
        return {};
    const auto algorithm = m_algorithm == "SHA-256" ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
    const auto hash = [algorithm](const QByteArray &text) { return QCryptographicHash::hash(text, algorithm).toHex(); };
    const QByteArray ha1 = hash(user.toUtf8() + ':' + m_realm + ':' + password.toUtf8());
    const QByteArray ha2 = hash(method + ':' + target);
    // The count is eight hex digits and rises with each header: the first is 00000001, the tenth
    // 0000000a.
    const QByteArray count = QByteArray::number(++m_count, 16).rightJustified(8, '0');
    if (cnonce.isEmpty())
        cnonce = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // Without qop the response covers neither count nor cnonce, so the header leaves both out too.
    const QByteArray response = m_qopAuth ? hash(ha1 + ':' + m_nonce + ':' + count + ':' + cnonce + ":auth:" + ha2)
                                          : hash(ha1 + ':' + m_nonce + ':' + ha2);
    QByteArray header = "Digest username=\"" + user.toUtf8() + "\", realm=\"" + m_realm + "\", nonce=\"" + m_nonce +
                        "\", uri=\"" + target + "\", algorithm=" + m_algorithm + ", response=\"" + response + '"';
    if (m_qopAuth)
        header += ", qop=auth, nc=" + count + ", cnonce=\"" + cnonce + '"';
    if (!m_opaque.isEmpty())
        header += ", opaque=\"" + m_opaque + '"';
    return header;
}
