/*
 * Builds a contact's card by encoding the lines from ComposeLines, in their order, into one byte
 * array.
 */
#include "vcard/vcardcomposer.h"

#include "vcard/vcardencoding.h"
#include "vcard/vcardlines.h"

QByteArray ComposeVCard(const ContactRecord &contact, VCardVersion version, const AnsiEncoder &ansi, const QString &uid)
{
    QByteArray entry;
    // Only a starting capacity; longer cards still grow.
    entry.reserve(2048);
    for (const VCardLine &line : ComposeLines(contact, version, uid))
        AppendLine(entry, line, version, ansi);
    return entry;
}
