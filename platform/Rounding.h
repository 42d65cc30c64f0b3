#pragma once
// Rounding as the editor does it: to nearest, halves to the even neighbour (banker's rounding),
// kept apart from truncation and floor.
#include <cmath>
#include <cstdint>

namespace platform {

inline int64_t RoundHalfEven(double v)
{
    return static_cast<int64_t>(std::nearbyint(v)); // default FE_TONEAREST is ties-to-even
}

// Single-precision value rounded to whole milliseconds (durations).
inline float RoundToMilliseconds(float seconds)
{
    return static_cast<float>(static_cast<double>(RoundHalfEven(static_cast<double>(seconds) * 1000.0)) / 1000.0);
}

// Integer division rounding towards minus infinity, as "div" on possibly negative values.
inline int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace platform
