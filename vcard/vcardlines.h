#pragma once

#include <QList>

#include "vcard/vcardline.h"
#include "vcard/vcardversion.h"

struct ContactRecord;

// The property lines of one entry, in the order they are written.
[[nodiscard]] QList<VCardLine> ComposeLines(const ContactRecord &contact, VCardVersion version);
