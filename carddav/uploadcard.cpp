#include "carddav/uploadcard.h"

#include "vcard/ansiencoder.h"
#include "vcard/vcardcomposer.h"

VCardVersion UploadVersion(VCardVersion chosen, bool serverTakesV4)
{
    return chosen == VCardVersion::V40 && serverTakesV4 ? VCardVersion::V40 : VCardVersion::V30;
}

QByteArray WithUid(QByteArray entry, const QString &uid)
{
    if (entry.startsWith("UID:") || entry.contains("\r\nUID:") || entry.contains("\r\nUID;"))
        return entry;
    static const QByteArray kEnd = QByteArrayLiteral("END:VCARD\r\n");
    const qsizetype end = entry.lastIndexOf(kEnd);
    if (end < 0 || (end > 0 && entry.at(end - 1) != '\n'))
        return entry;
    entry.insert(end, QByteArrayLiteral("UID:") + uid.toUtf8() + QByteArrayLiteral("\r\n"));
    return entry;
}

QByteArray ComposeUploadCard(const ContactRecord &contact, VCardVersion version, const QString &uid)
{
    static const AnsiEncoder utf8 = AnsiEncoder::Utf8();
    return WithUid(ComposeVCard(contact, version, utf8), uid);
}
