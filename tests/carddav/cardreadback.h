#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUrl>

class DavSession;
struct DavRequest;
struct DavReply;

// Sends a request on the session and waits for its answer.
DavReply SendAndWait(DavSession &session, const DavRequest &request);

// The cards of the UIDs as the server keeps them, read back with one
// addressbook-multiget: UID -> card text. A card the server lacks is absent.
QHash<QString, QByteArray> ReadBack(DavSession &session, const QUrl &addressBook, const QStringList &uids);

// A card's property lines, unfolded, each as "NAME;PARAMS:value" with the
// name and parameters in upper case and the parameters sorted, the lines
// sorted: what a server that rewrites a card keeps of its content.
QStringList CardProperties(const QByteArray &card);
