#pragma once

#include <QString>

struct MappingFit;

// What the mapping page tells after Match by Name: how many columns it
// paired and how many are left for the user.
[[nodiscard]] QString MatchByNameMessage(int matched, int stillFree);
// What the mapping page tells after loading a mapping of `saved` pairs.
[[nodiscard]] QString LoadMappingMessage(const MappingFit &fit, int saved);
