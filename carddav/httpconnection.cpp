/*
 * Speaks HTTP/1.1 over a plain or TLS socket and parses the answer piece by piece as bytes arrive.
 * Send resets the state of the last exchange and builds the request, which goes out at once on a
 * live connection or after Connect has opened one. The socket's signals then drive OnReadable,
 * which fills m_buffer, and Parse, which eats it according to m_state. Each exchange ends in
 * Complete or Fail, which return to Idle and emit Finished. Send overwrites all of this state
 * without checking, so call it only when Busy is false.
 */
#include "carddav/httpconnection.h"

#include "core/printabletext.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace {
// What the socket holds before it stops reading: the server then waits.
constexpr qint64 kSocketBufferBytes = 256 * 1024;
// A status line and headers longer than this are no honest answer.
constexpr qint64 kMaxHeadBytes = 64 * 1024;
constexpr qint64 kMaxLineBytes = 16 * 1024;

QString Size(qint64 bytes)
{
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
                                : QStringLiteral("%1 KiB").arg(bytes / 1024);
}
} // namespace

QByteArray HttpAnswer::Header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpConnection::HttpConnection(QUrl origin, QSslConfiguration ssl, QObject *parent)
    : QObject(parent), m_origin(std::move(origin)), m_ssl(std::move(ssl))
{
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::Send(const QByteArray &method, const QByteArray &target, const HttpHeaders &headers,
                          const QByteArray &body, qint64 maxBody)
{
    m_method = method;
    m_maxBody = maxBody;
    m_answer = HttpAnswer();
    m_headBytes = 0;
    m_remaining = -1;
    m_chunked = false;
    m_keepAlive = true;
    m_sentWhole = false;
    const bool https = m_origin.scheme() == QLatin1String("https");
    const int port = m_origin.port(https ? 443 : 80);
    QByteArray host = m_origin.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without brackets, but the Host header needs them: "::1" on port 8443
    // becomes "[::1]:8443".
    if (host.contains(':'))
        host = '[' + host + ']';
    if (port != (https ? 443 : 80))
        host += ':' + QByteArray::number(port);
    m_request = method + ' ' + (target.isEmpty() ? QByteArray("/") : target) + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers)
        m_request += name + ": " + value + "\r\n";
    // These methods normally carry a body, so an empty one is announced as length 0; a GET without
    // a body gets no such header.
    if (!body.isEmpty() || method == "PUT" || method == "PROPFIND" || method == "REPORT")
        m_request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    m_request += "\r\n" + body;
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        WriteRequest();
        return;
    }
    Connect();
}

void HttpConnection::Connect()
{
    Close();
    m_state = State::Connecting;
    const bool https = m_origin.scheme() == QLatin1String("https");
    QSslSocket *tls = https ? new QSslSocket(this) : nullptr;
    m_socket = tls ? tls : new QTcpSocket(this);
    m_socket->setReadBufferSize(kSocketBufferBytes);
    // The handlers capture this pointer and compare it with m_socket, so a signal from a socket
    // already replaced changes nothing.
    QTcpSocket *socket = m_socket;
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::OnReadable);
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket]() {
        if (socket != m_socket)
            return;
        emit Stirred();
        // When an early answer has already moved the state on, this branch is skipped and
        // RequestSent is not emitted.
        if (m_state == State::Sending && socket->bytesToWrite() == 0) {
            m_sentWhole = true;
            m_state = State::StatusLine;
            emit RequestSent();
        }
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket != m_socket)
            return;
        // A kept-alive connection the server closed between two requests.
        if (m_state == State::Idle) {
            Close();
            return;
        }
        // A body read until the connection closes ends here.
        if (error == QAbstractSocket::RemoteHostClosedError && m_state == State::Body && m_remaining < 0 &&
            !m_chunked) {
            // Takes in what the socket still holds before the body counts as ended. That may
            // itself fail on the size cap, hence the second look at the state.
            OnReadable();
            if (m_state == State::Body) {
                m_keepAlive = false;
                Complete();
            }
            return;
        }
        // Refused, or closed before any answer: trying again may find the server.
        m_answer.retriable = m_answer.status == 0 && (error == QAbstractSocket::ConnectionRefusedError ||
                                                      error == QAbstractSocket::RemoteHostClosedError ||
                                                      error == QAbstractSocket::NetworkError);
        Fail(PrintableText(socket->errorString()));
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        if (socket != m_socket)
            return;
        if (m_state == State::Idle) {
            Close();
            return;
        }
        // The last bytes may complete the answer; the state is then Idle and neither branch below
        // applies.
        OnReadable();
        if (m_state == State::Body && m_remaining < 0 && !m_chunked) {
            m_keepAlive = false;
            Complete();
        } else if (m_state != State::Idle) {
            m_answer.retriable = m_answer.status == 0;
            Fail(QStringLiteral("Connection closed"));
        }
    });
    if (tls) {
        tls->setSslConfiguration(m_ssl);
        // The errors are never ignored, so the handshake cannot succeed. Failing here gives the
        // certificate's reasons, and since Fail closes the socket and cuts its signals, the
        // socket's own error does not report the same failure again.
        connect(tls, &QSslSocket::sslErrors, this, [this, tls](const QList<QSslError> &errors) {
            if (tls != m_socket)
                return;
            QStringList why;
            for (const QSslError &error : errors)
                why.append(error.errorString());
            m_answer.certificateRefused = true;
            Fail(PrintableText(QStringLiteral("SSL handshake failed: the server's certificate is not trusted (%1)")
                                   .arg(why.join(QStringLiteral("; ")))));
        });
        // Waits for encrypted, not connected: the request must not be written before the handshake
        // is done.
        connect(tls, &QSslSocket::encrypted, this, &HttpConnection::WriteRequest);
        tls->connectToHostEncrypted(m_origin.host(), quint16(m_origin.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, &HttpConnection::WriteRequest);
        socket->connectToHost(m_origin.host(), quint16(m_origin.port(80)));
    }
}

