/*
 * Splits a card at line feeds, replaces its first UID line or inserts one, and joins the pieces
 * again.
 */
#include "vcard/carduid.h"

#include <QByteArrayList>

QByteArray WithCardUid(const QByteArray &card, const QString &uid)
{
    QByteArrayList lines = card.split('\n');
    // Splitting at the line feed leaves each carriage return on its line, so the new line brings
    // its own.
    const QByteArray uidLine = "UID:" + uid.toUtf8() + '\r';
    for (QByteArray &line : lines) {
        if (line.toUpper().startsWith("UID:") || line.toUpper().startsWith("UID;")) {
            line = uidLine;
            return lines.join('\n');
        }
    }
    // A card with neither a UID nor a VERSION line comes back unchanged.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].toUpper().startsWith("VERSION:")) {
            lines.insert(i + 1, uidLine);
            break;
        }
    }
    return lines.join('\n');
}
