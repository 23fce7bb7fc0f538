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

QString CannotRead(const QString &reason)
{
    return kCannotRead + u'\n' + reason;
}

} // namespace ConversionMessages
