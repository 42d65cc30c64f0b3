// The WAV header reader: a finite, non-negative length no longer than the data can hold.
#include "FuzzInput.h"
#include "audio/WavDuration.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteFile(QStringLiteral("song.wav"), fuzz::Bytes(data, size));
    const float seconds = basPubicSubs::GetWavDuration(path);
    FUZZ_CHECK(std::isfinite(seconds) && seconds >= 0);
    // At least one byte a sample at 1 Hz: the bytes are an upper bound on the seconds.
    FUZZ_CHECK(seconds <= static_cast<float>(size));
    return 0;
}
