#include "app/workbookhandover.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include "core/appinfo.h"
#include "core/singleinstanceguard.h"

namespace {
// A path ends at a NUL, which no path holds; anything longer than this is
// no path of ours.
constexpr qsizetype kMaxMessage = 64 * 1024;
constexpr int kWaitMs = 5000;
const QByteArray kTaken = QByteArrayLiteral("taken\n");
} // namespace

QString HandoverSocketPath()
{
    // Qt makes the runtime folder the user's own (mode 0700) when it has to create it.
    QString name = PerSessionName(QStringLiteral("tessmark-lumora"));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
}

WorkbookHandoverServer::WorkbookHandoverServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &WorkbookHandoverServer::TakeConnection);
}

bool WorkbookHandoverServer::Listen(const QString &path)
{
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void WorkbookHandoverServer::TakeConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            const qsizetype end = received->indexOf('\0');
            if (end < 0) {
                if (received->size() > kMaxMessage)
                    socket->abort();
                return;
            }
            const QString path = QFile::decodeName(received->left(end));
            socket->write(kTaken);
            socket->disconnectFromServer();
            // Taken from the event loop, not from inside the socket's report:
            // the wizard may ask the user, and its box must not run a modal
            // loop while the socket is still reporting.
            QMetaObject::invokeMethod(
                this, [this, path] { emit workbookHandedOver(path); }, Qt::QueuedConnection);
        });
    }
}

bool HandWorkbookOver(const QString &socketPath, const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(QFile::encodeName(path) + '\0');
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kWaitMs))
        answer += socket.readAll();
    return answer == kTaken;
}
