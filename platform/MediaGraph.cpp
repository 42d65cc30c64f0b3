#include "platform/MediaGraph.h"

#include "platform/MidiFile.h"

#include <QFile>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace platform {

namespace {

void SilenceLibav()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct FormatContextCloser {
    AVFormatContext* ctx = nullptr;
    ~FormatContextCloser() { avformat_close_input(&ctx); }
};

} // namespace

MediaGraph::MediaGraph() { SilenceLibav(); }

bool MediaGraph::RenderFile(const QString& path)
{
    duration_ = 0;
    QFile probe(path);
    if (path.isEmpty() || !probe.open(QIODevice::ReadOnly))
        return false;
    if (LooksLikeMidi(probe.read(12))) {
        probe.close();
        const auto midi = ReadMidiFile(path);
        if (!midi)
            return false;
        duration_ = midi->Seconds;
        return true;
    }
    probe.close();

    // The file protocol alone: a path is never taken for a URL or a protocol prefix.
    const QByteArray url = "file:" + QFile::encodeName(path);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    FormatContextCloser input;
    const int opened = avformat_open_input(&input.ctx, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    if (avformat_find_stream_info(input.ctx, nullptr) < 0)
        return false;
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(input.ctx, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        return false;

    if (input.ctx->duration != AV_NOPTS_VALUE && input.ctx->duration > 0) {
        duration_ = static_cast<double>(input.ctx->duration) / AV_TIME_BASE;
    } else {
        const AVStream* s = input.ctx->streams[stream];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
            duration_ = static_cast<double>(s->duration) * av_q2d(s->time_base);
    }
    return true;
}

} // namespace platform
