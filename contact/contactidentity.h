#pragma once

#include <QString>

class ContactRecord;

// The UID an uploaded card carries, and the name of its resource on the
// server. A name-based UUID (version 5) over what identifies the person: the
// name fields, the e-mail addresses and the telephone numbers, compared
// without regard to case, spacing or the punctuation of a number, so the
// same sheet converted again finds the same cards. A contact with none of
// those falls back to every field it has. Editing any of the identifying
// fields makes a new identity: the card already on the server stays as it
// was and the edited contact becomes a card of its own. Numbers without a
// country code are compared as numbers of the phone region.
[[nodiscard]] QString ContactUid(const ContactRecord &contact, const QString &phoneRegion = {});
