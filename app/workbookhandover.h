#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// A second copy of the wizard started with a workbook hands the workbook's
// path to the copy already running in the same session, which takes it.
// The channel is a local socket in the user's runtime folder, open to the
// user alone.

// Where the running copy of this session listens.
[[nodiscard]] QString HandoverSocketPath();

// The running copy's end: emits workbookHandedOver for each path received.
class WorkbookHandoverServer : public QObject {
    Q_OBJECT

public:
    explicit WorkbookHandoverServer(QObject *parent = nullptr);

    // Listens at path, taking the place of a socket left by a copy that
    // crashed (the caller holds the session's guard). False when it cannot.
    bool Listen(const QString &path);

signals:
    void workbookHandedOver(const QString &path);

private:
    void TakeConnection();

    QLocalServer m_server;
};

// The second copy's end: hands path over and waits until the running copy
// has taken it. False when no copy listens or it did not answer in time.
[[nodiscard]] bool HandWorkbookOver(const QString &socketPath, const QString &path);
