/*
 * Keeps a UID for its first card and for exact copies of that card; a later card that differs gets
 * one made from the UID and a repeat count.
 */
#include "convert/runuids.h"

#include "contact/contactidentity.h"
#include "vcard/carduid.h"

QString RunUids::settle(const QString &uid, QByteArray &entry)
{
    const quint64 key = qHash(uid, 0);
    const quint64 card = qHash(entry, 0);
    const auto first = m_firstCard.constFind(key);
    if (first == m_firstCard.cend()) {
        m_firstCard.insert(key, card);
        return uid;
    }
    if (*first == card)
        return uid;
    const QString own = RepeatedContactUid(uid, ++m_repeats[key]);
    entry = WithCardUid(entry, own);
    return own;
}
