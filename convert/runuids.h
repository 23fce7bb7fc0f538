#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Two people of one name and no e-mail address share an identity. A
// card of the run whose UID an earlier, different card already has takes
// a UID of its own, the same one an upload gives it, so a book that syncs
// the files does not merge the two; a row repeated as it was keeps the
// UID of its first card.
class RunUids {
public:
    // The UID `entry` keeps (rewritten into `entry` when it changes).
    [[nodiscard]] QString settle(const QString &uid, QByteArray &entry);

private:
    // Kept as hashes: a million contacts cost megabytes, not their cards.
    QHash<quint64, quint64> m_firstCard; // UID -> the bytes of its first card
    QHash<quint64, int> m_repeats;       // UID -> the other cards that had it
};
