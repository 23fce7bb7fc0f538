/*
 * Puts together the sentences shown at the end of a run from counts, names and reasons. Each
 * function depends on its arguments and the header's fixed texts alone, so the same sentence can
 * go to the log and to the user.
 */
#include "convert/conversionmessages.h"

namespace ConversionMessages {

QString Completed(std::uint32_t notSaved)
{
    if (notSaved == 0)
        return kCompleted;
    const QString count = notSaved == 1 ? QStringLiteral("1 contact could not be saved")
                                        : QStringLiteral("%1 contacts could not be saved").arg(notSaved);
    return kCompleted + u'\n' + count + QStringLiteral("; the log names them.");
}

QString Stopped(std::uint32_t processed, std::uint32_t recordCount)
{
    if (processed == 0)
        return QStringLiteral("The conversion was stopped before its first contact.");
    // Keeps the range below from running backwards: after 10 of 10 it would read "contacts 11 to
    // 10".
    if (processed >= recordCount)
        return QStringLiteral("The conversion was stopped after its last contact, %1.").arg(processed);
    // One arg call fills both places of %2: 3 of 10 gives "contacts 4 to 10".
    return QStringLiteral("The conversion was stopped after contact %1 of %2; contacts %3 to %2 were not converted.")
        .arg(processed)
        .arg(recordCount)
        .arg(processed + 1);
}

QString SingleFileElsewhere(const QString &fileName)
{
    return QStringLiteral("All Contacts.vcf was written by another program during the conversion and is left as it "
                          "is; the contacts of this conversion are in \"%1\".")
        .arg(fileName);
}

QString LogFailed(const QString &path, const QString &reason)
{
    // A percent sign followed by a digit in the path survives, since both values are replaced in
    // one pass.
    return QStringLiteral("The log \"%1\" could not be written to the end: %2").arg(path, reason);
}

QString CannotRead(const QString &reason)
{
    return kCannotRead + u'\n' + reason;
}

} // namespace ConversionMessages
