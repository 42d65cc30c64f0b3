#include "platform/VbRandom.h"

#include <cstring>

namespace platform {

namespace {
constexpr uint32_t Mask24 = 0xFFFFFF;
float ValueOf(uint32_t state) { return static_cast<float>(state) / 16777216.0f; }
} // namespace

float VbRandom::Next()
{
    state_ = static_cast<uint32_t>((static_cast<uint64_t>(state_) * 0x43FD43FDu + 0xC39EC3u) & Mask24);
    return ValueOf(state_);
}

float VbRandom::Rnd(float arg)
{
    if (arg < 0.0f) {
        uint32_t b = 0;
        std::memcpy(&b, &arg, sizeof b);
        state_ = (b + (b >> 24)) & Mask24;
        return Next();
    }
    if (arg == 0.0f)
        return ValueOf(state_);
    return Next();
}

void VbRandom::Randomize(double seed)
{
    // The runtime keeps the low byte of the state and mixes the high and low words of the
    // double's upper 32 bits into the middle two bytes.
    uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const uint32_t hi = static_cast<uint32_t>(bits >> 32);
    const uint32_t mixed = ((hi & 0xFFFF) ^ (hi >> 16)) << 8;
    state_ = ((state_ & 0xFF) | (mixed & 0xFFFF00)) & Mask24;
}

VbRandom& SharedRandom()
{
    static VbRandom generator;
    return generator;
}

} // namespace platform
