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

// Seconds rounded to whole milliseconds (halves to even) as a single, the way durations are held.
// Taking a double keeps a measured double exact; a single converts to it without change.
inline float RoundToMilliseconds(double seconds)
{
    return static_cast<float>(static_cast<double>(RoundHalfEven(seconds * 1000.0)) / 1000.0);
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
