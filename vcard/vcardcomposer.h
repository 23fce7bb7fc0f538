#pragma once

#include <QByteArray>
#include <QString>

#include "vcard/vcardversion.h"

class AnsiEncoder;
struct ContactRecord;

// One complete entry, "BEGIN:VCARD" through "END:VCARD", as file bytes; with
// a UID line only when strUid is given.
[[nodiscard]] QByteArray ComposeVCard(const ContactRecord &contact, VCardVersion version, const AnsiEncoder &ansi,
                                      const QString &strUid = {});
