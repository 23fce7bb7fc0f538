/*
 * Turns sheet rows into upload cards on demand, keeping its place between calls. Each call walks
 * on to the next row with data, fills one reused contact, and settles dates, phones, photo and
 * groups before the card is composed. Notes on what was changed or left out gather in one summary
 * as the rows pass. After the last record the same method hands out the group cards, one a call,
 * and then returns nothing.
 */
#include "carddav/workbookcards.h"

#include "carddav/uploadcard.h"
#include "contact/cellvalues.h"
#include "contact/contactidentity.h"
#include "contact/contactphoto.h"
#include "contact/phonefields.h"
#include "contact/rowassignment.h"
#include "convert/cellsoutside.h"
#include "sheet/workbook.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardlines.h"
#include <QDate>

// The date columns are built from the members because the parameters have been moved from by then.
// This relies on m_dates being declared after m_workbook and m_mappings.
WorkbookCards::WorkbookCards(std::shared_ptr<const Workbook> workbook, std::uint32_t firstRecordRow,
                             std::uint32_t recordCount, FieldMappingList mappings, VCardVersion version,
                             PhoneOptions phones, QStringList runGroups, GroupsAs groupsAs, const DateReadingAs &dates)
    : m_workbook(std::move(workbook)), m_firstRecordRow(firstRecordRow), m_recordCount(recordCount),
      m_mappings(std::move(mappings)), m_version(version), m_phones(std::move(phones)),
      m_runGroups(std::move(runGroups)), m_groupsAs(groupsAs),
      m_dates(*m_workbook, firstRecordRow, recordCount, m_mappings, dates.columnNames, dates.options,
              QDate::currentDate().year())
{
    m_dates.addNotes(m_summary);
    TellCellsOutside(m_workbook->Sheet(), m_summary);
}

std::optional<OutgoingCard> WorkbookCards::Next()
{
    while (m_nextRecord <= m_recordCount) {
        const std::uint32_t record = m_nextRecord++;
        m_contact.reset();
        // Record 1 lies on the first record row itself: with that row at 2, record 3 is read from
        // row 4.
        const std::uint32_t row = m_firstRecordRow + record - 1;
        // Counted before the blank test, so a row that is not sent still counts for the columns no
        // pair uses.
        if (m_unpaired)
            m_unpaired->countRow(*m_workbook, row);
        const std::uint32_t emptyCells = AssignRow(*m_workbook, row, m_mappings, m_contact);
        for (const QString &reading : m_dates.settle(*m_workbook, row, m_contact))
            m_summary.detail(QStringLiteral("contact %1: %2").arg(record).arg(reading));
        if (emptyCells == std::uint32_t(m_mappings.size())) {
            ++m_blank;
            continue;
        }
        // The card carries the numbers a conversion would write.
        const PhoneFieldsReport phones = ReadPhoneFields(m_contact, m_phones);
        m_summary.add(SummaryKinds::kPhonesChanged, phones.changed);
        m_summary.add(SummaryKinds::kPhonesNotRead, phones.unreadable);
        for (const QString &line : phones.lines)
            m_summary.detail(QStringLiteral("contact %1: %2").arg(record).arg(line));
        for (const QString &note : DatesNotWritten(m_contact, m_version)) {
            // The note's ending picks the kind it is counted under, so the two must keep the same
            // wording.
            m_summary.add(note.endsWith(kWrittenAsText) ? SummaryKinds::kDatesAsText : SummaryKinds::kDatesNotRead);
            m_summary.detail(QStringLiteral("contact %1: %2").arg(record).arg(note));
        }
        const ContactPhoto photo = ReadContactPhoto(m_contact.value(Field::Photo), m_photoFolder);
        m_contact.setPhoto(photo.jpeg, m_photoUrls ? photo.url : QString());
        if (const QString left = PhotoLeftOut(photo, m_photoUrls); !left.isEmpty()) {
            m_summary.add(SummaryKinds::kPhotosLeftOut);
            m_summary.detail(QStringLiteral("contact %1: %2").arg(record).arg(left));
        }
        JoinGroups(m_contact, m_runGroups);
        const QString uid = ContactUid(m_contact, m_phones.region);
        // The group book has to take the categories before they are cleared below, or the group
        // cards would lose this member.
        if (WritesGroupCards(m_groupsAs))
            m_groups.add(SplitCategories(m_contact.value(Field::Categories)), uid);
        if (!WritesCategories(m_groupsAs))
            m_contact.setValue(Field::Categories, {});
        return OutgoingCard{record, uid, ComposeUploadCard(m_contact, m_version, uid), {}, {}};
    }
    if (m_unpaired) {
        m_unpaired->tell(m_summary);
        // Dropped once told, because each later call for a group card passes here again.
        m_unpaired.reset();
    }
    if (m_nextGroup < m_groups.groups().size()) {
        const GroupBook::Group &group = m_groups.groups()[m_nextGroup++];
        static const AnsiEncoder kUtf8 = AnsiEncoder::Utf8();
        // The index has moved on already, so group cards are numbered after the records: with 10
        // records the first group is 11.
        return OutgoingCard{m_recordCount + std::uint32_t(m_nextGroup),
                            GroupUid(group.name),
                            ComposeGroupCard(group, m_version, kUtf8),
                            group.name,
                            {}};
    }
    return std::nullopt;
}
