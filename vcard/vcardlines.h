#pragma once

#include <QList>
#include <QStringList>

#include "vcard/vcardline.h"
#include "vcard/vcardversion.h"

class ContactRecord;

// The property lines of one entry, in the order they are written; a UID line
// when uid is given.
[[nodiscard]] QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version,
                                            const QString &uid = {});

// For the log: each date the entry leaves out because it is not a date, as
// "birthday "…" is not a date and was not written". 4.0 writes such a value
// as text, so it has none.
[[nodiscard]] QStringList DatesNotWritten(const ContactRecord &contact, VCardVersion version);
