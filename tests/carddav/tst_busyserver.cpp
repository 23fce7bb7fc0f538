// Answers real servers seldom give on demand: busy (429, 503 with
// Retry-After), a card refused with a precondition. A scripted responder on
// loopback stands in for the server; the uploader and its HTTP are real.
#include "carddav/addressbookdiscovery.h"
#include "carddav/carduploader.h"
#include "carddav/davsession.h"

#include <QHash>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {
// Answers each request from a script keyed by the request path; counts the
// requests per path. Keeps connections alive.
class ScriptedServer : public QObject {
public:
    using Script = std::function<QByteArray(const QByteArray &path, int attempt, const QByteArray &request)>;

    explicit ScriptedServer(Script script) : m_script(std::move(script))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { Serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QUrl Url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    [[nodiscard]] int Requests(const QByteArray &path) const { return m_attempts.value(path); }

private:
    void Serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray head = buffer.left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer.size() < headerEnd + 4 + length)
                return;
            const QByteArray request = buffer.left(headerEnd + 4 + length);
            buffer.remove(0, request.size());
            const QByteArray path = head.split(' ').value(1);
            const int attempt = ++m_attempts[path];
            socket->write(m_script(path, attempt, request));
        }
    }

    QTcpServer m_server;
    Script m_script;
    QHash<QByteArray, int> m_attempts;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

QByteArray Answer(const QByteArray &statusLine, const QByteArray &headers = {}, const QByteArray &body = {})
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

OutgoingCard Card(std::uint32_t record, const char *uid)
{
    return OutgoingCard{record,
                        QString::fromLatin1(uid),
                        QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:x\r\nUID:") + uid + "\r\nEND:VCARD\r\n",
                        {},
                        {}};
}
// The cards one after the other, as the uploader takes them.
CardUploader::CardSource Cards(const QList<OutgoingCard> &cards)
{
    return [cards, next = qsizetype(0)]() mutable -> std::optional<OutgoingCard> {
        return next < cards.size() ? std::optional(cards.at(next++)) : std::nullopt;
    };
}
} // namespace

class BusyServerTest : public QObject {
    Q_OBJECT

private slots:
    void busyAnswersAreRetriedBoundedAndOtherRefusalsKeptPerCard()
    {
        ScriptedServer server([](const QByteArray &path, int attempt, const QByteArray &request) -> QByteArray {
            if (request.startsWith("PROPFIND"))
                return Answer("207 Multi-Status");
            if (!request.contains("If-None-Match: *"))
                return Answer("400 Bad Request");
            if (path.endsWith("/busy-once.vcf"))
                return attempt == 1 ? Answer("503 Service Unavailable", "Retry-After: 1\r\n") : Answer("201 Created");
            if (path.endsWith("/too-many.vcf"))
                return attempt <= 2 ? Answer("429 Too Many Requests", "Retry-After: 0\r\n") : Answer("204 No Content");
            if (path.endsWith("/always-busy.vcf"))
                return Answer("503 Service Unavailable");
            if (path.endsWith("/conflict.vcf")) {
                return Answer("403 Forbidden", "Content-Type: application/xml\r\n",
                              "<?xml version=\"1.0\"?><D:error xmlns:D=\"DAV:\" "
                              "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><C:no-uid-conflict/></D:error>");
            }
            if (path.endsWith("/exists.vcf"))
                return Answer("412 Precondition Failed");
            return Answer("201 Created");
        });
        DavSession session(
            DavAccount{server.Url(QStringLiteral("/")), QStringLiteral("u"), QStringLiteral("p"), {}, {}}, {});
        session.SetRetryPolicy(RetryPolicy{3, 1, 10, 50});
        const QList<OutgoingCard> cards = {Card(1, "busy-once"), Card(2, "too-many"), Card(3, "always-busy"),
                                           Card(4, "conflict"),  Card(5, "exists"),   Card(6, "plain")};
        CardUploader uploader(session, server.Url(QStringLiteral("/book")), Cards(cards),
                              UploaderSettings{false, 3, {}});
        QList<CardUploadResult> results;
        connect(&uploader, &CardUploader::CardDone, this,
                [&](const CardUploadResult &result) { results.append(result); });
        QSignalSpy finished(&uploader, &CardUploader::Finished);
        uploader.Start();
        QVERIFY(finished.wait(30000));

        using Outcome = CardUploadResult::Outcome;
        QCOMPARE(results.size(), 6);
        QCOMPARE(results.at(0).outcome, Outcome::Uploaded);
        QCOMPARE(server.Requests("/book/busy-once.vcf"), 2);
        QCOMPARE(results.at(1).outcome, Outcome::Uploaded);
        QCOMPARE(server.Requests("/book/too-many.vcf"), 3);
        QCOMPARE(results.at(2).outcome, Outcome::NotUploaded);
        QCOMPARE(server.Requests("/book/always-busy.vcf"), 4); // the first try and three more
        QCOMPARE(results.at(2).reason, QStringLiteral("the server stayed unavailable (503 Service Unavailable)"));
        QCOMPARE(results.at(3).outcome, Outcome::NotUploaded);
        QCOMPARE(results.at(3).reason, QStringLiteral("the server does not allow it (403 Forbidden, no-uid-conflict)"));
        QCOMPARE(results.at(4).outcome, Outcome::AlreadyThere);
        QCOMPARE(results.at(5).outcome, Outcome::Uploaded);
        for (qsizetype i = 0; i < results.size(); ++i)
            QCOMPARE(results.at(i).record, std::uint32_t(i + 1));
        QCOMPARE(uploader.Counts(), (UploadCounts{3, 1, 2}));
    }

