#pragma once

#include "carddav/addressbook.h"
#include "carddav/cardupload.h"
#include "pages/uploadthread.h"

#include <QGroupBox>
#include <QList>

#include <memory>
#include <thread>
#include <vector>

class AddressBookDiscovery;
class DavSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Also send to an address book" on the export page: the account, the
// address books found for it, and the upload that follows a conversion with
// its own progress and counts. Remembers the account in the desktop's
// secret store only when its box is ticked.
class AddressBookBox final : public QGroupBox {
    Q_OBJECT
public:
    explicit AddressBookBox(QWidget *parent);
    ~AddressBookBox() override;

    // Ticked: the contacts also go to the chosen address book.
    [[nodiscard]] bool Wanted() const;
    // Why an upload cannot start (no address book chosen yet), or empty.
    [[nodiscard]] QString NotReadyReason() const;
    [[nodiscard]] bool Uploading() const { return m_upload != nullptr; }
    [[nodiscard]] QString ChosenLabel() const;

    // Sends the records the conversion just wrote; the version chosen on the
    // page is sent where the address book takes it, else 3.0.
    void StartUpload(UploadJob job, VCardVersion chosen);

    // The completion message's part about the upload.
    [[nodiscard]] static QString SummaryText(const QString &addressBook, const UploadEnd &end);

signals:
    void cardDone(const CardUploadResult &result);
    void uploadEnded(const UploadEnd &end);

private:
    void OnFind();
    void OnDiscovered();
    void OnRememberToggled(bool bChecked);
    void OnCardDone(const CardUploadResult &result);
    void OnUploadEnded(const UploadEnd &end);
    void ShowStatus(const QString &text);
    void RecallAccount();
    [[nodiscard]] DavAccount Account(QString &problem) const;
    template <typename Work, typename Done>
    void OffThread(Work work, Done done);

    QLineEdit *m_editServer = nullptr;     // 1101
    QLineEdit *m_editUser = nullptr;       // 1102
    QLineEdit *m_editPassword = nullptr;   // 1103
    QPushButton *m_btnFind = nullptr;      // 1104
    QComboBox *m_comboBooks = nullptr;     // 1105
    QCheckBox *m_checkRemember = nullptr;  // 1106
    QLabel *m_labelStatus = nullptr;       // 1107
    QProgressBar *m_progress = nullptr;    // 1108
    QList<AddressBook> m_books;
    QList<QSslCertificate> m_extraCas;
    std::unique_ptr<DavSession> m_findSession;
    AddressBookDiscovery *m_discovery = nullptr;
    UploadThread *m_upload = nullptr;
    UploadCounts m_shown;
    std::uint32_t m_recordCount = 0;
    bool m_bRecalled = false;
    // Declared last, so joined first.
    std::vector<std::jthread> m_keyringCalls;
};
