#pragma once

#include <QString>

#include <cstdint>

// The number an RK value stands for: an integer or the top 30 bits of a
// double, either of them possibly divided by 100.
[[nodiscard]] double DecodeRk(std::uint32_t rk);

// The text of a BIFF error code ("#N/A"); empty for a code that is none.
[[nodiscard]] QString BiffErrorText(std::uint8_t code);
