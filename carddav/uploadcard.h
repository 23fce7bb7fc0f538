#pragma once

#include "vcard/vcardversion.h"

#include <QByteArray>
#include <QString>

class ContactRecord;

// The vCard version an upload sends: address books take 3.0 everywhere and
// 4.0 only where the server says so; 2.1 is not a CardDAV format.
[[nodiscard]] VCardVersion UploadVersion(VCardVersion chosen, bool serverTakesV4);

// The card sent for a contact: the entry the vCard writer composes for the
// version, in UTF-8 throughout (a server stores text, not a locale's bytes),
// with a "UID:" line before "END:VCARD" unless the entry has one already.
[[nodiscard]] QByteArray ComposeUploadCard(const ContactRecord &contact, VCardVersion version, const QString &uid);

// Adds the UID line to a composed entry; the entry is returned unchanged when
// it carries a UID already or has no "END:VCARD" line.
[[nodiscard]] QByteArray WithUid(QByteArray entry, const QString &uid);
