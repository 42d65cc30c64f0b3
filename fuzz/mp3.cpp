// The MP3 frame reader: whatever the bytes, a length no longer than they can hold.
#include "FuzzInput.h"
#include "audio/MP3Info.h"

#include <cmath>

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
    // No stream lasts longer than its bytes at 8 kbit/s, the lowest rate of any version.
    FUZZ_CHECK(info.Duration() <= static_cast<double>(size) * 8.0 / 8000.0 * 1000.0 + 200.0);
    return 0;
}
