/*
 * Turns one sheet row into a contact and the contact into vCard bytes. ReadRunRecord fills the
 * contact, with date orders already settled by RunDateColumns, and ComposeRunCard builds the card
 * from a copy. FirstRunCard chains the two until a record yields a card, so it follows the same
 * steps as the functions it calls.
 */
#include "convert/runcard.h"

#include "contact/cellvalues.h"
#include "contact/contactidentity.h"
#include "contact/contactrecord.h"
#include "contact/rowassignment.h"
#include "convert/clock.h"
#include "convert/datecolumns.h"
#include "sheet/workbook.h"
#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"
#include "vcard/vcardlines.h"

RunRecordRead ReadRunRecord(const Workbook &workbook, const ConversionJob &job, const DateColumns &dates,
                            std::uint32_t record, ContactRecord &contact)
{
    RunRecordRead read;
    // Records count from 1: with firstRecordRow 2, record 1 is row 2 and record 3 is row 4.
    const std::uint32_t row = job.firstRecordRow + record - 1;
    // Decided before JoinGroups, so the run's own groups cannot make an empty row look filled.
    read.blank = AssignRow(workbook, row, job.mappings, contact) == std::uint32_t(job.mappings.size());
    read.dateOrders = dates.settle(workbook, row, contact);
    JoinGroups(contact, job.groups);
    // The groups must be split off before the categories are cleared below, or the group cards
    // would get none.
    if (WritesGroupCards(job.groupsAs))
        read.groups = SplitCategories(contact.value(Field::Categories));
    if (!WritesCategories(job.groupsAs))
        contact.setValue(Field::Categories, {});
    return read;
}

// The numbers are read in a copy: the contact keeps its cells.
RunCard ComposeRunCard(const ContactRecord &contact, const ContactPhoto &photo, const ConversionJob &job,
                       VCardVersion version, const AnsiEncoder &ansi)
{
    RunCard card;
    ContactRecord dialable = contact;
    dialable.setPhoto(photo.jpeg, job.photoUrls ? photo.url : QString());
    // This takes the copy before ContactUid and ComposeVCard do; both work on the copy, so keep
    // this order.
    card.phones = ReadPhoneFields(dialable, job.phones);
    // The UID an upload of the contact gives its card, so a book that
    // syncs the files recognises the cards it already holds.
    card.uid = ContactUid(dialable, job.phones.region);
    card.entry = ComposeVCard(dialable, version, ansi, card.uid);
    card.notes = DatesNotWritten(dialable, version);
    return card;
}

DateColumns RunDateColumns(const ConversionJob &job, const Workbook &workbook)
{
    const Clock &clock = job.clock ? *job.clock : SystemClock();
    return DateColumns(workbook, job.firstRecordRow, job.recordCount, job.mappings, job.columnNames, job.dateReading,
                       clock.Now().date().year());
}

QByteArray FirstRunCard(const ConversionJob &job, const Workbook &workbook, const DateColumns &dates,
                        VCardVersion version, bool saveBlank, const AnsiEncoder &ansi)
{
    ContactRecord contact;
    for (std::uint32_t record = 1; record <= job.recordCount; ++record) {
        // One contact serves all the records, so values from a skipped row must not carry over.
        contact.reset();
        if (ReadRunRecord(workbook, job, dates, record, contact).blank && !saveBlank)
            continue;
        const ContactPhoto photo = ReadContactPhoto(contact.value(Field::Photo), job.photoFolder);
        return ComposeRunCard(contact, photo, job, version, ansi).entry;
    }
    return {};
}
