/*
 * Does the slow work for an account and reports each result by a signal. The search for address
 * books is an object on this thread that signals when it is done; secret store calls and uploads
 * are handed to job runners as two functions, the second receiving what the first returned. The
 * stop flag is shared with the upload's thread, which is why it is atomic.
 */
#include "pages/addressbookaccount.h"

#include "carddav/addressbookdiscovery.h"
#include "carddav/davsession.h"
#include "carddav/serveraddress.h"

namespace {
// Each card's result, passed on as a signal from the upload's thread.
class CardSignals final : public UploadSink {
public:
    explicit CardSignals(AddressBookAccount &account) : m_account(account) {}
    void OnCardDone(const CardUploadResult &result) override { emit m_account.cardDone(result); }

private:
    AddressBookAccount &m_account;
};
} // namespace

AddressBookAccount::AddressBookAccount(QObject *parent) : QObject(parent) {}

AddressBookAccount::~AddressBookAccount()
{
    // Raised before the runners are destroyed, so that an upload under way can end early.
    m_uploadStop.store(true);
    // The discovery's session goes before the discovery itself.
    m_findSession.reset();
    delete m_discovery;
}

DavAccount AddressBookAccount::sessionAccount(const RememberedAccount &typed, QString &problem)
{
    DavAccount account;
    const Expected<QUrl, QString> server = ParseServerAddress(typed.server);
    if (!server) {
        // The account goes back unfilled, so a caller has to look at problem before using it.
        problem = server.Error();
        return account;
    }
    account.server = server.Value();
    account.user = typed.user;
    account.password = typed.password;
    return account;
}

void AddressBookAccount::findBooks(DavAccount account)
{
    // One search at a time: a second call is dropped and gets no booksFound of its own.
    if (m_discovery)
        return;
    // Certificates are checked against the system's authorities only.
    m_findSession = std::make_unique<DavSession>(std::move(account), QList<QSslCertificate>());
    m_discovery = new AddressBookDiscovery(*m_findSession, this);
    connect(m_discovery, &AddressBookDiscovery::Finished, this, &AddressBookAccount::onDiscovered,
            Qt::QueuedConnection);
    m_discovery->Start();
}

void AddressBookAccount::onDiscovered()
{
    // The result is copied before the discovery is given up, and the pointer is cleared before the
    // signal, so a receiver sees isFinding() false and may start a new search at once.
    const BooksFound result = m_discovery->Result();
    m_discovery->deleteLater();
    m_discovery = nullptr;
    emit booksFound(result);
}

void AddressBookAccount::recall()
{
    m_keyring.run(
        [] {
            // Without a secret store there is simply nothing remembered.
            QString problem;
            return Keyring::Recall(problem);
        },
        [this](const std::optional<RememberedAccount> &account) { emit recalled(account); });
}

void AddressBookAccount::remember(const RememberedAccount &account)
{
    m_keyring.run(
        [account] {
            QString problem;
            (void)Keyring::Remember(account, problem);
            // The text is the job's whole result; when it is empty, no signal follows.
            return problem;
        },
        [this](const QString &problem) {
            if (!problem.isEmpty())
                emit rememberFailed(problem);
        });
}

void AddressBookAccount::forget()
{
    m_keyring.run(
        [] {
            QString problem;
            (void)Keyring::Forget(problem);
            return problem;
        },
        [this](const QString &problem) {
            if (!problem.isEmpty())
                emit forgetFailed(problem);
        });
}

void AddressBookAccount::startUpload(DavAccount account, UploadParams params)
{
    // Clears the stop left by an earlier upload, which would otherwise end this one too.
    m_uploadStop.store(false);
    m_uploads.run(
        [this, account = std::move(account), params = std::move(params), stop = &m_uploadStop] {
            // Certificates are checked against the system's authorities only.
            DavSession session(account, {});
            CardSignals sink(*this);
            return RunUpload(session, params, sink, stop);
        },
        [this](const UploadOutcome &outcome) { emit uploadEnded(outcome); });
}
