#pragma once

#include <QByteArray>
#include <QString>

#include "vcard/vcardversion.h"

class AnsiEncoder;
class ContactRecord;

// One complete entry, "BEGIN:VCARD" through "END:VCARD", as file bytes; with
// a UID line only when uid is given.
[[nodiscard]] QByteArray ComposeVCard(const ContactRecord &contact, VCardVersion version, const AnsiEncoder &ansi,
                                      const QString &uid = {});
