/*
 * Turns the counters and message of a conversion into the progress figures and the closing text.
 * Both results take the number of blank rows from the same helper, so they agree on what was
 * skipped.
 */
#include "pages/runending.h"

#include <QDir>

#include "convert/conversionsink.h"

namespace {
QString Counted(std::uint32_t count, const QString &one, const QString &many)
{
    return count == 1 ? QStringLiteral("1 ") + one : QStringLiteral("%1 ").arg(count) + many;
}

// Rows walked but not written and not failed: blank rows left out.
std::uint32_t BlankRowsSkipped(const ConversionCounts &counts)
{
    // With 10 rows processed, 6 saved and 1 not saved, 3 were blank. The test below keeps the
    // unsigned subtraction from wrapping.
    const std::uint32_t written = counts.saved + counts.notSaved;
    return counts.processed > written ? counts.processed - written : 0;
}
} // namespace

ContactProgress ContactProgressOf(const ConversionCounts &counts)
{
    const std::uint32_t skipped = BlankRowsSkipped(counts);
    // The total shrinks as blank rows turn up: 100 records with 3 skipped so far give a total of
    // 97.
    return {counts.saved + counts.notSaved, counts.recordCount > skipped ? counts.recordCount - skipped : 0};
}

QString RunEndingText(const ConversionOutcome &outcome, const QString &folder)
{
    // Splits at the first line break only: "A\nB\nC" gives "A" and "B\nC". Without a break the
    // whole message is the first part, and no empty line is added for the rest.
    const qsizetype firstEnd = outcome.message.indexOf(u'\n');
    const QString first = firstEnd < 0 ? outcome.message : outcome.message.left(firstEnd);
    const QString rest = firstEnd < 0 ? QString() : outcome.message.mid(firstEnd + 1);
    QString text =
        first + u'\n' +
        Counted(outcome.counts.saved, QStringLiteral("contact written"), QStringLiteral("contacts written")) +
        QStringLiteral(", ") +
        Counted(BlankRowsSkipped(outcome.counts), QStringLiteral("blank row skipped"),
                QStringLiteral("blank rows skipped")) +
        u'.';
    if (!rest.isEmpty())
        text += u'\n' + rest;
    return text + QStringLiteral("\nThe vCard files are in ") + QDir::toNativeSeparators(folder);
}
