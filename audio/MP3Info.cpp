#include "audio/MP3Info.h"

#include "audio/Bitstream.h"
#include "platform/FileBytes.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Layout read here:
//   [ID3v2 tag]* : "ID3", major version, revision, flags, 4-byte syncsafe size (+10 footer in v2.4)
//   frame header : 11 sync bits, version(2) layer(2) protection(1) bitrate(4) samplerate(2)
//                  padding(1) private(1) mode(2) mode-ext(2) copyright(1) original(1) emphasis(2)
//   first frame  : "Xing"/"Info" at 4 + side-info size, or "VBRI" at 36
//   tail         : "TAG" at file size - 128 (ID3v1)

namespace {

constexpr int64_t kBlockSize = 2048;
// After the last tag the search reads blocks starting up to this far behind it.
constexpr int64_t kSearchSpan = 10240;
constexpr int64_t kWindow = kSearchSpan + 2 * kBlockSize; // 14,336 bytes
constexpr int64_t kId3v1Size = 128;
// Counting frames walks their headers in reads of this size.
constexpr int64_t kWalkChunk = 64 * 1024;
// A stream without a VBR header is looked at in this many windows of this size spread over its
// audio, beside the frames the search read: a song that opens with silence keeps the silence's
// bit rate for seconds. 6 kB hold a run of three frames of any rate wherever they start.
constexpr int kRateProbes = 2;
constexpr int64_t kRateProbeSize = 6144;

// kbit/s by [table][index]: MPEG-1 layers I, II, III; MPEG-2/2.5 layer I; MPEG-2/2.5 layers II, III.
constexpr int kBitRates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};

} // namespace

// The file during one read, with a small contiguous cache so that the header checks, the
// first frame and the next block share the reads of the scan; every jump counts as a seek.
class MP3Info::FileCursor {
public:
    explicit FileCursor(IoStats& stats) : stats_(stats) {}

    bool Open(const QString& path)
    {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        size_ = file_.size();
        return true;
    }
    int64_t Size() const { return size_; }

    // Up to n bytes at off (fewer at the end of the file). A cached read extends or restarts
    // the cache by at least one block; an uncached one reads just what was asked.
    QByteArray Read(int64_t off, int64_t n, bool cache = true)
    {
        if (off < 0 || n <= 0 || off >= size_)
            return {};
        n = std::min(n, size_ - off);
        const int64_t cacheEnd = cacheStart_ + cache_.size();
        if (off >= cacheStart_ && off + n <= cacheEnd)
            return cache_.mid(static_cast<qsizetype>(off - cacheStart_), static_cast<qsizetype>(n));
        if (!cache)
            return RawRead(off, n);
        // A read a little ahead of the cache extends it, so the scan goes on without a seek.
        if (off >= cacheStart_ && off <= cacheEnd + 2 * kBlockSize && !cache_.isEmpty()) {
            cache_.append(RawRead(cacheEnd, std::max(off + n - cacheEnd, kBlockSize)));
            // Keep the cache small: nothing before the last block is asked for again.
            const int64_t drop = off - kBlockSize - cacheStart_;
            if (drop > 4 * kBlockSize) {
                cache_.remove(0, static_cast<qsizetype>(drop));
                cacheStart_ += drop;
            }
        } else {
            cacheStart_ = off;
            cache_ = RawRead(off, std::max(n, kBlockSize));
        }
        const int64_t avail = cacheStart_ + cache_.size() - off;
        return cache_.mid(static_cast<qsizetype>(off - cacheStart_), static_cast<qsizetype>(std::min(n, std::max<int64_t>(avail, 0))));
    }

    // The 4 bytes at off, zeros past the end of the file; served from the cache when it can.
    void Peek(int64_t off, std::array<uint8_t, 4>& out)
    {
        out.fill(0);
        const int64_t cacheEnd = cacheStart_ + cache_.size();
        if (off >= cacheStart_ && off + 4 <= cacheEnd) {
            std::memcpy(out.data(), cache_.constData() + (off - cacheStart_), 4);
            return;
        }
        const QByteArray b = Read(off, 4);
        std::memcpy(out.data(), b.constData(), static_cast<size_t>(b.size()));
    }

