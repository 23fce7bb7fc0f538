#include "davtestserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <csignal>
#include <sys/prctl.h>

namespace {
constexpr int kStartTimeoutMs = 30000;
constexpr int kProbeMs = 10;

quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool RunTool(const QString &program, const QStringList &arguments, const QString &folder, QString &whyNot)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        whyNot = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    return true;
}

// A CA and a server certificate for 127.0.0.1 signed by it.
bool MakeCertificates(const QString &folder, QString &whyNot)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        whyNot = QStringLiteral("openssl is not installed");
        return false;
    }
    const QStringList ecKey = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    if (!WriteFile(folder + QStringLiteral("/server.ext"),
                   "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n"))
        return false;
    return RunTool(openssl,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                   QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=Lumora Test CA")},
                   folder, whyNot) &&
           RunTool(openssl,
                   QStringList{QStringLiteral("req")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                   QStringLiteral("server.csr"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=127.0.0.1")},
                   folder, whyNot) &&
           RunTool(openssl,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                    QStringLiteral("server.ext")},
                   folder, whyNot);
}
} // namespace

namespace {
// Storage in memory where the machine has it, so the disk does not set the pace.
QString TemporaryTemplate()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/lumora-dav-XXXXXX");
}
} // namespace

DavTestServer::DavTestServer() : m_dir(TemporaryTemplate()), m_password(QUuid::createUuid().toString(QUuid::Id128))
{
    // A test that is killed or crashes takes its server with it.
    m_process.setChildProcessModifier([]() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

DavTestServer::~DavTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

std::unique_ptr<DavTestServer> DavTestServer::StartRadicale(const RadicaleOptions &options, QString &whyNot)
{
    // Debian's radicale is a module of the system's Python.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/radicale/__init__.py"))) {
        whyNot = QStringLiteral("Radicale is not installed (Debian package radicale)");
        return nullptr;
    }
    std::unique_ptr<DavTestServer> server(new DavTestServer);
    if (!server->m_dir.isValid()) {
        whyNot = QStringLiteral("no temporary folder");
        return nullptr;
    }
    server->m_port = FreePort();
    server->m_tls = options.tls;
    if (server->m_port == 0) {
        whyNot = QStringLiteral("no free loopback port");
        return nullptr;
    }
    const QString folder = server->m_dir.path();
    if (options.tls && !MakeCertificates(folder, whyNot))
        return nullptr;
    WriteFile(folder + QStringLiteral("/users"), (server->User() + u':' + server->m_password + u'\n').toUtf8());
    QString config = QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n").arg(server->m_port);
    if (options.maxContentLength > 0)
        config += QStringLiteral("max_content_length = %1\n").arg(options.maxContentLength);
    if (options.tls) {
        config += QStringLiteral("ssl = True\ncertificate = %1/server.pem\nkey = %1/server.key\n").arg(folder);
    }
    // No pause after a refused password: it guards against guessing, which
    // a test server on loopback need not.
    config += QStringLiteral("[auth]\ntype = htpasswd\nhtpasswd_filename = %1/users\nhtpasswd_encryption = plain\n"
                             "delay = 0\n[storage]\nfilesystem_folder = %1/collections\n")
                  .arg(folder);
    if (options.rights.isEmpty()) {
        config += QStringLiteral("[rights]\ntype = owner_only\n");
    } else {
        WriteFile(folder + QStringLiteral("/rights"), options.rights.toUtf8());
        config += QStringLiteral("[rights]\ntype = from_file\nfile = %1/rights\n").arg(folder);
    }
    config += QStringLiteral("[logging]\nlevel = warning\n");
    WriteFile(folder + QStringLiteral("/config"), config.toUtf8());

    server->m_process.setProcessChannelMode(QProcess::MergedChannels);
    server->m_process.start(python, {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"),
                                     folder + QStringLiteral("/config")});
    if (!server->WaitUntilListening(whyNot))
        return nullptr;
    return server;
}

std::unique_ptr<DavTestServer> DavTestServer::StartXandikos(QString &whyNot)
{
    const QString xandikos = QStandardPaths::findExecutable(QStringLiteral("xandikos"));
    if (xandikos.isEmpty()) {
        whyNot = QStringLiteral("Xandikos is not installed (Debian package xandikos)");
        return nullptr;
    }
    std::unique_ptr<DavTestServer> server(new DavTestServer);
    server->m_port = FreePort();
    if (!server->m_dir.isValid() || server->m_port == 0) {
        whyNot = QStringLiteral("no temporary folder or free loopback port");
        return nullptr;
    }
    server->m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Its own defaults: one calendar and one address book for the principal
    // /user/; Xandikos asks for no password, it leaves that to a proxy.
    server->m_process.start(xandikos, {QStringLiteral("-d"), server->m_dir.filePath(QStringLiteral("data")),
                                       QStringLiteral("--defaults"), QStringLiteral("-l"), QStringLiteral("127.0.0.1"),
                                       QStringLiteral("-p"), QString::number(server->m_port)});
    if (!server->WaitUntilListening(whyNot))
        return nullptr;
    return server;
}

bool DavTestServer::WaitUntilListening(QString &whyNot)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(kProbeMs))
            return true;
        // The pause between probes also sees a server that ended at start.
        if (m_process.waitForFinished(kProbeMs) || m_process.state() == QProcess::NotRunning) {
            whyNot = QStringLiteral("the server ended at start: %1")
                         .arg(QString::fromLocal8Bit(m_process.readAll()).trimmed());
            return false;
        }
    }
    whyNot = QStringLiteral("the server did not listen within %1 s").arg(kStartTimeoutMs / 1000);
    return false;
}

QString DavTestServer::HostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString DavTestServer::Url() const
{
    return (m_tls ? QStringLiteral("https://") : QStringLiteral("http://")) + HostAndPort();
}

void DavTestServer::AddAddressBook(const QString &name, const QString &displayName) const
{
    const QString folder = m_dir.filePath(QStringLiteral("collections/collection-root/%1/%2").arg(User(), name));
    QDir().mkpath(folder);
    WriteFile(folder + QStringLiteral("/.Radicale.props"),
              QStringLiteral("{\"tag\": \"VADDRESSBOOK\", \"D:displayname\": \"%1\"}").arg(displayName).toUtf8());
}

void DavTestServer::AddCards(const QString &book, const QList<QPair<QString, QByteArray>> &cards) const
{
    const QString folder = m_dir.filePath(QStringLiteral("collections/collection-root/%1/%2").arg(User(), book));
    for (const auto &[name, bytes] : cards)
        WriteFile(folder + u'/' + name, bytes);
}

void DavTestServer::Kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}
