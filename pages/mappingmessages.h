#pragma once

#include <cstdint>

#include <QString>

struct MappingFit;

// What the mapping page tells after Match by Name: how many columns it
// paired and how many are left for the user.
[[nodiscard]] QString MatchByNameMessage(int matched, int stillFree);
// Match by Name on columns read from above the end of a preamble: it pairs
// nothing and says where the column names seem to be.
[[nodiscard]] QString PreambleMessage(std::uint32_t suggestedHeaderRow);
// What the mapping page tells after loading a mapping of `saved` pairs.
[[nodiscard]] QString LoadMappingMessage(const MappingFit &fit, int saved);
