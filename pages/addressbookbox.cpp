/*
 * Lets the user send the converted records to an address book as well. Ticking the box enables the
 * account controls; a search fills the list of books, and an upload to the chosen one reports card
 * by card until its summary is passed on. The combo box lists m_books in the same order, so its
 * index is an index into m_books, and both are emptied together when the account is edited.
 * NotReadyReason() has to be empty before StartUpload(), which takes the chosen book without
 * checking. Everything slow happens in AddressBookAccount, whose signals come back to the slots
 * here.
 */
#include "pages/addressbookbox.h"

#include "carddav/uploadcard.h"
#include "pages/controlids.h"
#include "pages/rememberedchoices.h"
#include "pages/userprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <climits>

namespace {
consteval QLatin1StringView Named(std::string_view name)
{
    return ControlName(Dialog::AddressBook, name);
}

QLineEdit *MakeEdit(QWidget *parent, QLatin1StringView name, const QString &placeholder)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The part about failures appears only when there are some: 3 uploaded, 2 there and 0 failed gives
// "3 uploaded, 2 already there".
QString CountsText(const UploadCounts &counts)
{
    QString text = QStringLiteral("%1 uploaded, %2 already there").arg(counts.uploaded).arg(counts.alreadyThere);
    if (counts.notUploaded > 0)
        text += QStringLiteral(", %1 not uploaded").arg(counts.notUploaded);
    return text;
}
} // namespace

