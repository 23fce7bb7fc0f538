#pragma once

#include "carddav/cardupload.h"
#include "contact/contactrecord.h"
#include "contact/fieldmapping.h"
#include "contact/phonecell.h"
#include "convert/datecolumns.h"
#include "convert/runsummary.h"
#include "convert/unpairedcolumns.h"
#include "vcard/groupcards.h"
#include "vcard/vcardversion.h"

#include <cstdint>
#include <memory>
#include <optional>

class Workbook;

// How the cards read the sheet's dates, and the column names the summary
// names a date column by.
struct DateReadingAs {
    DateReadingOptions options;
    QStringList columnNames;
};

// The records of a scanned sheet as cards to upload, one at a time, in
// record order: each row assigned as a conversion assigns it, its UID
// derived, the card composed. Rows whose mapped cells are all empty are
// counted as blank and not sent: an empty card would only clutter an
// address book. Every contact also joins the run's groups; when group cards
// are asked for, one card per group follows the last contact.
class WorkbookCards {
public:
    WorkbookCards(std::shared_ptr<const Workbook> workbook, std::uint32_t firstRecordRow, std::uint32_t recordCount,
                  FieldMappingList mappings, VCardVersion version, PhoneOptions phones = {}, QStringList runGroups = {},
                  GroupsAs groupsAs = GroupsAs::Both, const DateReadingAs &dates = {});

    [[nodiscard]] std::optional<OutgoingCard> Next();

    [[nodiscard]] std::uint32_t RecordCount() const { return m_recordCount; }
    // Records walked so far, blank ones included.
    [[nodiscard]] std::uint32_t Processed() const { return m_nextRecord - 1; }
    [[nodiscard]] std::uint32_t Blank() const { return m_blank; }
    // What the cards so far left out or changed.
    [[nodiscard]] const RunSummary &Summary() const { return m_summary; }
    // The sheet's column names: the summary names each column with data
    // that no pair uses, once the last record is walked.
    void nameUnpairedColumns(const QStringList &columns) { m_unpaired.emplace(m_mappings, columns); }
    // Where a Photo cell's relative path starts; whether an address in it is
    // sent as a reference.
    void readPhotos(QString folder, bool urls)
    {
        m_photoFolder = std::move(folder);
        m_photoUrls = urls;
    }

private:
    std::shared_ptr<const Workbook> m_workbook;
    std::uint32_t m_firstRecordRow;
    std::uint32_t m_recordCount;
    FieldMappingList m_mappings;
    VCardVersion m_version;
    PhoneOptions m_phones;
    std::uint32_t m_nextRecord = 1;
    std::uint32_t m_blank = 0;
    ContactRecord m_contact;
    RunSummary m_summary;
    std::optional<UnpairedColumns> m_unpaired;
    QString m_photoFolder;
    bool m_photoUrls = false;
    QStringList m_runGroups;
    GroupsAs m_groupsAs;
    GroupBook m_groups;
    qsizetype m_nextGroup = 0;
    DateColumns m_dates;
};
