#pragma once

#include <optional>
#include <string_view>

// Serial day number in the 1900 date system of an ISO-8601 date, date-time
// or time of day ("2021-01-01", "2014-02-14T08:27:48.765Z", "10:10:10"),
// as a spreadsheet stores it, including its phantom 29 February 1900. Any
// time-zone suffix is ignored: the cell shows the wall-clock time written.
[[nodiscard]] std::optional<double> IsoDateTimeToSerial(std::string_view text);
