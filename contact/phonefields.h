#pragma once

#include "contact/phonecell.h"

#include <QStringList>

class ContactRecord;

// What reading a contact's telephone fields changed, for the log and the
// run's summary.
struct PhoneFieldsReport {
    QStringList lines; // "Mobile Number "…" written as …", one per cell changed or number not read
    int changed = 0;   // numbers of the cells written otherwise than typed
    int unreadable = 0;
};

// Reads every telephone field of the contact (telex is no telephone
// number) and leaves its numbers in it one per line, the form the writer
// gives a line of its own each.
PhoneFieldsReport ReadPhoneFields(ContactRecord &contact, const PhoneOptions &options);
