#include "carddav/workbookcards.h"

#include "carddav/uploadcard.h"
#include "contact/contactidentity.h"
#include "contact/rowassignment.h"
#include "sheet/workbook.h"
#include "vcard/vcardlines.h"

WorkbookCards::WorkbookCards(std::shared_ptr<const Workbook> workbook, std::uint32_t firstRecordRow,
                             std::uint32_t recordCount, FieldMappingList mappings, VCardVersion version)
    : m_workbook(std::move(workbook)), m_firstRecordRow(firstRecordRow), m_recordCount(recordCount),
      m_mappings(std::move(mappings)), m_version(version)
{
}

std::optional<OutgoingCard> WorkbookCards::Next()
{
    while (m_nextRecord <= m_recordCount) {
        const std::uint32_t record = m_nextRecord++;
        m_contact.reset();
        const std::uint32_t emptyCells = AssignRow(*m_workbook, m_firstRecordRow + record - 1, m_mappings, m_contact);
        if (emptyCells == std::uint32_t(m_mappings.size())) {
            ++m_blank;
            continue;
        }
        for (const QString &note : DatesNotWritten(m_contact, m_version)) {
            m_summary.add(SummaryKinds::kDatesNotRead);
            m_summary.detail(QStringLiteral("contact %1: %2").arg(record).arg(note));
        }
        const QString uid = ContactUid(m_contact);
        return OutgoingCard{record, uid, ComposeUploadCard(m_contact, m_version, uid)};
    }
    return std::nullopt;
}