    // The 4 bytes at off when the cache holds them; false (and nothing read) otherwise.
    bool PeekCached(int64_t off, std::array<uint8_t, 4>& out) const
    {
        if (off < cacheStart_ || off + 4 > cacheStart_ + cache_.size())
            return false;
        std::memcpy(out.data(), cache_.constData() + (off - cacheStart_), 4);
        return true;
    }

private:
    QByteArray RawRead(int64_t off, int64_t n)
    {
        n = std::min(n, size_ - off);
        if (n <= 0)
            return {};
        if (pos_ != off) {
            if (!file_.seek(off))
                return {};
            ++stats_.Seeks;
            pos_ = off;
        }
        QByteArray out = file_.read(n);
        ++stats_.Reads;
        stats_.BytesRead += out.size();
        pos_ += out.size();
        return out;
    }

    IoStats& stats_;
    platform::RegularFile file_;
    int64_t size_ = 0;
    int64_t pos_ = 0;
    QByteArray cache_;
    int64_t cacheStart_ = 0;
};

MP3Info::MP3Info() = default;
MP3Info::~MP3Info() = default;

bool MP3Info::ReadMP3Info(const QString& strPath)
{
    info_ = StreamInfo{};
    firstFrame_ = 0;
    firstFrameLength_ = 0;
    fileSize_ = 0;
    lastWasFF_ = false;
    countedFrames_ = false;
    io_ = IoStats{};

    FileCursor file(io_);
    if (!file.Open(strPath))
        return false;
    fileSize_ = file.Size();
    if (!FindFirstFrame(file)) {
        firstFrame_ = 0;
        firstFrameLength_ = 0;
        return false;
    }
    ParseStreamInfo(file);
    return true;
}

bool MP3Info::FindFirstFrame(FileCursor& file)
{
    // Tags are taken only at the start of the file or right behind the previous tag: an "ID3"
    // inside audio data or a picture is just bytes.
    int64_t lastTagEnd = 0;
    for (;;) {
        if (lastTagEnd >= fileSize_)
            return false; // empty file, or a tag that reaches the end
        const int64_t len = GetId3v2End(file, lastTagEnd);
        if (len <= 0)
            break;
        lastTagEnd += len;
    }

    lastWasFF_ = false;
    const int64_t windowEnd = std::min(lastTagEnd + kWindow, fileSize_);
    for (int64_t s = lastTagEnd; s < windowEnd; s += kBlockSize) {
        const QByteArray block = file.Read(s, std::min(kBlockSize, windowEnd - s));
        if (block.isEmpty())
            return false;
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (!MatchFrameSync(static_cast<uint8_t>(block[i])))
                continue;
            const int64_t c = s + i - 1;
            const FrameHeader h = ReadFrameHeader(file, c);
            if (!IsValidFrameHeader(h))
                continue;
            const int64_t l1 = FrameLength(h);
            if (!IsValidFrameHeader(ReadFrameHeader(file, c + l1)))
                continue;
            firstFrame_ = c;
            firstFrameLength_ = l1;
            return true;
        }
    }
    return false;
}

// Every position holding 0xFF followed by a byte with its top three bits set is a candidate.
bool MP3Info::MatchFrameSync(uint8_t b)
{
    const bool hit = lastWasFF_ && (b & 0xE0) == 0xE0;
    lastWasFF_ = b == 0xFF;
    return hit;
}

bool MP3Info::MatchId3Tag(const QByteArray& header)
{
    if (header.size() < 10 || !header.startsWith("ID3"))
        return false;
    const auto major = static_cast<uint8_t>(header[3]);
    if (major < 2 || major > 4)
        return false;
    for (int i = 6; i < 10; ++i)
        if (static_cast<uint8_t>(header[i]) >= 0x80)
            return false;
    return true;
}

// Length of the ID3v2 tag starting at tagStart, 0 when none starts there.
int64_t MP3Info::GetId3v2End(FileCursor& file, int64_t tagStart) const
{
    const QByteArray header = file.Read(tagStart, 10);
    if (!MatchId3Tag(header))
        return 0;
    int64_t len = int64_t{DecodeSyncSafe(header, 6)} + 10;
    if (static_cast<uint8_t>(header[3]) > 3 && (static_cast<uint8_t>(header[5]) & 0x10))
        len += 10; // footer
    return len;
}