AddressBookBox::AddressBookBox(QWidget *parent) : QWidget(parent), m_account(new AddressBookAccount(this))
{
    m_checkWanted = new QCheckBox(QStringLiteral("Also send to an address book"), this);
    m_checkWanted->setObjectName(Named("sendToAddressBook"));
    m_editServer = MakeEdit(this, Named("server"), QStringLiteral("dav.example.org"));
    m_editUser = MakeEdit(this, Named("user"), QString());
    m_editPassword = MakeEdit(this, Named("password"), QString());
    m_editPassword->setEchoMode(QLineEdit::Password);
    // The last upload's server and user; the password comes from the keyring only.
    m_editServer->setText(Recalled(Choice::AccountServer).toString());
    m_editUser->setText(Recalled(Choice::AccountUser).toString());
    // What the two fields show before the user types. onRecalled() compares with it to tell a
    // typed account from one merely filled in here.
    m_remembered = {m_editServer->text(), m_editUser->text()};
    m_btnFind = new QPushButton(QStringLiteral("Find Address Books"), this);
    m_btnFind->setObjectName(Named("findAddressBooks"));
    // Inside a dialog, a push button is otherwise an auto-default one, and Enter in one of the
    // edits could start a search.
    m_btnFind->setAutoDefault(false);
    m_comboBooks = new QComboBox(this);
    m_comboBooks->setObjectName(Named("addressBooks"));
    // The combo box has no label beside it, so screen readers get its name from here.
    m_comboBooks->setAccessibleName(QStringLiteral("Address book"));
    m_comboBooks->setMinimumContentsLength(14);
    // The width follows the 14 characters above and not the longest entry, so a long book name
    // does not push the other controls aside.
    m_comboBooks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_checkRemember = new QCheckBox(QStringLiteral("Remember in the keyring"), this);
    m_checkRemember->setObjectName(Named("rememberAccount"));
    m_checkUpdate = new QCheckBox(QStringLiteral("Update cards already in the address book"), this);
    m_checkUpdate->setObjectName(Named("updateCards"));
    m_checkUpdate->setToolTip(
        QStringLiteral("Unticked, a contact's card already in the address book is left as it is."));
    m_checkUpdate->setChecked(Recalled(Choice::UpdateCards, true).toBool());
    // A long text is cut at the box's edge; its tooltip shows it whole.
    m_labelStatus = new QLabel(this);
    m_labelStatus->setObjectName(Named("addressBookStatus"));
    m_labelStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(Named("uploadProgress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(90, 14);
    m_progress->hide();
    auto *serverLabel = MakeLabel(this, QStringLiteral("Server:"), m_editServer);
    auto *userLabel = MakeLabel(this, QStringLiteral("User:"), m_editUser);
    auto *passwordLabel = MakeLabel(this, QStringLiteral("Password:"), m_editPassword);
    // The controls that SetAccountEnabled() switches together. The combo box is left out because
    // it also needs a book to choose, and m_checkWanted because it has to stay usable while the
    // rest is off.
    m_accountControls = {serverLabel,    m_editServer, userLabel,       passwordLabel, m_editUser,
                         m_editPassword, m_btnFind,    m_checkRemember, m_checkUpdate, m_labelStatus};

    // Row 1: the tick and the account. Row 2: remembering it, under the
    // tick; the books and what the box is doing, under the account.
    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(serverLabel);
    fields->addWidget(m_editServer, 5);
    fields->addSpacing(6);
    fields->addWidget(userLabel);
    fields->addWidget(m_editUser, 3);
    fields->addSpacing(6);
    fields->addWidget(passwordLabel);
    fields->addWidget(m_editPassword, 3);
    auto *choice = new QHBoxLayout;
    choice->setSpacing(6);
    choice->addWidget(m_btnFind);
    choice->addWidget(m_comboBooks);
    choice->addSpacing(6);
    choice->addWidget(m_progress, 0, Qt::AlignVCenter);
    choice->addWidget(m_labelStatus, 1);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(4);
    layout->addWidget(m_checkWanted, 0, 0);
    layout->addLayout(fields, 0, 1);
    layout->addWidget(m_checkRemember, 1, 0);
    layout->addLayout(choice, 1, 1);
    // Row 3: what the upload does with the cards the address book has already.
    layout->addWidget(m_checkUpdate, 2, 0, 1, 2, Qt::AlignLeft);
    layout->setColumnStretch(1, 1);
    // The tick starts unset and no toggled signal announces that, so the matching state is set by
    // hand.
    SetAccountEnabled(false);

    connect(m_checkWanted, &QCheckBox::toggled, this, &AddressBookBox::OnWantedToggled);
    connect(m_btnFind, &QPushButton::clicked, this, &AddressBookBox::OnFind);
    connect(m_checkRemember, &QCheckBox::toggled, this, &AddressBookBox::OnRememberToggled);
    // Connected only after the stored choice was set above, so restoring it does not write it
    // back.
    connect(m_checkUpdate, &QCheckBox::toggled, this, [](bool on) { Remember(Choice::UpdateCards, on); });
    // textEdited comes from the user's typing only. The setText() calls that fill in a recalled
    // account do not send it and so do not count as an edit.
    for (QLineEdit *edit : {m_editServer, m_editUser, m_editPassword})
        connect(edit, &QLineEdit::textEdited, this, &AddressBookBox::OnAccountEdited);
    connect(m_account, &AddressBookAccount::booksFound, this, &AddressBookBox::OnDiscovered);
    connect(m_account, &AddressBookAccount::recalled, this, &AddressBookBox::onRecalled);
    connect(m_account, &AddressBookAccount::rememberFailed, this, &AddressBookBox::onRememberFailed);
    connect(m_account, &AddressBookAccount::forgetFailed, this, [this](const QString &problem) {
        ShowProblem(QStringLiteral("The account could not be forgotten: %1.").arg(problem));
    });
    // The account sends cardDone from the upload's thread. Queued, the slot runs on this object's
    // thread, where widgets may be touched.
    connect(m_account, &AddressBookAccount::cardDone, this, &AddressBookBox::OnCardDone, Qt::QueuedConnection);
    connect(m_account, &AddressBookAccount::uploadEnded, this, &AddressBookBox::OnUploadEnded);
}

AddressBookBox::~AddressBookBox()
{
    // Nothing may come back to a box that is going: the secret store's calls
    // end first, then the upload (after the requests under way).
    m_account->disconnect(this);
    // Deleted here and not left to the parent: QWidget deletes its children only after this
    // class's own members are gone.
    delete m_account;
}

void AddressBookBox::SetAccountEnabled(bool on)
{
    for (QWidget *control : std::as_const(m_accountControls))
        control->setEnabled(on);
    // With no books the list stays disabled even when the rest is enabled.
    m_comboBooks->setEnabled(on && !m_books.isEmpty());
}

bool AddressBookBox::Wanted() const
{
    return m_checkWanted->isChecked();
}

void AddressBookBox::OnWantedToggled(bool on)
{
    SetAccountEnabled(on);
    // The secret store is asked only once the user wants an address book.
    if (on && !m_recalled) {
        // Set before the answer arrives, so unticking and ticking again does not ask a second
        // time, whatever the answer was.
        m_recalled = true;
        RecallAccount();
    }
}

void AddressBookBox::OnAccountEdited()
{
    // The books found belong to the account they were found for.
    m_books.clear();
    // An empty combo box has index -1, so NotReadyReason() asks for a new search before anything
    // can be sent.
    m_comboBooks->clear();
    m_comboBooks->setEnabled(false);
    // During a search its message stays; OnDiscovered() clears it once it sees that the account
    // has changed.
    if (!m_account->isFinding())
        ShowStatus(QString());
}

QString AddressBookBox::NotReadyReason() const
{
    const int index = m_comboBooks->currentIndex();
    // The index is -1 when nothing is chosen. The upper bound keeps the at() below within m_books.
    if (index < 0 || index >= m_books.size())
        return QStringLiteral("Please press \"Find Address Books\" and choose an address book, or untick "
                              "\"Also send to an address book\".");
    // Read-only books are listed too, so that the user sees they were found, but choosing one is
    // refused here.
    if (!m_books.at(index).writable)
        return QStringLiteral("The address book \"%1\" is read-only for this user; please choose another.")
            .arg(m_books.at(index).Label());
    return {};
}

RememberedAccount AddressBookBox::TypedAccount() const
{
    // Only the server is trimmed; spaces in a user name or password may belong to it. Since
    // accounts are compared in this form, a space added after the server does not make it a
    // different account.
    return {m_editServer->text().trimmed(), m_editUser->text(), m_editPassword->text()};
}

void AddressBookBox::OnFind()
{
    // The disabled button alone does not prevent a second search: unticking and ticking the box
    // enables it again while the first one runs.
    if (m_account->isFinding())
        return;
    QString problem;
    DavAccount account = AddressBookAccount::sessionAccount(TypedAccount(), problem);
    // Server and user are kept even when the address turns out to be wrong. The password is not
    // stored here.
    Remember(Choice::AccountServer, m_editServer->text().trimmed());
    Remember(Choice::AccountUser, m_editUser->text());
    // Leaves before the button is disabled, so the user can correct the address and press it
    // again.
    if (!problem.isEmpty()) {
        ShowProblem(problem);
        return;
    }
    m_btnFind->setEnabled(false);
    ShowStatus(QStringLiteral("Looking for address books…"));
    // The account as it was when the search began; OnDiscovered() and OnRememberToggled() compare
    // it with what is typed by then.
    m_booksFor = TypedAccount();
    m_account->findBooks(std::move(account));
}

void AddressBookBox::OnDiscovered(const AddressBookAccount::BooksFound &result)
{
    m_btnFind->setEnabled(true);
    m_comboBooks->clear();
    m_books.clear();
    // The password counts too. If the search ran for user "ann" and the field now says "anna", the
    // result is dropped, whether it holds books or an error.
    if (m_booksFor != TypedAccount()) {
        // The account was changed while its books were looked for.
        ShowStatus(QString());
        return;
    }
    if (!result) {
        m_comboBooks->setEnabled(false);
        ShowStatus(QString());
        ShowProblem(result.Error());
        return;
    }
    m_books = result.Value();
    for (const AddressBook &book : std::as_const(m_books))
        m_comboBooks->addItem(book.writable ? book.Label() : book.Label() + QStringLiteral(" (read-only)"));
    m_comboBooks->setEnabled(!m_books.isEmpty());
    ShowStatus(m_books.isEmpty()     ? QStringLiteral("The account has no address book.")
               : m_books.size() == 1 ? QStringLiteral("1 address book found.")
                                     : QStringLiteral("%1 address books found.").arg(m_books.size()));
    // An account is remembered once the server has taken it.
    if (m_checkRemember->isChecked())
        RememberAccount();
}

// Unticking forgets the stored account at once. Code that sets the tick itself has to block the
// signal, or it would save or forget an account without the user asking.
void AddressBookBox::OnRememberToggled(bool checked)
{
    if (checked) {
        // Only an account the server has taken is worth keeping; otherwise it
        // is kept once its books are found.
        if (!m_books.isEmpty() && m_booksFor == TypedAccount())
            RememberAccount();
        return;
    }
    m_account->forget();
}

void AddressBookBox::RememberAccount()
{
    // Both callers have first found the typed account equal to m_booksFor after a successful
    // search, so what is stored is what the server accepted.
    m_account->remember(TypedAccount());
}

void AddressBookBox::onRememberFailed(const QString &problem)
{
    // Without the blocker, taking the tick away would run OnRememberToggled(false) and ask the
    // secret store to forget the account.
    const QSignalBlocker quiet(m_checkRemember);
    m_checkRemember->setChecked(false);
    ShowProblem(QStringLiteral("The account could not be remembered: %1.").arg(problem));
}

void AddressBookBox::RecallAccount()
{
    m_account->recall();
}

void AddressBookBox::onRecalled(const std::optional<RememberedAccount> &account)
{
    // What the user typed meanwhile wins; the keyring's account wins over
    // the server and user merely remembered from the last upload.
    const std::pair<QString, QString> shown{m_editServer->text(), m_editUser->text()};
    // With "dav.a" and "bob" filled in at the start, an untouched pair is replaced, but "dav.a"
    // and "ann" is kept. An empty server counts as nothing typed, whatever the user field holds.
    if (!account || (!shown.first.isEmpty() && shown != m_remembered))
        return;
    m_editServer->setText(account->server);
    m_editUser->setText(account->user);
    m_editPassword->setText(account->password);
    // The tick only shows that the account is in the keyring already; blocked, it does not start
    // another save.
    const QSignalBlocker quiet(m_checkRemember);
    m_checkRemember->setChecked(true);
}

void AddressBookBox::StopUpload()
{
    m_account->stopUpload();
}

void AddressBookBox::StartUpload(UploadParams params, VCardVersion chosen)
{
    // Relies on NotReadyReason() having been empty: with nothing chosen the index is -1, which
    // at() does not accept.
    const AddressBook &book = m_books.at(m_comboBooks->currentIndex());
    QString problem;
    DavAccount account = AddressBookAccount::sessionAccount(TypedAccount(), problem);
    Remember(Choice::AccountServer, m_editServer->text().trimmed());
    Remember(Choice::AccountUser, m_editUser->text());
    // The book, the update choice and the version are known only here, so they replace whatever
    // the caller's params hold.
    params.addressBook = book.url;
    params.settings.update = m_checkUpdate->isChecked();
    params.version = UploadVersion(chosen, book.takesV4);
    // Kept as text, so the summary names this book whatever the list holds by then.
    m_uploadingTo = book.Label();
    // The counts and reasons belong to one upload and start afresh with each.
    m_shown = {};
    m_commonReason.clear();
    m_mixedReasons = false;
    // The count is unsigned and the bar takes an int: 3000000000 records become 2147483647 instead
    // of a negative maximum. With 0 records the range is 0 to 0, which Qt shows as a busy bar.
    m_progress->setRange(0, int(std::min<std::uint32_t>(params.recordCount, INT_MAX)));
    m_progress->setValue(0);
    m_progress->show();
    ShowStatus(QStringLiteral("Sending to \"%1\"…").arg(m_uploadingTo));
    // The tick is locked along with the account, so neither can be changed by the user until
    // OnUploadEnded() releases both.
    m_checkWanted->setEnabled(false);
    SetAccountEnabled(false);
    m_account->startUpload(std::move(account), std::move(params));
}

void AddressBookBox::OnCardDone(const CardUploadResult &result)
{
    // Counted first, so notUploaded includes this card below and is 1 exactly at the first
    // failure.
    m_shown.Count(result);
    // Keeps one reason for the summary as long as all failures share it. Reasons A, A leave A; A,
    // B set m_mixedReasons, which stays set until the next upload.
    if (result.outcome == CardUploadResult::Outcome::NotUploaded) {
        if (m_shown.notUploaded == 1)
            m_commonReason = result.reason;
        else if (result.reason != m_commonReason)
            m_mixedReasons = true;
    }
    // The bar follows the record's number, while the text below counts the cards done, so the two
    // can differ. QProgressBar ignores a value outside its range.
    m_progress->setValue(int(std::min<std::uint32_t>(result.record, INT_MAX)));
    // Beside the bar there is room for the count only; the tooltip has the rest.
    ShowStatus(QStringLiteral("%1 of %2").arg(m_shown.Done()).arg(m_progress->maximum()), CountsText(m_shown));
    emit cardDone(result);
}

void AddressBookBox::OnUploadEnded(const UploadOutcome &end)
{
    m_progress->hide();
    m_checkWanted->setEnabled(true);
    SetAccountEnabled(true);
    // A failure means that the workbook could not be read, so there are no counts worth showing.
    ShowStatus(end.failure.isEmpty() ? CountsText(end.counts) : QStringLiteral("Nothing was sent."));
    // With mixed reasons an empty one is passed, and the summary then points to the log instead of
    // naming a single cause.
    emit uploadEnded(SummaryText(m_uploadingTo, end, m_mixedReasons ? QString() : m_commonReason));
}

void AddressBookBox::ShowStatus(const QString &text, const QString &toolTip)
{
    m_labelStatus->setText(text);
    // Without a tooltip of its own the text serves as one, so a status cut off by the label can
    // still be read.
    m_labelStatus->setToolTip(toolTip.isEmpty() ? text : toolTip);
}

void AddressBookBox::ShowProblem(const QString &text)
{
    Prompts::ShowMessage(this, text);
}

QString AddressBookBox::SummaryText(const QString &addressBook, const UploadOutcome &end, const QString &commonReason)
{
    if (!end.failure.isEmpty()) {
        return QStringLiteral("Nothing was sent to the address book \"%1\": the workbook could not be read: %2")
            .arg(addressBook, end.failure);
    }
    // One arg() call each: a name or reason holding "%1" stays as it is.
    const UploadCounts &counts = end.counts;
    // Updated cards are part of the uploaded ones, so the added ones are the difference: 5
    // uploaded with 2 updated and 3 already there reads "5 uploaded, 3 already in the address book
    // (3 added, 2 updated, 3 left alone)". The number for %3 is put in at both places.
    QString text = QStringLiteral("Address book \"%1\": %2 uploaded, %3 already in the address book "
                                  "(%4 added, %5 updated, %3 left alone)")
                       .arg(addressBook, QString::number(counts.uploaded), QString::number(counts.alreadyThere),
                            QString::number(counts.uploaded - counts.updated), QString::number(counts.updated));
    if (end.counts.notUploaded > 0) {
        const QString notUploaded = QString::number(end.counts.notUploaded);
        text += commonReason.isEmpty()
                    ? QStringLiteral(", %1 could not be uploaded (see the log)").arg(notUploaded)
                    : QStringLiteral(", %1 could not be uploaded: %2").arg(notUploaded, commonReason);
    }
    // A reason taken from elsewhere may bring its own full stop; a second one is not added.
    return text.endsWith(u'.') ? text : text + u'.';
}
