#pragma once

#include "contact/contactphoto.h"
#include "contact/phonefields.h"
#include "convert/conversionrun.h"
#include "vcard/vcardversion.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

class AnsiEncoder;
class ContactRecord;
class DateColumns;
class Workbook;

// What reading a record's row leaves beside the contact.
struct RunRecordRead {
    bool blank = false;     // every mapped cell was empty
    QStringList dateOrders; // dates read in the fallback order, for the log
    QStringList groups;     // the contact's groups, when the job writes group cards
};

// Makes record (from 1) of the job's sheet into the contact a run writes:
// its cells assigned, its dates settled, the run's groups joined, its
// categories kept or left to the group cards as the job writes groups. The
// caller resets the contact first.
[[nodiscard]] RunRecordRead ReadRunRecord(const Workbook &workbook, const ConversionJob &job, const DateColumns &dates,
                                          std::uint32_t record, ContactRecord &contact);

// A contact's card as a run writes it, with what its log line tells.
struct RunCard {
    QByteArray entry;
    QString uid;
    QStringList notes; // dates not written as dates in this version
    PhoneFieldsReport phones;
};

// The card of a contact read by ReadRunRecord, in `version`: its photo (as
// ReadContactPhoto read the Photo cell for the job) put in, its numbers
// read as the job says, the UID an upload gives it. The contact keeps its
// cells, for a composition in another version.
[[nodiscard]] RunCard ComposeRunCard(const ContactRecord &contact, const ContactPhoto &photo, const ConversionJob &job,
                                     VCardVersion version, const AnsiEncoder &ansi);

// The date columns of a run of the job, each order decided from all its
// values, as the run decides them: the costly part of a first card, which
// depends only on the sheet, the pairs and the date reading.
[[nodiscard]] DateColumns RunDateColumns(const ConversionJob &job, const Workbook &workbook);

// The first card a run of the job writes in `version`, as it writes it:
// the first record that is not blank, or the first one when blank ones are
// saved; empty when the run writes none. dates: RunDateColumns of the job.
[[nodiscard]] QByteArray FirstRunCard(const ConversionJob &job, const Workbook &workbook, const DateColumns &dates,
                                      VCardVersion version, bool saveBlank, const AnsiEncoder &ansi);