uint32_t MP3Info::DecodeSyncSafe(const QByteArray& buf, int64_t offset)
{
    uint32_t v = 0;
    for (int64_t i = 0; i < 4; ++i)
        v = (v << 7) | (static_cast<uint8_t>(buf[static_cast<qsizetype>(offset + i)]) & 0x7F);
    return v;
}

MP3Info::FrameHeader MP3Info::ReadFrameHeader(FileCursor& file, int64_t offset) const
{
    std::array<uint8_t, 4> raw;
    file.Peek(offset, raw); // bytes past the end read as 0
    return SplitFrameHeader(raw);
}

MP3Info::FrameHeader MP3Info::SplitFrameHeader(const std::array<uint8_t, 4>& raw)
{
    FrameHeader h;
    h.Raw = raw;
    Bitstream bits;
    bits.SetData(h.Raw.data(), 4);
    bits.SkipBits(11);
    h.VersionId = bits.ReadBits(2);
    h.LayerBits = bits.ReadBits(2);
    h.ProtectionBit = bits.ReadBits(1) != 0;
    h.BitRateIndex = bits.ReadBits(4);
    h.SampleRateIndex = bits.ReadBits(2);
    h.Padding = bits.ReadBits(1) != 0;
    h.Private = bits.ReadBits(1) != 0;
    h.ChannelMode = bits.ReadBits(2);
    h.ModeExtension = bits.ReadBits(2);
    h.Copyright = bits.ReadBits(1) != 0;
    h.Original = bits.ReadBits(1) != 0;
    h.Emphasis = bits.ReadBits(2);
    return h;
}

bool MP3Info::IsValidFrameHeader(const FrameHeader& h)
{
    if (h.Raw[0] != 0xFF || h.Raw[1] < 0xE0)
        return false;
    if (h.VersionId == 1 || h.LayerBits == 0 || h.BitRateIndex == 0 || h.BitRateIndex == 15 || h.SampleRateIndex == 3)
        return false;
    if (h.VersionId == 3 && h.LayerBits == 2) {
        const int kbps = BitRateFromIndex(h) / 1000;
        const bool mono = h.ChannelMode == 3;
        if ((kbps == 32 || kbps == 48 || kbps == 56 || kbps == 80) && !mono)
            return false;
        if ((kbps == 224 || kbps == 256 || kbps == 320 || kbps == 384) && mono)
            return false;
    }
    return true;
}

int32_t MP3Info::BitRateFromIndex(const FrameHeader& h)
{
    const int layer = LayerFromBits(h);
    if (h.VersionId == 1 || layer == 0 || h.BitRateIndex >= 15)
        return 0;
    int table;
    if (h.VersionId == 3)
        table = layer - 1;
    else
        table = layer == 1 ? 3 : 4;
    return kBitRates[table][h.BitRateIndex] * 1000;
}

int32_t MP3Info::SampleRateFromIndex(const FrameHeader& h)
{
    static constexpr int32_t kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    if (h.SampleRateIndex > 2)
        return 0;
    switch (h.VersionId) {
    case 3: return kRates[0][h.SampleRateIndex];
    case 2: return kRates[1][h.SampleRateIndex];
    case 0: return kRates[2][h.SampleRateIndex];
    default: return 0;
    }
}

int MP3Info::SamplesPerFrame(const FrameHeader& h)
{
    switch (LayerFromBits(h)) {
    case 1: return 384;
    case 2: return 1152;
    case 3: return h.VersionId == 3 ? 1152 : (h.VersionId == 1 ? 0 : 576);
    default: return 0;
    }
}

int MP3Info::SideInfoSize(const FrameHeader& h)
{
    const bool mono = h.ChannelMode == 3;
    if (h.VersionId == 3)
        return mono ? 17 : 32;
    if (h.VersionId == 2 || h.VersionId == 0)
        return mono ? 9 : 17;
    return 0;
}

int64_t MP3Info::FrameLength(const FrameHeader& h)
{
    const int64_t br = BitRateFromIndex(h);
    const int64_t sr = SampleRateFromIndex(h);
    const int64_t pad = h.Padding ? 1 : 0;
    if (sr == 0 || h.VersionId == 1)
        return 0;
    switch (LayerFromBits(h)) {
    case 1: return (12 * br / sr + pad) * 4;
    case 2: return 144 * br / sr + pad;
    case 3: return (h.VersionId == 3 ? 144 : 72) * br / sr + pad;
    default: return 0;
    }
}

