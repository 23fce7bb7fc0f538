#include "mapping/headerkey.h"

QString HeaderKey(const QString &header)
{
    QString key;
    key.reserve(header.size());
    for (const QChar c : header.toCaseFolded()) {
        if (c.isLetterOrNumber())
            key.append(c);
    }
    return key;
}
