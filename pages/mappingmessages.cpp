/*
 * Builds the mapping page's messages from counts and fit results, without touching any widget or
 * state. Each function picks its wording by case, so that one column, no match and a full load
 * read naturally.
 */
#include "pages/mappingmessages.h"

#include <QStringList>

#include "mapping/mappingfit.h"

namespace {
// Long enough for any real sheet; a file of thousands of pairs that do not
// fit must not make a box taller than the screen.
constexpr int kMaxListedPairs = 12;

QString Columns(int count)
{
    return count == 1 ? QStringLiteral("1 column") : QStringLiteral("%1 columns").arg(count);
}
} // namespace

QString MatchByNameMessage(int matched, int stillFree)
{
    // Tested first, so no match gives this advice even when no column is free.
    if (matched == 0)
        return QStringLiteral("No column name matches a free contact field. Pair the columns yourself with Add.");
    if (stillFree == 0)
        return QStringLiteral("Matched %1 by name.").arg(Columns(matched));
    if (stillFree == 1)
        return QStringLiteral("Matched %1 by name. The other column is for you to pair with Add.")
            .arg(Columns(matched));
    // With 5 matched and 2 free: "Matched 5 columns by name. The other 2 columns are for you to
    // pair with Add."
    return QStringLiteral("Matched %1 by name. The other %2 are for you to pair with Add.")
        .arg(Columns(matched), Columns(stillFree));
}

QString PreambleMessage(std::uint32_t suggestedHeaderRow)
{
    return QStringLiteral("The column names of this sheet seem to be on row %1: the rows above it look like a note "
                          "or a title, not column names. Match by Name paired nothing.\n\n"
                          "Go Back and press \"Use Row %1 as Header\" under the preview.")
        .arg(suggestedHeaderRow);
}

QString LoadMappingMessage(const MappingFit &fit, int saved)
{
    const int loaded = int(fit.pairs.size());
    // An empty mapping must not claim success: 0 of 0 takes the second wording.
    QString text = loaded == saved && saved > 0
                       ? QStringLiteral("Loaded all %1 pairs of the mapping.").arg(saved)
                       : QStringLiteral("Loaded %1 of the %2 pairs of the mapping.").arg(loaded).arg(saved);
    if (fit.notFitted.isEmpty())
        return text;
    text += QStringLiteral("\n\nThese did not fit this sheet:\n");
    text += fit.notFitted.mid(0, kMaxListedPairs).join(u'\n');
    // With 15 pairs that did not fit, 12 are listed and the last line says "... and 3 more."
    if (fit.notFitted.size() > kMaxListedPairs)
        text += QStringLiteral("\n... and %1 more.").arg(fit.notFitted.size() - kMaxListedPairs);
    return text;
}