float MP3Info::MpegVersionValue(const FrameHeader& h)
{
    switch (h.VersionId) {
    case 3: return 1.0f;
    case 2: return 2.0f;
    case 0: return 2.5f;
    default: return 0.0f;
    }
}

int32_t MP3Info::LayerFromBits(const FrameHeader& h)
{
    switch (h.LayerBits) {
    case 3: return 1;
    case 2: return 2;
    case 1: return 3;
    default: return 0;
    }
}

void MP3Info::ParseStreamInfo(FileCursor& file)
{
    const int64_t c = firstFrame_;
    const int64_t l1 = firstFrameLength_;
    const FrameHeader h = ReadFrameHeader(file, c);
    info_.BitRate = BitRateFromIndex(h);
    info_.SampleRate = SampleRateFromIndex(h);
    info_.Layer = LayerFromBits(h);
    info_.MpegVersion = MpegVersionValue(h);
    info_.Channels = h.ChannelMode == 3 ? 1 : 2;
    info_.CopyrightBit = h.Copyright;
    info_.OriginalBit = h.Original;
    info_.PrivateBit = h.Private;
    info_.Protected = !h.ProtectionBit;
    info_.Padding = h.Padding;
    info_.Emphasis = h.Emphasis != 0 ? -1 : 0;
    info_.VbrKind = 0;

    info_.MpegBytes = fileSize_ - c;
    if (FindId3v1Tag(file))
        info_.MpegBytes -= kId3v1Size;
    const int64_t audioEnd = c + info_.MpegBytes;

    const QByteArray frame = file.Read(c, l1);
    if (frame.size() != l1 || l1 <= 0 || info_.SampleRate <= 0)
        return;

    const int64_t o = 4 + SideInfoSize(h);
    const QByteArray tag = BytesToString(frame, o, 4);
    if (tag == "Xing") {
        if (ReadXingHeader(frame, o, info_.Xing))
            info_.VbrKind = 1;
    } else if (tag == "Info") {
        info_.HasInfo = ReadXingHeader(frame, o, info_.Info);
    } else if (BytesToString(frame, 36, 4) == "VBRI") {
        if (ReadVbriHeader(frame, 36))
            info_.VbrKind = 2;
    }

    // Counts from a header are used only when the file can hold them.
    const XingHeader* xing = info_.VbrKind == 1 ? &info_.Xing : (info_.VbrKind == 0 && info_.HasInfo ? &info_.Info : nullptr);
    int64_t bytes = 0;
    if (xing && (xing->Flags & 2))
        bytes = PlausibleByteCount(xing->Bytes);
    else if (info_.VbrKind == 2)
        bytes = PlausibleByteCount(info_.Vbri.Bytes);
    if (bytes > 0)
        info_.MpegBytes = bytes;

    info_.Frames = platform::RoundHalfEven(static_cast<double>(info_.MpegBytes) / static_cast<double>(l1));
    // A count the header names replaces the estimate, which for a VBR stream is only the first
    // frame's rate. The frames are counted instead when the header's count cannot be true, when
    // a VBR header gives none, and when the rate changes in a stream without such a header.
    bool count = false;
    if (xing && (xing->Flags & 1)) {
        info_.Frames = PlausibleFrameCount(xing->Frames, h);
        count = info_.Frames == 0;
    } else if (info_.VbrKind == 2 && info_.Vbri.Frames > 0) {
        info_.Frames = PlausibleFrameCount(info_.Vbri.Frames, h);
        count = info_.Frames == 0;
    } else if (info_.VbrKind != 0) {
        count = true;
    } else if (!info_.HasInfo) {
        count = BitRateChangesInCache(file, h) || BitRateChangesFurtherOn(file, h, audioEnd);
    }
    if (count) {
        // A Xing, Info or VBRI frame holds no audio.
        const bool headerFrame = info_.VbrKind != 0 || info_.HasInfo;
        info_.Frames = CountFrames(file, h, headerFrame ? c + l1 : c, audioEnd);
        countedFrames_ = true;
    }

    info_.Duration = static_cast<double>(info_.Frames) * SamplesPerFrame(h) / info_.SampleRate * 1000.0;
    if ((info_.VbrKind != 0 || (countedFrames_ && !info_.HasInfo)) && info_.Duration > 0) {
        const double rate = static_cast<double>(info_.MpegBytes) * 8.0 / info_.Duration * 1000.0;
        info_.BitRate = static_cast<int32_t>(
            std::min<double>(platform::RoundHalfEven(rate), std::numeric_limits<int32_t>::max()));
    }
}

