#include "audio/MediaDuration.h"

#include "audio/MP3Info.h"
#include "audio/WavDuration.h"
#include "platform/MediaGraph.h"
#include "platform/MessagePump.h"
#include "platform/Rounding.h"

#include <cmath>

namespace {

// Frame figures this much longer than the media layer's are not believed.
constexpr double kMp3Tolerance = 5.0;

} // namespace

float GetSongDuration(const QString& path)
{
    float result = -1.0f;
    {
        platform::MediaGraph graph;
        if (graph.RenderFile(path)) {
            const double d = graph.Duration();
            if (d > static_cast<double>(0.3f)) // exactly 0.3 s is refused
                result = platform::RoundToMilliseconds(d);
        }
    }
    platform::PumpMessages();
    return result;
}

MP3Info& Mp3InfoReader()
{
    static MP3Info reader;
    return reader;
}

namespace basPubicSubs {

float GetMediaDuration(const QString& path, float known)
{
    const QString ext = path.right(3).toUpper();
    if (ext == QLatin1String("WAV") || ext == QLatin1String("TMP")) {
        if (known != 0)
            return known;
        const float w = GetWavDuration(path);
        return w > 0 ? platform::RoundToMilliseconds(w) : 0.0f;
    }

    float d = known;
    if (known == 0) {
        platform::MediaGraph graph;
        if (!graph.RenderFile(path))
            return 0.0f;
        d = static_cast<float>(graph.Duration());
    }

    double x = d;
    if (ext == QLatin1String("MP3")) {
        MP3Info& reader = Mp3InfoReader();
        if (reader.ReadMP3Info(path)) {
            const double m = reader.Duration() / 1000.0;
            // Counted frames are the stream's length, not an estimate: they win outright.
            if (m > 0 && (reader.CountedFrames() || std::fabs(m - d) > kMp3Tolerance || m < d))
                x = m;
            // A count walks the whole file: let the window breathe before the next song.
            if (reader.CountedFrames())
                platform::PumpMessages();
        }
    }
    return platform::RoundToMilliseconds(x);
}

} // namespace basPubicSubs
