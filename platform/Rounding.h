#pragma once
// Rounding as the editor does it: to nearest, halves to the even neighbour (banker's rounding),
// kept apart from truncation and floor. Every conversion to an integer saturates at the
// integer's range: a double beyond it (a damaged file, a pasted number) must not be undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// v converted to Int with saturation; NaN gives 0. v is already whole or meant to be truncated.
template <class Int>
Int SaturateTo(double v)
{
    static_assert(std::numeric_limits<Int>::is_integer);
    if (std::isnan(v))
        return 0;
    // Both bounds are powers of two, exact as doubles: the lowest value and the highest + 1.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    if (v < lowest)
        return std::numeric_limits<Int>::min();
    if (v >= beyond)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

inline int64_t RoundHalfEven(double v)
{
    return SaturateTo<int64_t>(std::nearbyint(v)); // default FE_TONEAREST is ties-to-even
}

// RoundHalfEven held within a 32-bit integer.
inline int32_t RoundToInt32(double v) { return SaturateTo<int32_t>(std::nearbyint(v)); }

// Seconds rounded to whole milliseconds (halves to even) as a single, the way durations are held.
// Taking a double keeps a measured double exact; a single converts to it without change. Rounded
// in double: the thousandfold of a large duration fits no integer.
inline float RoundToMilliseconds(double seconds)
{
    const double ms = std::nearbyint(seconds * 1000.0) / 1000.0;
    if (!(std::fabs(ms) <= std::numeric_limits<float>::max()))
        return std::isnan(ms) ? 0.0f : std::copysign(std::numeric_limits<float>::max(), ms);
    return static_cast<float>(ms);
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
