/*
 * Settles an upload's vCard version, where 4.0 needs both the choice and the server's word, and
 * composes each card in UTF-8.
 */
#include "carddav/uploadcard.h"

#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

VCardVersion UploadVersion(VCardVersion chosen, bool serverTakesV4)
{
    return chosen == VCardVersion::V40 && serverTakesV4 ? VCardVersion::V40 : VCardVersion::V30;
}

QByteArray ComposeUploadCard(const ContactRecord &contact, VCardVersion version, const QString &uid)
{
    static const AnsiEncoder utf8 = AnsiEncoder::Utf8();
    return ComposeVCard(contact, version, utf8, uid);
}
