#pragma once

#include <cstddef>

// Whether bytes are a flat OpenDocument file (.fods: the whole document as
// one XML file, no package), which we name in our refusal rather than read.
[[nodiscard]] bool IsFlatOpenDocument(const char *data, std::size_t size);
