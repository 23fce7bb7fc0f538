#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// The name of something held per user session: base, then the user's id,
// then the display the program runs on. Several users on one machine, or one
// user on two displays, each get a name of their own.
[[nodiscard]] QString PerSessionName(const QString &base);

// Where the copy running in a session listens. An abstract socket name where
// the system has them: the kernel frees it when its holder ends, however it
// ends. Elsewhere a socket file in the user's runtime folder, which a copy
// that crashed leaves behind.
struct InstanceAddress {
    QString name;
    bool abstract = false;
};

// This session's address.
[[nodiscard]] InstanceAddress SessionAddress();

// One copy of the wizard per session, and the way a later copy hands its
// workbook to it: the first copy listens at the session's address, a later
// one finds it there.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Listening,   // this is the session's copy and takes workbooks handed over
        AnotherRuns, // another copy holds the address
        Failed,      // the address cannot be taken for another reason
    };
    Q_ENUM(Claim)

    explicit SingleInstance(InstanceAddress address = SessionAddress(), QObject *parent = nullptr);

    // Takes the address, or learns that another copy holds it. A socket file
    // that no copy answers at any more is taken over.
    [[nodiscard]] Claim claim();

    // The second copy's end: hands path to the copy listening at the address
    // and waits until it has taken it. False when none listens, it belongs to
    // another user or it did not answer in time.
    [[nodiscard]] bool handOver(const QString &path) const;

    // Whether a copy of this user listens at the address now; it is asked nothing.
    [[nodiscard]] bool runningCopyAnswers() const;

    [[nodiscard]] const InstanceAddress &address() const { return m_address; }

signals:
    void workbookHandedOver(const QString &path);

private:
    void takeConnections();

    InstanceAddress m_address;
    QLocalServer m_server;
};
