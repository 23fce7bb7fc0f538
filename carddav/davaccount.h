#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Who talks to which server. The password lives in memory only: nothing
// here is ever written to a log, a file or a command line.
struct DavAccount {
    QUrl server; // as ParseServerAddress gives it
    QString user;
    QString password;
    QString caFile; // PEM certificates trusted besides the system's; may be empty
    // Other servers (scheme, host, port) the user named as the same
    // provider's: requests, and the password, may go there too.
    QList<QUrl> otherServers;
};
