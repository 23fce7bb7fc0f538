#pragma once

#include <QByteArray>

#include "vcard/vcardversion.h"

class AnsiEncoder;
struct ContactRecord;

// One complete entry, "BEGIN:VCARD" through "END:VCARD", as file bytes.
[[nodiscard]] QByteArray ComposeVCard(const ContactRecord &contact, VCardVersion version, const AnsiEncoder &ansi);
