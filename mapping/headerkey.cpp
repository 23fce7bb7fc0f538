/*
 * Normalizes and folds a header, then drops what is no letter or number, so punctuation alone
 * gives an empty key.
 */
#include "mapping/headerkey.h"

QString HeaderKey(const QString &header)
{
    const QString folded = header.normalized(QString::NormalizationForm_KC).toCaseFolded();
    QString key;
    key.reserve(folded.size());
    for (const QChar c : folded) {
        if (c.isLetterOrNumber())
            key.append(c);
    }
    return key;
}