// A byte count no larger than the data from the first frame on; 0 when it is not.
int64_t MP3Info::PlausibleByteCount(uint32_t bytes) const
{
    return (bytes > 0 && bytes <= fileSize_ - firstFrame_) ? bytes : 0;
}

// The frame length at the lowest bit rate of the stream's version and layer.
int64_t MP3Info::SmallestFrameLength(const FrameHeader& h)
{
    FrameHeader smallest = h;
    smallest.BitRateIndex = 1;
    smallest.Padding = false;
    return FrameLength(smallest);
}

// A frame count the data can hold at the smallest frame size of this stream; 0 when not.
int64_t MP3Info::PlausibleFrameCount(uint32_t frames, const FrameHeader& h) const
{
    const int64_t minLen = SmallestFrameLength(h);
    if (frames == 0 || minLen <= 0)
        return 0;
    return int64_t{frames} <= (fileSize_ - firstFrame_) / minLen ? frames : 0;
}

// Frames of one stream: the same version, layer and sample rate.
bool MP3Info::SameStream(const FrameHeader& a, const FrameHeader& b)
{
    return a.VersionId == b.VersionId && a.LayerBits == b.LayerBits && a.SampleRateIndex == b.SampleRateIndex;
}

// Whether the frames already read by the search change their bit rate; reads nothing more,
// so a constant stream costs what it always did.
bool MP3Info::BitRateChangesInCache(FileCursor& file, const FrameHeader& first) const
{
    std::array<uint8_t, 4> raw;
    for (int64_t pos = firstFrame_; file.PeekCached(pos, raw);) {
        const FrameHeader h = SplitFrameHeader(raw);
        if (!IsValidFrameHeader(h) || !SameStream(first, h))
            return false;
        if (h.BitRateIndex != first.BitRateIndex)
            return true;
        pos += FrameLength(h);
    }
    return false;
}

// Whether the frames in a few small windows spread over the audio change their bit rate; a
// window that holds no run of three frames of this stream says nothing.
bool MP3Info::BitRateChangesFurtherOn(FileCursor& file, const FrameHeader& first, int64_t end) const
{
    int64_t looked = 0; // end of the last window read
    for (int k = 1; k <= kRateProbes; ++k) {
        const int64_t at = std::max(firstFrame_ + (end - firstFrame_) * k / (kRateProbes + 1), looked);
        const int64_t size = std::min(kRateProbeSize, end - at);
        std::array<uint8_t, 4> raw;
        if (size < 4 || (file.PeekCached(at, raw) && file.PeekCached(at + size - 4, raw)))
            continue; // nothing left, or the search has read it already
        const QByteArray w = file.Read(at, size, false);
        looked = at + w.size();
        const auto* bytes = reinterpret_cast<const uint8_t*>(w.constData());
        for (qsizetype i = 0; i + 4 <= w.size(); ++i) {
            // Most offsets hold no sync: those are passed over without splitting a header.
            if (bytes[i] != 0xFF || (bytes[i + 1] & 0xE0) != 0xE0)
                continue;
            int frames = 0;
            bool changed = false;
            for (qsizetype p = i; p + 4 <= w.size();) {
                std::memcpy(raw.data(), w.constData() + p, 4);
                const FrameHeader h = SplitFrameHeader(raw);
                const int64_t len = FrameLength(h);
                if (!IsValidFrameHeader(h) || !SameStream(first, h) || len <= 0)
                    break;
                ++frames;
                changed |= h.BitRateIndex != first.BitRateIndex;
                p += static_cast<qsizetype>(len);
            }
            if (frames >= 3) { // the first run of frames speaks for the window
                if (changed)
                    return true;
                break;
            }
        }
    }
    return false;
}

