#pragma once

#include <cstdint>

#include "sheet/readlimits.h"

// What only an .xlsx has to bound, beside the bounds all packages share.
inline constexpr std::uint32_t kMaxXlsxSharedStrings = 8u << 20;