void HttpConnection::WriteRequest()
{
    // Reached in Idle from Send on a kept connection, and in Connecting from the socket's signal.
    if (m_state != State::Connecting && m_state != State::Idle)
        return;
    m_state = State::Sending;
    m_socket->write(m_request);
    // It may hold the credentials.
    m_request.fill('\0');
    m_request.clear();
}

void HttpConnection::OnReadable()
{
    if (!m_socket)
        return;
    // Parsing after each read keeps m_buffer from gathering the whole answer. Parse can close the
    // socket, so m_socket is tested on every turn.
    while (m_state != State::Idle && m_socket && m_socket->bytesAvailable() > 0) {
        emit Stirred();
        m_buffer += m_socket->read(kSocketBufferBytes);
        if (!Parse())
            return;
    }
}

// False means either that no whole line has come yet or that the answer has failed. Callers tell
// the two apart by m_state: after a failure it is Idle, otherwise they return true to wait for
// more bytes.
bool HttpConnection::TakeLine(QByteArray &line)
{
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        if (m_buffer.size() > kMaxLineBytes) {
            Fail(QStringLiteral("the server's answer has a line longer than %1").arg(Size(kMaxLineBytes)), true);
            return false;
        }
        return false;
    }
    line = m_buffer.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    m_buffer.remove(0, end + 1);
    return true;
}

bool HttpConnection::TakeHeadLine(QByteArray &line)
{
    if (!TakeLine(line))
        return false;
    // The 2 stands for the line ending. Only Send resets the sum, so interim answers, headers and
    // trailers all draw on the same cap.
    m_headBytes += line.size() + 2;
    if (m_headBytes > kMaxHeadBytes) {
        Fail(QStringLiteral("the server's answer headers were larger than %1").arg(Size(kMaxHeadBytes)), true);
        return false;
    }
    return true;
}

bool HttpConnection::Parse()
{
    // An answer may come before the request is written whole (an early 401 or 413).
    if (m_state == State::Sending || m_state == State::Connecting) {
        if (m_state == State::Connecting)
            return true;
        m_state = State::StatusLine;
    }
    for (;;) {
        QByteArray line;
        switch (m_state) {
        case State::StatusLine:
        case State::Headers:
            if (!TakeHeadLine(line))
                return m_state != State::Idle;
            // In the example below the spaces are at 8 and 12, so the status is the 3 characters
            // from 9, "207". Without a second space the status runs to the end of the line and the
            // reason stays empty; a status that is no number becomes 0.
            if (m_state == State::StatusLine) {
                // "HTTP/1.1 207 Multi-Status"
                if (!line.startsWith("HTTP/1.")) {
                    Fail(QStringLiteral("the server's answer is not HTTP"));
                    return false;
                }
                const qsizetype first = line.indexOf(' ');
                const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
                m_answer.status = line.mid(first + 1, second < 0 ? -1 : second - first - 1).toInt();
                m_answer.reason = second < 0 ? QByteArray() : line.mid(second + 1);
                // HTTP/1.0 closes after each answer unless told otherwise, later 1.x versions keep
                // the connection; HeadersDone lets a Connection header override this.
                m_keepAlive = !line.startsWith("HTTP/1.0");
                m_state = State::Headers;
                emit AnswerStarted();
                continue;
            }
            if (!line.isEmpty()) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    m_answer.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
                continue;
            }
            if (!HeadersDone())
                return false;
            continue;
        case State::Body: {
            // With 100 bytes remaining and 250 in the buffer, 100 are taken and the rest is left
            // for the next state. With no known length, the whole buffer is body.
            const qint64 take = m_remaining < 0 ? m_buffer.size() : std::min<qint64>(m_remaining, m_buffer.size());
            // Measured against the body gathered so far, so the cap holds across chunks whose
            // sizes are each small. On overflow the body is filled to exactly m_maxBody and handed
            // over with cutOff set.
            const qint64 room = m_maxBody - m_answer.body.size();
            if (take > room) {
                m_answer.body += m_buffer.left(room);
                Fail(QStringLiteral("the server's answer was larger than %1").arg(Size(m_maxBody)), true);
                return false;
            }
            m_answer.body += m_buffer.left(take);
            m_buffer.remove(0, take);
            if (m_remaining >= 0) {
                m_remaining -= take;
                // In a chunked answer this ends only the current chunk; otherwise it ends the
                // body.
                if (m_remaining == 0) {
                    if (m_chunked) {
                        m_state = State::ChunkEnd;
                        continue;
                    }
                    Complete();
                    return false;
                }
            }
            return true;
        }
        case State::ChunkSize: {
            if (!TakeLine(line))
                return m_state != State::Idle;
            bool ok = false;
            // The size is hexadecimal and may be followed by extensions: "1a3;name=x" means 419
            // bytes.
            const qint64 size = line.split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                Fail(QStringLiteral("the server's answer is not well chunked"), true);
                return false;
            }
            if (size == 0) {
                m_state = State::Trailers;
                continue;
            }
            m_remaining = size;
            m_state = State::Body;
            continue;
        }
        // The data of a chunk is followed by a line ending of its own, which has to go before the
        // next size can be read.
        case State::ChunkEnd:
            if (!TakeLine(line))
                return m_state != State::Idle;
            m_state = State::ChunkSize;
            continue;
        // Trailers are read up to the blank line and dropped; they do not join the answer's
        // headers.
        case State::Trailers:
            if (!TakeHeadLine(line))
                return m_state != State::Idle;
            if (line.isEmpty()) {
                Complete();
                return false;
            }
            continue;
        default:
            return false;
        }
    }
}

