#include "app/singleinstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>

#include "app/appidentity.h"

namespace {
// A path ends at a NUL, which no path holds; anything longer than this is
// no path of ours.
constexpr qsizetype kMaxMessage = 64 * 1024;
constexpr int kWaitMs = 5000;
const QByteArray kTaken = QByteArrayLiteral("taken\n");

// An abstract name has no file permissions to keep other users out, so each
// end asks who is at the other.
bool PeerIsThisUser(const QLocalSocket &socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::getuid();
#else
    // The socket file is open to the user alone.
    Q_UNUSED(socket);
    return true;
#endif
}

bool ConnectTo(QLocalSocket &socket, const InstanceAddress &address)
{
    if (address.abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(address.name);
    return socket.waitForConnected(kWaitMs) && PeerIsThisUser(socket);
}
} // namespace

QString PerSessionName(const QString &base)
{
    // A Wayland session names its display; under X the screen number is no
    // part of the display (":0.1" is ":0").
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const qsizetype dot = colon < 0 ? -1 : display.indexOf(QLatin1Char('.'), colon);
        if (dot > 0)
            display.truncate(dot);
    }
    return base + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/') + display;
}

InstanceAddress SessionAddress()
{
    const QString name = PerSessionName(AppIdentity::kInstanceName);
#ifdef Q_OS_LINUX
    return {name, true};
#else
    // Qt makes the runtime folder the user's own (mode 0700) when it has to create it.
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    return {QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(fileName), false};
#endif
}

SingleInstance::SingleInstance(InstanceAddress address, QObject *parent)
    : QObject(parent), m_address(std::move(address))
{
    m_server.setSocketOptions(m_address.abstract ? QLocalServer::AbstractNamespaceOption
                                                 : QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
}

SingleInstance::Claim SingleInstance::claim()
{
    // Listening puts a new socket file in place of any there, one left by a
    // copy that crashed but a live copy's too: ask first.
    if (!m_address.abstract && runningCopyAnswers())
        return Claim::AnotherRuns;
    if (m_server.listen(m_address.name))
        return Claim::Listening;
    // An abstract name in use is held by a live process.
    return m_server.serverError() == QAbstractSocket::AddressInUseError ? Claim::AnotherRuns : Claim::Failed;
}

bool SingleInstance::runningCopyAnswers() const
{
    QLocalSocket socket;
    return ConnectTo(socket, m_address);
}

void SingleInstance::takeConnections()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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

bool SingleInstance::handOver(const QString &path) const
{
    QLocalSocket socket;
    if (!ConnectTo(socket, m_address))
        return false;
    socket.write(QFile::encodeName(path) + '\0');
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kWaitMs))
        answer += socket.readAll();
    return answer == kTaken;
}
