#pragma once

#include <QString>

class ContactRecord;

// The UID a card carries, in the files and on a server, and the name of its
// resource there. A name-based UUID (version 5) over what identifies the
// person, compared without regard to case or spacing:
//   1. the name fields and the first e-mail address (the first non-empty
//      e-mail field, its first line), when there is a name or an e-mail;
//   2. else the company and the first telephone number (compared as a
//      number: punctuation aside, without a country code as a number of
//      the phone region);
//   3. else every field the contact has.
// So a contact whose numbers, addresses, notes or further e-mail addresses
// are edited keeps its UID, and uploading the sheet again updates its card
// instead of adding another; a changed name or first e-mail address makes
// another person.
[[nodiscard]] QString ContactUid(const ContactRecord &contact, const QString &phoneRegion = {});

// The UID of the repeat-th other contact (from 1) of one run whose identity
// gives uid: two people of one name without an e-mail address keep a card
// each, the same in every run of the sheet.
[[nodiscard]] QString RepeatedContactUid(const QString &uid, int repeat);