bool HttpConnection::HeadersDone()
{
    const int status = m_answer.status;
    // An interim answer (100 Continue): the real one follows.
    if (status >= 100 && status < 200) {
        // Otherwise the interim headers would mix with those of the real answer. AnswerStarted is
        // emitted again for the next status line.
        m_answer.headers.clear();
        m_state = State::StatusLine;
        return true;
    }
    const QByteArray connection = m_answer.Header("Connection").toLower();
    if (connection.contains("close"))
        m_keepAlive = false;
    else if (connection.contains("keep-alive"))
        m_keepAlive = true;
    // These answers have no body even when they give a Content-Length, so this must come before
    // the length is looked at, or the connection would wait for bytes that never come.
    if (m_method == "HEAD" || status == 204 || status == 304) {
        Complete();
        return false;
    }
    // Tested before Content-Length, because chunked coding takes precedence when both are present.
    if (m_answer.Header("Transfer-Encoding").toLower().contains("chunked")) {
        m_chunked = true;
        m_state = State::ChunkSize;
        return true;
    }
    const QByteArray length = m_answer.Header("Content-Length");
    if (!length.isEmpty()) {
        bool ok = false;
        m_remaining = length.toLongLong(&ok);
        if (!ok || m_remaining < 0) {
            Fail(QStringLiteral("the server's answer has no valid length"), true);
            return false;
        }
        // An announced length over the cap fails before any of the body is stored.
        if (m_remaining > m_maxBody) {
            Fail(QStringLiteral("the server's answer was larger than %1").arg(Size(m_maxBody)), true);
            return false;
        }
        if (m_remaining == 0) {
            Complete();
            return false;
        }
    } else {
        // Only the closing of the connection marks the end of such a body; the socket handlers in
        // Connect then call Complete.
        m_remaining = -1;
        m_keepAlive = false;
    }
    m_state = State::Body;
    return true;
}

// Everything is reset before Finished is emitted, and the answer is moved to a local, so a
// receiver may call Send straight from the signal. Clearing m_buffer keeps surplus bytes from
// being read as the start of the next answer.
void HttpConnection::Complete()
{
    m_state = State::Idle;
    m_buffer.clear();
    if (!m_keepAlive)
        Close();
    const HttpAnswer answer = std::move(m_answer);
    m_answer = HttpAnswer();
    emit Finished(answer);
}

// The Idle test makes a second failure of the same request silent, so Finished comes once. With
// keepStatus and a status already read, the partial answer is kept and the text goes to cutOff;
// otherwise the status becomes 0 and the text goes to error.
void HttpConnection::Fail(const QString &error, bool keepStatus)
{
    if (m_state == State::Idle)
        return;
    m_state = State::Idle;
    m_buffer.clear();
    HttpAnswer answer = std::move(m_answer);
    m_answer = HttpAnswer();
    if (keepStatus && answer.status != 0) {
        answer.cutOff = error;
    } else {
        answer.status = 0;
        answer.error = error;
    }
    // The rest of the answer is not read: the connection cannot be used again.
    Close();
    emit Finished(answer);
}

void HttpConnection::Abort(const QString &why)
{
    Fail(why, true);
}

void HttpConnection::Close()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    // The pointer is cleared and the signals are cut before abort, which could otherwise call the
    // disconnected handler from in here. deleteLater is needed because Close often runs inside a
    // signal of this very socket.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
