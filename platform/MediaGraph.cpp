#include "platform/MediaGraph.h"

#include "platform/FileBytes.h"
#include "platform/MidiFile.h"

#include <QFile>
#include <cstdio>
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

// libavformat reads the file through our own opened regular file: only as many bytes as the
// file had when it was opened, and never another file the data might name.
constexpr int IoBufferBytes = 32 * 1024;

int ReadPacket(void* opaque, uint8_t* buf, int size)
{
    const qint64 n = static_cast<RegularFile*>(opaque)->read(reinterpret_cast<char*>(buf), size);
    return n > 0 ? static_cast<int>(n) : AVERROR_EOF;
}

int64_t SeekFile(void* opaque, int64_t offset, int whence)
{
    auto* file = static_cast<RegularFile*>(opaque);
    int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return file->size();
    case SEEK_SET: break;
    case SEEK_CUR: to += file->pos(); break;
    case SEEK_END: to += file->size(); break;
    default: return AVERROR(EINVAL);
    }
    return to >= 0 && file->seek(to) ? to : AVERROR(EINVAL);
}

// Playlists and references to other files are not followed.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The input, its reading context and the file under it, released in that order.
struct MediaInput {
    RegularFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* ctx = nullptr;

    explicit MediaInput(const QString& path) : file(path) {}
    ~MediaInput()
    {
        avformat_close_input(&ctx);
        if (io)
            av_freep(&io->buffer);
        avio_context_free(&io);
    }

    bool Open(const QString& path)
    {
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferBytes));
        if (!buffer)
            return false;
        io = avio_alloc_context(buffer, IoBufferBytes, 0, &file, ReadPacket, nullptr, SeekFile);
        if (!io) {
            av_free(buffer);
            return false;
        }
        ctx = avformat_alloc_context();
        if (!ctx)
            return false;
        ctx->pb = io;
        ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
        ctx->io_open = RefuseNestedOpen;
        // The name only hints the format by its extension, as it did for a file opened by name.
        return avformat_open_input(&ctx, QFile::encodeName(path).constData(), nullptr, nullptr) >= 0;
    }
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
    RegularFile probe(path);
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

    MediaInput input(path);
    if (!input.Open(path))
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
    const double longest = LongestMpegAudioSeconds(*input.ctx->streams[stream]->codecpar, input.file.size());
    if (longest > 0 && duration_ > longest)
        duration_ = CountedSeconds(input.ctx, stream);
    return true;
}

} // namespace platform
