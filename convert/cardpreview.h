#pragma once

#include <QString>

#include "vcard/vcardversion.h"

struct ConversionJob;

// The first contact of the job as a conversion in that version writes it,
// "BEGIN:VCARD" through "END:VCARD": the real run over the first records
// into a folder of its own, which then goes. Blank rows are passed over;
// empty when none of the first rows is a contact or the run cannot write.
[[nodiscard]] QString FirstCardPreview(const ConversionJob &job, VCardVersion version);
