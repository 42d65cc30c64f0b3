// The MP3 frame reader: whatever the bytes, a length no longer than they can hold.
#include "FuzzInput.h"
#include "audio/MP3Info.h"

#include <cmath>

namespace {

// The longest a stream of this version, layer and sample rate can last in this many bytes: all
// of them frames of the lowest bit rate without padding (ISO/IEC 11172-3 and 13818-3), and one
// frame more for a last frame cut short. 0 for a combination no valid header gives.
double LongestMilliseconds(float version, int layer, int sampleRate, size_t bytes)
{
    const bool mpeg1 = version == 1.0f;
    const int rates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    const int row = mpeg1 ? 0 : version == 2.0f ? 1 : version == 2.5f ? 2 : -1;
    if (row < 0 || layer < 1 || layer > 3)
        return 0;
    if (sampleRate != rates[row][0] && sampleRate != rates[row][1] && sampleRate != rates[row][2])
        return 0;
    const int64_t lowestRate = (mpeg1 || layer == 1) ? 32000 : 8000;
    int64_t frameBytes = 0;
    int samples = 0;
    switch (layer) {
    case 1:
        frameBytes = 12 * lowestRate / sampleRate * 4;
        samples = 384;
        break;
    case 2:
        frameBytes = 144 * lowestRate / sampleRate;
        samples = 1152;
        break;
    default:
        frameBytes = (mpeg1 ? 144 : 72) * lowestRate / sampleRate;
        samples = mpeg1 ? 1152 : 576;
        break;
    }
    const int64_t frames = static_cast<int64_t>(bytes) / frameBytes + 1;
    return static_cast<double>(frames) * samples / sampleRate * 1000.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteFile(QStringLiteral("song.mp3"), fuzz::Bytes(data, size));
    MP3Info info;
    const bool found = info.ReadMP3Info(path);
    FUZZ_CHECK(info.FileSize() == static_cast<int64_t>(size));
    FUZZ_CHECK(std::isfinite(info.Duration()) && info.Duration() >= 0);
    if (!found) {
        FUZZ_CHECK(info.FirstFrame() == 0 && info.Duration() == 0);
        return 0;
    }
    FUZZ_CHECK(info.FirstFrame() < info.FileSize());
    const double longest = LongestMilliseconds(info.MpegVersion(), info.Layer(), info.SampleRate(), size);
    FUZZ_CHECK(longest > 0);
    FUZZ_CHECK(info.Duration() <= longest);
    return 0;
}
