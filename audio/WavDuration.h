#pragma once
// The length of a WAV file from its RIFF header.
#include <QString>

namespace basPubicSubs {

// Seconds of the data chunk of a RIFF WAVE file whose fmt chunk follows the form type;
// 0 when the header does not fit (not a WAVE file, zero channels, bits or sample rate, no data chunk).
float GetWavDuration(const QString& path);

} // namespace basPubicSubs
