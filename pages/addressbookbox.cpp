#include "pages/addressbookbox.h"

#include "carddav/addressbookdiscovery.h"
#include "carddav/davsession.h"
#include "carddav/serveraddress.h"
#include "carddav/uploadcard.h"
#include "pages/keyring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

namespace {
QLineEdit *MakeEdit(QWidget *parent, const char *id, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(id));
    edit->setPlaceholderText(placeholder);
    return edit;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

AddressBookBox::AddressBookBox(QWidget *parent) : QGroupBox(QStringLiteral("Also send to an address book"), parent)
{
    setObjectName(QStringLiteral("1100"));
    setCheckable(true);
    setChecked(false);
    m_editServer = MakeEdit(this, "1101", QStringLiteral("dav.example.org"));
    m_editUser = MakeEdit(this, "1102", QString());
    m_editPassword = MakeEdit(this, "1103", QString());
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_btnFind = new QPushButton(QStringLiteral("Find Address Books"), this);
    m_btnFind->setObjectName(QStringLiteral("1104"));
    m_btnFind->setAutoDefault(false);
    m_comboBooks = new QComboBox(this);
    m_comboBooks->setObjectName(QStringLiteral("1105"));
    m_comboBooks->setEnabled(false);
    m_checkRemember = new QCheckBox(QStringLiteral("Remember in the keyring"), this);
    m_checkRemember->setObjectName(QStringLiteral("1106"));
    m_labelStatus = new QLabel(this);
    m_labelStatus->setObjectName(QStringLiteral("1107"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("1108"));
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(120, 14);
    m_progress->hide();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    auto *account = new QHBoxLayout;
    account->setSpacing(6);
    account->addWidget(MakeLabel(this, QStringLiteral("Server:"), m_editServer));
    account->addWidget(m_editServer, 3);
    account->addSpacing(8);
    account->addWidget(MakeLabel(this, QStringLiteral("User:"), m_editUser));
    account->addWidget(m_editUser, 2);
    account->addSpacing(8);
    account->addWidget(MakeLabel(this, QStringLiteral("Password:"), m_editPassword));
    account->addWidget(m_editPassword, 2);
    layout->addLayout(account, 0, 0);
    auto *choice = new QHBoxLayout;
    choice->setSpacing(6);
    choice->addWidget(m_btnFind);
    choice->addWidget(m_comboBooks, 1);
    choice->addSpacing(8);
    choice->addWidget(m_checkRemember);
    choice->addSpacing(8);
    choice->addWidget(m_progress);
    choice->addWidget(m_labelStatus, 1);
    layout->addLayout(choice, 1, 0);

    connect(m_btnFind, &QPushButton::clicked, this, &AddressBookBox::OnFind);
    connect(m_checkRemember, &QCheckBox::toggled, this, &AddressBookBox::OnRememberToggled);
    // The books found belong to the account they were found for.
    for (QLineEdit *edit : {m_editServer, m_editUser, m_editPassword}) {
        connect(edit, &QLineEdit::textEdited, this, [this]() {
            m_books.clear();
            m_comboBooks->clear();
            m_comboBooks->setEnabled(false);
        });
    }
    // The keyring is asked only once the user wants an address book.
    connect(this, &QGroupBox::toggled, this, [this](bool bOn) {
        if (bOn && !m_bRecalled) {
            m_bRecalled = true;
            RecallAccount();
        }
    });
}

AddressBookBox::~AddressBookBox()
{
    if (m_upload) {
        m_upload->Stop();
        m_upload->wait();
    }
}

bool AddressBookBox::Wanted() const
{
    return isChecked();
}

QString AddressBookBox::ChosenLabel() const
{
    const int index = m_comboBooks->currentIndex();
    return index >= 0 && index < m_books.size() ? m_books.at(index).Label() : QString();
}

QString AddressBookBox::NotReadyReason() const
{
    const int index = m_comboBooks->currentIndex();
    if (index < 0 || index >= m_books.size())
        return QStringLiteral("Please press \"Find Address Books\" and choose an address book, or untick "
                              "\"Also send to an address book\".");
    if (!m_books.at(index).bWritable)
        return QStringLiteral("The address book \"%1\" is read-only for this user; please choose another.")
            .arg(m_books.at(index).Label());
    return {};
}

DavAccount AddressBookBox::Account(QString &problem) const
{
    DavAccount account;
    const Expected<QUrl, QString> server = ParseServerAddress(m_editServer->text());
    if (!server) {
        problem = server.Error();
        return account;
    }
    account.server = server.Value();
    account.user = m_editUser->text();
    account.password = m_editPassword->text();
    return account;
}

void AddressBookBox::OnFind()
{
    QString problem;
    DavAccount account = Account(problem);
    if (!problem.isEmpty()) {
        ShowStatus(problem);
        return;
    }
    m_btnFind->setEnabled(false);
    ShowStatus(QStringLiteral("Looking for address books…"));
    m_findSession = std::make_unique<DavSession>(std::move(account), m_extraCas);
    m_discovery = new AddressBookDiscovery(*m_findSession, this);
    connect(m_discovery, &AddressBookDiscovery::Finished, this, &AddressBookBox::OnDiscovered);
    m_discovery->Start();
}

void AddressBookBox::OnDiscovered()
{
    m_btnFind->setEnabled(true);
    const Expected<QList<AddressBook>, QString> result = m_discovery->Result();
    m_discovery->deleteLater();
    m_discovery = nullptr;
    m_comboBooks->clear();
    m_books.clear();
    if (!result) {
        m_comboBooks->setEnabled(false);
        ShowStatus(result.Error());
        return;
    }
    m_books = result.Value();
    for (const AddressBook &book : std::as_const(m_books))
        m_comboBooks->addItem(book.bWritable ? book.Label() : book.Label() + QStringLiteral(" (read-only)"));
    m_comboBooks->setEnabled(!m_books.isEmpty());
    ShowStatus(m_books.isEmpty() ? QStringLiteral("The account has no address book.")
               : m_books.size() == 1 ? QStringLiteral("1 address book found.")
                                     : QStringLiteral("%1 address books found.").arg(m_books.size()));
    if (m_checkRemember->isChecked())
        OnRememberToggled(true);
}

template <typename Work, typename Done>
void AddressBookBox::OffThread(Work work, Done done)
{
    // The secret store answers over D-Bus: the call waits on a thread of its
    // own and hands its result back to this thread, if the box is still there.
    m_keyringCalls.emplace_back([guard = QPointer<AddressBookBox>(this), work = std::move(work),
                                 done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, result = std::move(result), done = std::move(done)]() mutable {
                if (guard)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void AddressBookBox::OnRememberToggled(bool bChecked)
{
    const RememberedAccount account{m_editServer->text(), m_editUser->text(), m_editPassword->text()};
    OffThread(
        [bChecked, account]() {
            QString problem;
            if (bChecked)
                (void)Keyring::Remember(account, problem);
            else
                (void)Keyring::Forget(problem);
            return problem;
        },
        [this](const QString &problem) {
            if (!problem.isEmpty())
                ShowStatus(QStringLiteral("The keyring could not be used: %1").arg(problem));
        });
}

void AddressBookBox::RecallAccount()
{
    OffThread(
        []() {
            QString problem;
            return Keyring::Recall(problem);
        },
        [this](const std::optional<RememberedAccount> &account) {
            // What the user typed meanwhile wins.
            if (!account || !m_editServer->text().isEmpty())
                return;
            m_editServer->setText(account->server);
            m_editUser->setText(account->user);
            m_editPassword->setText(account->password);
            const QSignalBlocker quiet(m_checkRemember);
            m_checkRemember->setChecked(true);
        });
}

void AddressBookBox::StartUpload(UploadJob job, VCardVersion chosen)
{
    const AddressBook &book = m_books.at(m_comboBooks->currentIndex());
    QString problem;
    job.account = Account(problem);
    job.extraCas = m_extraCas;
    job.addressBook = book.url;
    job.version = UploadVersion(chosen, book.bTakesV4);
    m_recordCount = job.recordCount;
    m_shown = {};
    m_progress->setRange(0, int(std::min<std::uint32_t>(job.recordCount, INT_MAX)));
    m_progress->setValue(0);
    m_progress->show();
    ShowStatus(QStringLiteral("Sending to \"%1\"…").arg(book.Label()));
    setEnabled(false);
    m_upload = new UploadThread(std::move(job), this);
    connect(m_upload, &UploadThread::cardDone, this, &AddressBookBox::OnCardDone, Qt::QueuedConnection);
    connect(m_upload, &UploadThread::uploadEnded, this, &AddressBookBox::OnUploadEnded, Qt::QueuedConnection);
    m_upload->start();
}

void AddressBookBox::OnCardDone(const CardUploadResult &result)
{
    m_shown.Count(result);
    m_progress->setValue(int(std::min<std::uint32_t>(result.record, INT_MAX)));
    ShowStatus(QStringLiteral("%1 uploaded, %2 already there, %3 not uploaded")
                   .arg(m_shown.uploaded)
                   .arg(m_shown.alreadyThere)
                   .arg(m_shown.notUploaded));
    emit cardDone(result);
}

void AddressBookBox::OnUploadEnded(const UploadEnd &end)
{
    m_upload->wait();
    m_upload->deleteLater();
    m_upload = nullptr;
    m_progress->hide();
    setEnabled(true);
    ShowStatus(end.failure.isEmpty() ? QStringLiteral("%1 uploaded, %2 already there, %3 not uploaded")
                                           .arg(end.counts.uploaded)
                                           .arg(end.counts.alreadyThere)
                                           .arg(end.counts.notUploaded)
                                     : QStringLiteral("Nothing was sent."));
    emit uploadEnded(end);
}

void AddressBookBox::ShowStatus(const QString &text)
{
    m_labelStatus->setText(text);
    m_labelStatus->setToolTip(text);
}

QString AddressBookBox::SummaryText(const QString &addressBook, const UploadEnd &end)
{
    if (!end.failure.isEmpty()) {
        return QStringLiteral("Nothing was sent to the address book \"%1\": the workbook could not be read: %2")
            .arg(addressBook, end.failure);
    }
    QString text = QStringLiteral("Address book \"%1\": %2 uploaded, %3 already in the address book")
                       .arg(addressBook)
                       .arg(end.counts.uploaded)
                       .arg(end.counts.alreadyThere);
    if (end.counts.notUploaded > 0)
        text += QStringLiteral(", %1 could not be uploaded (see the log)").arg(end.counts.notUploaded);
    return text + u'.';
}
