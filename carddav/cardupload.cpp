/*
 * Tallies the results of an upload and words them for the log. Both functions treat a result with
 * a non-empty group name as a group card.
 */
#include "carddav/cardupload.h"

void UploadCounts::Count(const CardUploadResult &result)
{
    // A failed group card falls through to the switch and adds to notUploaded; the others return
    // here, so Done() leaves them out.
    if (!result.group.isEmpty() && result.outcome != CardUploadResult::Outcome::NotUploaded) {
        ++groups;
        return;
    }
    switch (result.outcome) {
    case CardUploadResult::Outcome::Uploaded:
        ++uploaded;
        break;
    case CardUploadResult::Outcome::Updated:
        // A replaced card raises both counters, so updated is a part of uploaded and must not be
        // added to it.
        ++uploaded;
        ++updated;
        break;
    case CardUploadResult::Outcome::AlreadyThere:
        ++alreadyThere;
        break;
    case CardUploadResult::Outcome::NotUploaded:
        ++notUploaded;
        break;
    }
}

QString UploadLogLine(const CardUploadResult &result)
{
    const QString contact = result.group.isEmpty() ? QStringLiteral("contact ") + QString::number(result.record)
                                                   : QStringLiteral("group card \"%1\"").arg(result.group);
    switch (result.outcome) {
    case CardUploadResult::Outcome::Uploaded:
        return contact + QStringLiteral(" uploaded");
    case CardUploadResult::Outcome::Updated:
        return contact + QStringLiteral(" updated in the address book");
    case CardUploadResult::Outcome::AlreadyThere:
        return contact + QStringLiteral(" already in the address book");
    case CardUploadResult::Outcome::NotUploaded:
        // Leaves the switch for the return below, which appends the reason.
        break;
    }
    return contact + QStringLiteral(" could not be uploaded: ") + result.reason;
}
