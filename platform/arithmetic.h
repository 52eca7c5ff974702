// Integer helpers that several folders need: 64-bit intermediates brought
// back into the 32-bit fields of the score, and division that rounds toward
// negative infinity (key and page positions left of an origin).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

// `value` limited to the int32 range.
constexpr std::int32_t saturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// a / b rounded toward negative infinity; b must not be 0.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace platform
