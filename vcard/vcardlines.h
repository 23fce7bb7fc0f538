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

// For the log: each date the entry could not read, as "birthday "…" is not
// a date and was not written" ("was written as text" where 4.0 keeps it so).
inline constexpr QLatin1StringView kWrittenAsText{"was written as text"};
[[nodiscard]] QStringList DatesNotWritten(const ContactRecord &contact, VCardVersion version);
