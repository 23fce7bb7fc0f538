#pragma once

#include <optional>
#include <string_view>

// The typed values of an OpenDocument cell, read from its office:*-value
// attributes (never from its display text, which is locale-formatted).

// A number attribute (office:value): a finite xsd:double.
[[nodiscard]] std::optional<double> OdsNumber(std::string_view text);

// office:boolean-value: "true" or "false" (also "1" / "0").
[[nodiscard]] std::optional<bool> OdsBoolean(std::string_view text);

// office:time-value, an ISO 8601 duration ("PT10H10M10.123456S",
// "PT288H00M00S", "-P1DT2H"), in days. Years and months have no fixed
// length and are refused unless zero.
[[nodiscard]] std::optional<double> OdsDurationDays(std::string_view text);
