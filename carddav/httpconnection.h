#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QTcpSocket;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// What came back on one connection for one request.
struct HttpAnswer {
    int status = 0; // 0: no answer, error says why
    QByteArray reason;
    HttpHeaders headers;
    QByteArray body;
    QString error;  // the connection failed (refused, closed, certificate ...)
    QString cutOff; // the answer was larger than allowed and was not read further
    bool certificateRefused = false;
    bool retriable = false; // refused or closed before any answer came

    [[nodiscard]] QByteArray Header(const QByteArray &name) const;
};

// One kept-alive HTTP/1.1 connection to one origin, one request at a time.
// The socket's read buffer is bounded, so a server sending without end is
// held back by TCP instead of filling memory, and the answer is read to the
// caps the request gives. Lives on the thread whose event loop runs it.
class HttpConnection final : public QObject {
    Q_OBJECT
public:
    HttpConnection(QUrl origin, QSslConfiguration ssl, QObject *parent = nullptr);
    ~HttpConnection() override;

    [[nodiscard]] bool Busy() const { return m_state != State::Idle; }
    [[nodiscard]] const QUrl &Origin() const { return m_origin; }
    // Sends the request (target: the path and query) and reads its answer,
    // at most maxBody bytes of body; Finished follows once.
    void Send(const QByteArray &method, const QByteArray &target, const HttpHeaders &headers, const QByteArray &body,
              qint64 maxBody);
    // Ends the request under way at once: Finished follows with why.
    void Abort(const QString &why);

signals:
    // The request is written whole; the answer's status line has come.
    void RequestSent();
    void AnswerStarted();
    // A byte went or came: what an idle timeout watches.
    void Stirred();
    void Finished(const HttpAnswer &answer);

private:
    enum class State { Idle, Connecting, Sending, StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };
    void Connect();
    void WriteRequest();
    void OnReadable();
    // Parses what has come; false once the answer is done or failed.
    bool Parse();
    bool TakeLine(QByteArray &line);
    // A line of the status, the headers or the trailers, which together are capped.
    bool TakeHeadLine(QByteArray &line);
    bool HeadersDone();
    void Complete();
    void Fail(const QString &error, bool keepStatus = false);
    void Close();

    QUrl m_origin;
    QSslConfiguration m_ssl;
    QTcpSocket *m_socket = nullptr;
    State m_state = State::Idle;
    QByteArray m_request;
    QByteArray m_method;
    qint64 m_maxBody = 0;
    QByteArray m_buffer;
    qint64 m_headBytes = 0;
    qint64 m_remaining = -1; // body bytes still to come; -1: until the connection closes
    bool m_chunked = false;
    bool m_keepAlive = true;
    bool m_sentWhole = false;
    HttpAnswer m_answer;
};
