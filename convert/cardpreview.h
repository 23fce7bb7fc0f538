#pragma once

#include <QString>

#include "vcard/vcardversion.h"

class DateColumns;
struct ConversionJob;

// The first contact of the job as a conversion in that version writes it,
// "BEGIN:VCARD" through "END:VCARD": read and composed by the run's own code
// from job.workbook, its dates in the orders the whole run reads them in.
// Blank rows are passed over unless they are saved; empty without a
// workbook or when the run writes no card. dates: RunDateColumns of the job,
// kept while the sheet, the pairs and the date reading stay the same.
[[nodiscard]] QString FirstCardPreview(const ConversionJob &job, const DateColumns &dates, VCardVersion version,
                                       bool saveBlank);
