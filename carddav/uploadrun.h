#pragma once

#include "carddav/cardupload.h"
#include "carddav/carduploader.h"
#include "contact/fieldmapping.h"
#include "contact/phonecell.h"
#include "convert/dateorderoption.h"
#include "convert/runsummary.h"
#include "sheet/workbook.h"
#include "vcard/groupcards.h"
#include "vcard/vcardversion.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <memory>

class DavSession;

// What an upload sends, fixed when it starts: the records of a scanned
// workbook as a conversion reads them, to one address book.
struct UploadParams {
    QUrl addressBook;
    UploaderSettings settings;
    VCardVersion version = VCardVersion::V30; // the version sent, settled already
    // The workbook when the caller has it open already; else the run opens
    // workbookPath itself.
    std::shared_ptr<const Workbook> workbook;
    QString workbookPath;
    WorkbookOpenOptions openOptions;
    // Sheet row of record 1, and N.
    std::uint32_t firstRecordRow = 2;
    std::uint32_t recordCount = 0;
    FieldMappingList mappings;
    // What the caller already knows was left out; the run adds its own.
    RunSummary summary;
    PhoneOptions phones;
    // Groups every contact joins, and how groups are sent: address books
    // that read CATEGORIES and those that read group cards both see them.
    QStringList groups;
    GroupsAs groupsAs = GroupsAs::Both;
    // Where a Photo cell's relative path starts; whether an address in it is
    // sent as a reference (never fetched).
    QString photoFolder;
    bool photoUrls = false;
    // How dates are read, as a conversion reads them.
    DateReadingOptions dateReading;
    // The sheet's column names: for the dates, and to name the columns no
    // pair uses.
    QStringList columnNames;
};

// Hears an upload as it goes, on the thread that runs it.
class UploadSink {
public:
    virtual ~UploadSink() = default;
    // Every card sent ends in one result, reported in record order.
    virtual void OnCardDone(const CardUploadResult & /*result*/) {}
    // The stop was seen: nothing more is sent, the requests under way finish.
    virtual void OnStopping() {}
};

struct UploadOutcome {
    UploadCounts counts;
    std::uint32_t blank = 0;     // records not sent because all their mapped cells are empty
    std::uint32_t processed = 0; // records walked, blank ones included
    bool stopped = false;
    // Why the address book's cards could not be read first, or empty.
    QString unreadExistingCards;
    QString failure; // the workbook could not be read; nothing was sent
    // What was not written or was changed in the cards sent.
    RunSummary summary;
};

// Sends the records as cards over the session, which lives on the calling
// thread: runs an event loop there until the last request has ended. stop
// (may be null; a signal handler may set it) is looked at every 100 ms.
UploadOutcome RunUpload(DavSession &session, const UploadParams &params, UploadSink &sink,
                        const std::atomic<bool> *stop = nullptr);
