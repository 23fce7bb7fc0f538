#include "sheet/numberformat.h"

namespace {
bool IsBuiltInDateTime(int id)
{
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are the East Asian
    // built-in date formats that such workbooks store without a code.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}
} // namespace

bool IsDateTimeFormat(int numFmtId, QStringView formatCode)
{
    if (formatCode.isEmpty())
        return IsBuiltInDateTime(numFmtId);

    const qsizetype n = formatCode.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = formatCode[i];
        switch (c.unicode()) {
        case u'"': { // literal text
            ++i;
            while (i < n && formatCode[i] != u'"')
                ++i;
            break;
        }
        case u'\\': // escaped character
        case u'_':  // padding as wide as the next character
        case u'*':  // fill with the next character
            ++i;
            break;
        case u'[': {
            // Colours, conditions, locale tags and bare elapsed counts such
            // as [h] or [ss]: none of them alone makes a date.
            const qsizetype close = formatCode.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            i = close;
            break;
        }
        case u';':
            // Only the first section decides, as the spreadsheet does for a
            // positive value.
            return false;
        default: {
            const QChar lower = c.toLower();
            if (lower == u'd' || lower == u'm' || lower == u'y' || lower == u'h' || lower == u's')
                return true;
            break;
        }
        }
    }
    return false;
}
