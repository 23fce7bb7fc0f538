#pragma once

#include <QString>

#include "vcard/vcardversion.h"

struct ConversionJob;

// The first contact of the job as a conversion in that version writes it,
// "BEGIN:VCARD" through "END:VCARD": read and composed by the run's own code
// from job.workbook, its dates in the orders the whole run reads them in.
// Blank rows are passed over unless they are saved; empty without a
// workbook or when the run writes no card.
[[nodiscard]] QString FirstCardPreview(const ConversionJob &job, VCardVersion version, bool saveBlank);
