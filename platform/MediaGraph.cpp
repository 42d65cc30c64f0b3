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

// Seconds an MPEG audio stream of this many bytes can last at the lowest bit rate its version
// and layer allow (32 kbit/s for MPEG-1 and for Layer I, 8 kbit/s for MPEG-2 and 2.5 Layers II
// and III); 0 for other codecs, which have no such floor.
double LongestMpegAudioSeconds(const AVCodecParameters& par, int64_t bytes)
{
    if (par.codec_id != AV_CODEC_ID_MP1 && par.codec_id != AV_CODEC_ID_MP2 && par.codec_id != AV_CODEC_ID_MP3)
        return 0;
    if (bytes <= 0 || par.sample_rate <= 0)
        return 0;
    const bool mpeg1 = par.sample_rate >= 32000;
    const double lowest = (mpeg1 || par.codec_id == AV_CODEC_ID_MP1) ? 32000.0 : 8000.0;
    return static_cast<double>(bytes) * 8.0 / lowest;
}

// The length of a stream by its packets: what the demuxer finds when it reads the frames
// themselves instead of a header's count.
double CountedSeconds(AVFormatContext* ctx, int stream)
{
    const AVStream* s = ctx->streams[stream];
    AVPacket* pkt = av_packet_alloc();
    if (!pkt)
        return 0;
    int64_t ticks = 0;
    int64_t samples = 0;
    while (av_read_frame(ctx, pkt) >= 0) {
        if (pkt->stream_index == stream) {
            if (pkt->duration > 0)
                ticks += pkt->duration;
            else
                samples += s->codecpar->frame_size;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    double seconds = static_cast<double>(ticks) * av_q2d(s->time_base);
    if (s->codecpar->sample_rate > 0)
        seconds += static_cast<double>(samples) / s->codecpar->sample_rate;
    return seconds;
}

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
    // A header's frame count the bytes cannot hold (a forged or broken VBR header) is no
    // length: the frames are counted instead.
    const double longest = LongestMpegAudioSeconds(*input.ctx->streams[stream]->codecpar, avio_size(input.ctx->pb));
    if (longest > 0 && duration_ > longest)
        duration_ = CountedSeconds(input.ctx, stream);
    return true;
}

} // namespace platform
