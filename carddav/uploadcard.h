#pragma once

#include "vcard/vcardversion.h"

#include <QByteArray>
#include <QString>

class ContactRecord;

// The vCard version an upload sends: address books take 3.0 everywhere and
// 4.0 only where the server says so; 2.1 is not a CardDAV format.
[[nodiscard]] VCardVersion UploadVersion(VCardVersion chosen, bool serverTakesV4);

// The card sent for a contact: the entry the vCard writer composes for the
// version with the UID, as a file of the conversion holds it, but in UTF-8
// throughout (a server stores text, not a locale's bytes).
[[nodiscard]] QByteArray ComposeUploadCard(const ContactRecord &contact, VCardVersion version, const QString &uid);
