/*
 * Turns the text of typed cell attributes into numbers, booleans and day counts. Each public
 * function trims XML space first and returns nothing unless the whole text fits its form, so a
 * partly valid value is never cut short. Durations are summed in seconds, with LeadingNumber
 * taking each amount off the front of the text.
 */
#include "sheet/ods/odsvalues.h"

#include "sheet/xmlparser.h"

#include <charconv>
#include <cmath>

namespace {

// A non-negative decimal number at the start of text ("12", "10.123456");
// the rest is left in text.
std::optional<double> LeadingNumber(std::string_view &text)
{
    std::size_t length = 0;
    while (length < text.size() && ((text[length] >= '0' && text[length] <= '9') || text[length] == '.'))
        ++length;
    if (length == 0)
        return std::nullopt;
    double value = 0;
    // The scan above lets several dots through, but parsing stops at the second one, so "1.2.3"
    // fails the end check.
    const auto result = std::from_chars(text.data(), text.data() + length, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + length)
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

} // namespace

std::optional<double> OdsNumber(std::string_view text)
{
    text = TrimXmlSpace(text);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars also parses "inf" and "nan", which the finite test turns away.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> OdsBoolean(std::string_view text)
{
    text = TrimXmlSpace(text);
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

std::optional<double> OdsDurationDays(std::string_view text)
{
    text = TrimXmlSpace(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.front() != 'P')
        return std::nullopt;
    text.remove_prefix(1);

    // For "-P1DT2H" this reaches 86400 + 7200 = 93600, and the result is -93600 / 86400, about
    // -1.083 days.
    double seconds = 0;
    bool inTime = false;
    bool any = false;
    while (!text.empty()) {
        // From here on M means minutes, not months. A second T falls through to LeadingNumber and
        // is refused.
        if (text.front() == 'T' && !inTime) {
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        const std::optional<double> amount = LeadingNumber(text);
        // An amount needs a unit after it, so "PT10" is refused.
        if (!amount || text.empty())
            return std::nullopt;
        const char unit = text.front();
        text.remove_prefix(1);
        any = true;
        if (!inTime && unit == 'D')
            seconds += *amount * 86400.0;
        else if (!inTime && (unit == 'Y' || unit == 'M')) {
            if (*amount != 0)
                return std::nullopt;
        } else if (inTime && unit == 'H')
            seconds += *amount * 3600.0;
        else if (inTime && unit == 'M')
            seconds += *amount * 60.0;
        else if (inTime && unit == 'S')
            seconds += *amount;
        else
            return std::nullopt;
    }
    // Without a single amount, as in "P" or "PT", there is no duration.
    if (!any || !std::isfinite(seconds))
        return std::nullopt;
    return (negative ? -seconds : seconds) / 86400.0;
}
