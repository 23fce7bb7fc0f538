#pragma once

#include "carddav/addressbook.h"
#include "carddav/cardupload.h"
#include "carddav/davaccount.h"
#include "carddav/uploadrun.h"
#include "core/expected.h"
#include "core/jobrunner.h"
#include "pages/keyring.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class AddressBookDiscovery;
class DavSession;

// What the export page does with an address-book account, without a widget:
// finds the account's address books, keeps the account in the desktop's
// secret store, and sends the records after a conversion. The secret store
// and the upload each run on a job runner of their own; everything they
// report reaches this object's thread.
class AddressBookAccount final : public QObject {
    Q_OBJECT
public:
    using BooksFound = Expected<QList<AddressBook>, QString>;

    explicit AddressBookAccount(QObject *parent = nullptr);
    ~AddressBookAccount() override;

    // The account as a session takes it; problem says what is wrong with the
    // server address when it is not one.
    [[nodiscard]] static DavAccount sessionAccount(const RememberedAccount &typed, QString &problem);

    // Looks for the account's address books; booksFound follows.
    void findBooks(DavAccount account);
    [[nodiscard]] bool isFinding() const { return m_discovery != nullptr; }

    // The secret store, one call at a time in the order asked, never on
    // this thread: it answers over D-Bus and may ask the user to unlock it.
    void recall();
    void remember(const RememberedAccount &account);
    void forget();

    // Sends the records over a session of its own: cardDone for each card,
    // uploadEnded last.
    void startUpload(DavAccount account, UploadParams params);
    // The upload under way sends nothing more; the requests sent finish.
    void stopUpload() { m_uploadStop.store(true); }

signals:
    void booksFound(const AddressBookAccount::BooksFound &result);
    // The account remembered, or nullopt.
    void recalled(const std::optional<RememberedAccount> &account);
    void rememberFailed(const QString &problem);
    void forgetFailed(const QString &problem);
    void cardDone(const CardUploadResult &result);
    void uploadEnded(const UploadOutcome &outcome);

private:
    void onDiscovered();

    std::unique_ptr<DavSession> m_findSession;
    AddressBookDiscovery *m_discovery = nullptr;
    // Set by a Stop, and when the account goes: the upload ends early.
    std::atomic<bool> m_uploadStop{false};
    // Last, so destroyed first: nothing they run outlives what it reports to.
    JobRunner m_uploads;
    JobRunner m_keyring;
};
