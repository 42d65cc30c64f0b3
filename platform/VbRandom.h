#pragma once
// The runtime's 24-bit linear congruential generator. The scramble streams of built files depend
// on this exact sequence, so it must never be replaced by a library generator.
#include <cstdint>

namespace platform {

class VbRandom {
public:
    static constexpr uint32_t StartState = 327680;

    // Rnd(): next value in [0, 1).
    float Next();
    // Rnd(arg): a negative argument reseeds from the bits of arg as a single first; zero repeats
    // the last value; a positive argument is the same as Next().
    float Rnd(float arg);
    // Randomize with a given seed value (the runtime mixes the seed's double bits into the state).
    void Randomize(double seed);

    uint32_t State() const { return state_; }
    void SetState(uint32_t s) { state_ = s & 0xFFFFFF; }

private:
    uint32_t state_ = StartState;
};

// The one generator of the process (scrambling, shuffles, random positions).
VbRandom& SharedRandom();

} // namespace platform