    void refusedAccountSendsNoCard()
    {
        int puts = 0;
        ScriptedServer server([&](const QByteArray &, int, const QByteArray &request) {
            puts += request.startsWith("PUT") ? 1 : 0;
            return Answer("404 Not Found");
        });
        DavSession session(DavAccount{server.Url(QStringLiteral("/")), {}, {}, {}, {}}, {});
        const QList<OutgoingCard> cards = {Card(1, "a"), Card(2, "b"), Card(3, "c")};
        CardUploader uploader(session, server.Url(QStringLiteral("/gone/")), Cards(cards), UploaderSettings{});
        QList<CardUploadResult> results;
        connect(&uploader, &CardUploader::CardDone, this,
                [&](const CardUploadResult &result) { results.append(result); });
        QSignalSpy finished(&uploader, &CardUploader::Finished);
        uploader.Start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(puts, 0);
        QCOMPARE(results.size(), 3);
        for (const CardUploadResult &result : results)
            QCOMPARE(result.reason, QStringLiteral("the address book was not found (404 Not Found)"));
    }

    void answerPointingToPlainHttpElsewhereIsNotFollowed()
    {
        ScriptedServer server([](const QByteArray &, int, const QByteArray &) {
            return Answer("207 Multi-Status", "Content-Type: application/xml\r\n",
                          "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/</d:href>"
                          "<d:propstat><d:prop><d:current-user-principal>"
                          "<d:href>http://dav.example.invalid/principals/u/</d:href>"
                          "</d:current-user-principal></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                          "</d:response></d:multistatus>");
        });
        DavSession session(
            DavAccount{server.Url(QStringLiteral("/")), QStringLiteral("u"), QStringLiteral("p"), {}, {}}, {});
        AddressBookDiscovery discovery(session);
        QSignalSpy finished(&discovery, &AddressBookDiscovery::Finished);
        discovery.Start();
        QVERIFY(finished.wait(30000));
        QVERIFY(!discovery.Result());
        QVERIFY2(discovery.Result().Error().contains(QLatin1String("http://dav.example.invalid")) &&
                     discovery.Result().Error().contains(QLatin1String("nothing was sent there")),
                 qPrintable(discovery.Result().Error()));
    }

    void stopCutsOffTheRequestsInFlightAndSendsNoMore()
    {
        int puts = 0;
        // The first ten cards are stored at once; the server holds the rest.
        ScriptedServer server([&](const QByteArray &path, int, const QByteArray &request) -> QByteArray {
            if (!request.startsWith("PUT"))
                return Answer("207 Multi-Status");
            ++puts;
            return path.mid(path.lastIndexOf("/c") + 2).chopped(4).toInt() <= 10 ? Answer("201 Created") : QByteArray();
        });
        DavSession session(DavAccount{server.Url(QStringLiteral("/")), {}, {}, {}, {}}, {});
        std::uint32_t next = 0;
        CardUploader uploader(
            session, server.Url(QStringLiteral("/book/")),
            [&]() -> std::optional<OutgoingCard> {
                ++next;
                return Card(next, QByteArray("c" + QByteArray::number(next)).constData());
            },
            UploaderSettings{false, 4, {}});
        QList<CardUploadResult> results;
        std::uint32_t takenAtStop = 0;
        connect(&uploader, &CardUploader::CardDone, this, [&](const CardUploadResult &result) {
            results.append(result);
            if (results.size() == 10)
                QTimer::singleShot(200, this, [&]() {
                    takenAtStop = next;
                    uploader.Stop();
                });
        });
        QSignalSpy finished(&uploader, &CardUploader::Finished);
        uploader.Start();
        QVERIFY(finished.wait(20000));
        QVERIFY(uploader.Stopped());
        // Nothing taken after the stop; every card taken was reported, in
        // record order; the ones the server held are not counted as uploaded.
        QCOMPARE(next, takenAtStop);
        QCOMPARE(next, std::uint32_t(14));
        QCOMPARE(std::uint32_t(results.size()), next);
        QCOMPARE(puts, int(next));
        for (qsizetype i = 0; i < results.size(); ++i) {
            QCOMPARE(results.at(i).record, std::uint32_t(i + 1));
            QCOMPARE(results.at(i).outcome,
                     i < 10 ? CardUploadResult::Outcome::Uploaded : CardUploadResult::Outcome::NotUploaded);
        }
        QVERIFY2(results.last().reason.contains(QLatin1String("stopped")), qPrintable(results.last().reason));
        QCOMPARE(uploader.Counts(), (UploadCounts{10, 0, 4}));
    }
};

QTEST_GUILESS_MAIN(BusyServerTest)
#include "tst_busyserver.moc"
