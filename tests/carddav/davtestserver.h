#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real CardDAV server for a test: started on a free loopback port with its
// storage in a temporary folder, stopped when the object goes. Start
// returns null with the reason when the server cannot start (not installed,
// no free port), and the test skips with that reason.
class DavTestServer {
public:
    struct RadicaleOptions {
        bool tls = false;            // HTTPS with a certificate from a test CA
        qint64 maxContentLength = 0; // larger requests are refused with 413
        QString rights;              // a rights file's text; owner_only without
    };

    static std::unique_ptr<DavTestServer> StartRadicale(const RadicaleOptions &options, QString &whyNot);
    static std::unique_ptr<DavTestServer> StartXandikos(QString &whyNot);
    ~DavTestServer();

    // "127.0.0.1:PORT", what a user would type.
    [[nodiscard]] QString HostAndPort() const;
    // With the scheme: "http://127.0.0.1:PORT" or "https://...".
    [[nodiscard]] QString Url() const;
    [[nodiscard]] QString CaFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    [[nodiscard]] QString User() const { return QStringLiteral("alice"); }
    [[nodiscard]] QString Password() const { return m_password; }
    [[nodiscard]] QString Folder() const { return m_dir.path(); }

    // Radicale: an address book in the user's home with a display name.
    void AddAddressBook(const QString &name, const QString &displayName) const;
    // Radicale: cards put straight into an address book's storage as
    // (file name, bytes), as an earlier upload would leave them.
    void AddCards(const QString &book, const QList<QPair<QString, QByteArray>> &cards) const;
    // Ends the server at once, as a crash or a power cut would.
    void Kill();

private:
    DavTestServer();
    bool WaitUntilListening(QString &whyNot);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_tls = false;
    QString m_password;
};
