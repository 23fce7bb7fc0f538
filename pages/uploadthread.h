#pragma once

#include "carddav/cardupload.h"
#include "carddav/davaccount.h"
#include "contact/fieldmapping.h"
#include "sheet/workbook.h"
#include "vcard/vcardversion.h"

#include <QMutex>
#include <QThread>
#include <QUrl>

class CardUploader;

// What the wizard sends after a conversion: the workbook's records as the
// conversion read them, to the address book chosen on the export page.
struct UploadJob {
    DavAccount account;
    QUrl addressBook;
    VCardVersion version = VCardVersion::V30; // the version sent, settled already
    QString strExcelPath;
    WorkbookOpenOptions openOptions;
    std::uint32_t firstRecordRow = 2;
    std::uint32_t recordCount = 0;
    FieldMappingList mappings;
};

// How an upload ended.
struct UploadEnd {
    UploadCounts counts;
    std::uint32_t blank = 0;
    QString failure; // the workbook could not be read again; nothing was sent
};

// The upload worker: a thread with its own event loop that opens the
// workbook, walks its records and sends them, and reports each card and the
// end through queued signals. Touches no widget.
class UploadThread final : public QThread {
    Q_OBJECT
public:
    explicit UploadThread(UploadJob job, QObject *parent = nullptr);
    ~UploadThread() override;

    // Sends nothing more; the requests under way finish first. Any thread.
    void Stop();

signals:
    void cardDone(const CardUploadResult &result);
    void uploadEnded(const UploadEnd &end);

protected:
    void run() override;

private:
    const UploadJob m_job;
    QMutex m_mutex;
    CardUploader *m_uploader = nullptr; // while run() runs
    bool m_bStopAsked = false;
};
