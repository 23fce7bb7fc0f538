#pragma once

#include "carddav/addressbook.h"
#include "carddav/cardupload.h"
#include "carddav/uploadrun.h"
#include "pages/addressbookaccount.h"
#include "pages/keyring.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Also send to an address book" on the export page: the account, the
// address books found for it, and the upload that follows a conversion with
// its own progress and counts. Three rows, so that it fits in the room the
// page had free above its counters. Remembers the account in the desktop's
// secret store only while its box is ticked. The work behind it is the
// account object's; the box shows it.
class AddressBookBox final : public QWidget {
    Q_OBJECT
public:
    explicit AddressBookBox(QWidget *parent);
    ~AddressBookBox() override;

    // Ticked: the contacts also go to the chosen address book.
    [[nodiscard]] bool Wanted() const;
    // Why an upload cannot start (no address book chosen yet), or empty.
    [[nodiscard]] QString NotReadyReason() const;

    // Sends the records the conversion just wrote; the version chosen on the
    // page is sent where the address book takes it, else 3.0.
    void StartUpload(UploadParams params, VCardVersion chosen);
    // The upload under way ends after the cards already sent.
    void StopUpload();

    // The completion message's part about the upload. commonReason: the
    // reason every card not uploaded shares, or empty.
    [[nodiscard]] static QString SummaryText(const QString &addressBook, const UploadOutcome &end,
                                             const QString &commonReason);

signals:
    void cardDone(const CardUploadResult &result);
    // The upload has ended; summary is the completion message's part about it.
    void uploadEnded(const QString &summary);

private:
    void OnWantedToggled(bool on);
    void SetAccountEnabled(bool on);
    void OnAccountEdited();
    void OnFind();
    void OnDiscovered(const AddressBookAccount::BooksFound &result);
    void OnRememberToggled(bool checked);
    void onRecalled(const std::optional<RememberedAccount> &account);
    void onRememberFailed(const QString &problem);
    void OnCardDone(const CardUploadResult &result);
    void OnUploadEnded(const UploadOutcome &end);
    void ShowStatus(const QString &text, const QString &toolTip = {});
    void ShowProblem(const QString &text);
    void RecallAccount();
    void RememberAccount();
    [[nodiscard]] RememberedAccount TypedAccount() const;

    QCheckBox *m_checkWanted = nullptr;
    QLineEdit *m_editServer = nullptr;
    QLineEdit *m_editUser = nullptr;
    QLineEdit *m_editPassword = nullptr;
    QPushButton *m_btnFind = nullptr;
    QComboBox *m_comboBooks = nullptr;
    QCheckBox *m_checkRemember = nullptr;
    QCheckBox *m_checkUpdate = nullptr;
    QLabel *m_labelStatus = nullptr;
    QProgressBar *m_progress = nullptr;
    // Everything the tick enables (the list of books, once it has some).
    QList<QWidget *> m_accountControls;
    QList<AddressBook> m_books;
    // The account the books were found for, or the one being asked.
    std::optional<RememberedAccount> m_booksFor;
    AddressBookAccount *m_account = nullptr;
    QString m_uploadingTo;
    UploadCounts m_shown;
    QString m_commonReason;
    bool m_mixedReasons = false;
    bool m_recalled = false;
    // The server and user the box opened with, remembered from the last upload.
    std::pair<QString, QString> m_remembered;
};