// Counts the frames from `from` to `end` by walking their headers; the walk ends at the first
// bytes that are not a frame of this stream (junk, a trailing tag).
int64_t MP3Info::CountFrames(FileCursor& file, const FrameHeader& first, int64_t from, int64_t end) const
{
    int64_t frames = 0;
    QByteArray chunk;
    int64_t chunkStart = from;
    for (int64_t pos = from; pos + 4 <= end;) {
        if (pos + 4 > chunkStart + chunk.size()) {
            chunk = file.Read(pos, std::min(kWalkChunk, end - pos), false);
            chunkStart = pos;
            if (chunk.size() < 4)
                break;
        }
        std::array<uint8_t, 4> raw;
        std::memcpy(raw.data(), chunk.constData() + (pos - chunkStart), 4);
        const FrameHeader h = SplitFrameHeader(raw);
        const int64_t len = FrameLength(h);
        if (!IsValidFrameHeader(h) || !SameStream(first, h) || len <= 0)
            break;
        ++frames;
        pos += len;
    }
    return frames;
}

bool MP3Info::ReadXingHeader(const QByteArray& frame, int64_t offset, XingHeader& out)
{
    XingHeader x;
    int64_t cursor = offset + 4;
    if (!ReadBigEndian(frame, cursor, 4, x.Flags))
        return false;
    if ((x.Flags & 1) && !ReadBigEndian(frame, cursor, 4, x.Frames))
        return false;
    if ((x.Flags & 2) && !ReadBigEndian(frame, cursor, 4, x.Bytes))
        return false;
    if (x.Flags & 4) {
        if (cursor + 100 > frame.size())
            return false;
        for (size_t i = 0; i < x.Toc.size(); ++i)
            x.Toc[i] = static_cast<uint8_t>(frame[static_cast<qsizetype>(cursor + static_cast<int64_t>(i))]);
        cursor += 100;
    }
    if ((x.Flags & 8) && !ReadBigEndian(frame, cursor, 4, x.Quality))
        return false;
    out = x;
    return true;
}

bool MP3Info::ReadVbriHeader(const QByteArray& frame, int64_t offset)
{
    VbriHeader v;
    int64_t cursor = offset + 4;
    uint32_t version, delay, quality, entries, scale, entrySize, perEntry;
    if (!ReadBigEndian(frame, cursor, 2, version) || !ReadBigEndian(frame, cursor, 2, delay)
        || !ReadBigEndian(frame, cursor, 2, quality) || !ReadBigEndian(frame, cursor, 4, v.Bytes)
        || !ReadBigEndian(frame, cursor, 4, v.Frames) || !ReadBigEndian(frame, cursor, 2, entries)
        || !ReadBigEndian(frame, cursor, 2, scale) || !ReadBigEndian(frame, cursor, 2, entrySize)
        || !ReadBigEndian(frame, cursor, 2, perEntry))
        return false;
    if (entrySize < 1 || entrySize > 4)
        return false;
    if (int64_t{entries} * entrySize > frame.size() - cursor)
        return false; // the table must lie inside the frame
    v.Version = static_cast<uint16_t>(version);
    v.Delay = delay;
    v.Quality = static_cast<uint16_t>(quality);
    v.TocEntries = static_cast<uint16_t>(entries);
    v.TocScale = static_cast<uint16_t>(scale);
    v.TocEntrySize = static_cast<uint16_t>(entrySize);
    v.FramesPerEntry = static_cast<uint16_t>(perEntry);
    v.Toc.reserve(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t value = 0;
        ReadBigEndian(frame, cursor, static_cast<int>(entrySize), value);
        v.Toc.push_back(int64_t{value} * scale);
    }
    info_.Vbri = std::move(v);
    return true;
}

bool MP3Info::ReadBigEndian(const QByteArray& buf, int64_t& cursor, int bytes, uint32_t& value)
{
    if (bytes < 1 || bytes > 4 || cursor < 0 || cursor + bytes > buf.size())
        return false;
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<uint8_t>(buf[static_cast<qsizetype>(cursor + i)]);
    cursor += bytes;
    value = v;
    return true;
}

// "TAG" at the start of the last 128 bytes, counted only when it lies behind the first frame.
bool MP3Info::FindId3v1Tag(FileCursor& file) const
{
    const int64_t at = fileSize_ - kId3v1Size;
    if (at < firstFrame_ + firstFrameLength_)
        return false;
    return file.Read(at, 3, false) == "TAG";
}

QByteArray MP3Info::BytesToString(const QByteArray& buf, int64_t offset, int64_t n)
{
    if (offset < 0 || n <= 0 || offset + n > buf.size())
        return {};
    return buf.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(n));
}
