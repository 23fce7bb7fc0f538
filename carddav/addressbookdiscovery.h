#pragma once

#include "carddav/addressbook.h"
#include "core/expected.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

class DavSession;
struct DavReply;

// Finds a user's address books from the plain server address: the
// "/.well-known/carddav" entry point (or the path the user gave), the
// current user's principal, its address-book home and the collections in
// it. Runs on the session's event loop; Finished() is emitted once.
class AddressBookDiscovery final : public QObject {
    Q_OBJECT
public:
    explicit AddressBookDiscovery(DavSession &session, QObject *parent = nullptr);

    void Start();
    // Empty list: the account has no address book. The error is for the user.
    [[nodiscard]] const Expected<QList<AddressBook>, QString> &Result() const { return m_result; }
    // What was left out on purpose (too many homes or books), for the user.
    [[nodiscard]] const QStringList &Notes() const { return m_notes; }
    // The server discovery was pointed to and did not go to, as it is not
    // the account's; empty when there was none.
    [[nodiscard]] const QUrl &RefusedOrigin() const { return m_refusedOrigin; }

signals:
    void Finished();

private:
    void TryNextContext();
    void AskPrincipal(const QUrl &url, int redirects);
    void AskHomeSet(const QUrl &principal);
    void ListHome();
    void Fail(const QString &message);
    void Succeed();
    // True when the reply ended discovery (refused credentials, certificate).
    bool EndsDiscovery(const DavReply &reply);

    DavSession &m_session;
    QList<QUrl> m_contexts;
    QList<QUrl> m_homes;
    QList<AddressBook> m_books;
    QSet<QUrl> m_bookUrls;
    QStringList m_notes;
    QUrl m_refusedOrigin;
    QString m_lastProblem;
    Expected<QList<AddressBook>, QString> m_result{QString()};
};
