#include "convert/conversionmessages.h"

#include <QStringList>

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
    if (processed >= recordCount)
        return QStringLiteral("The conversion was stopped after its last contact, %1.").arg(processed);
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
    return QStringLiteral("The log \"%1\" could not be written to the end: %2").arg(path, reason);
}

QString PhoneNumbers(int changed, int notRead)
{
    QStringList parts;
    if (changed > 0)
        parts.append(changed == 1 ? QStringLiteral("1 phone number cell was changed to dial")
                                  : QStringLiteral("%1 phone number cells were changed to dial").arg(changed));
    if (notRead > 0)
        parts.append(notRead == 1
                         ? QStringLiteral("1 phone number could not be read and is written as typed")
                         : QStringLiteral("%1 phone numbers could not be read and are written as typed").arg(notRead));
    if (parts.isEmpty())
        return {};
    return parts.join(QStringLiteral("; ")) + QStringLiteral("; the log names each.");
}

QString CannotRead(const QString &reason)
{
    return kCannotRead + u'\n' + reason;
}

} // namespace ConversionMessages
