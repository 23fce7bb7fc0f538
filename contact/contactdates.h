#pragma once

#include "contact/datetext.h"
#include "contact/fieldtable.h"

#include <QString>

class ContactRecord;

// The fields of one of a contact's dates: the whole date and the parts that
// make it when a sheet splits it into columns.
struct DateFields {
    Field whole;
    Field year;
    Field month;
    Field day;
    const char *what; // "birthday", as the log names it
};

inline constexpr DateFields kBirthdayFields{Field::Birthday, Field::BirthYear, Field::BirthMonth, Field::BirthDay,
                                            "birthday"};
inline constexpr DateFields kAnniversaryFields{Field::Anniversary, Field::AnniversaryYear, Field::AnniversaryMonth,
                                               Field::AnniversaryDay, "anniversary"};
inline constexpr DateFields kContactDates[] = {kBirthdayFields, kAnniversaryFields};

// Whether the record holds anything for the date, whole or in parts.
[[nodiscard]] bool HasDate(const ContactRecord &contact, const DateFields &fields);

// The date from its parts (year, month as a number or a name, day); a
// missing year gives a date without one; a missing month or day, or a
// part that is not a number, no date.
[[nodiscard]] DateReading DateFromParts(const ContactRecord &contact, const DateFields &fields, int currentYear);

// The contact's date: the whole field read in `order`, else its parts.
[[nodiscard]] DateReading ContactDate(const ContactRecord &contact, const DateFields &fields, DateOrder order,
                                      int currentYear);

// What the log says of a date that was there and could not be read.
[[nodiscard]] QString DateNotReadNote(const ContactRecord &contact, const DateFields &fields);
