#include "audio/WavDuration.h"

#include "platform/ByteReader.h"
#include "platform/FileBytes.h"

#include <algorithm>

// Layout read here (little-endian):
//   0 "RIFF" (any case) u32 size | 8 "WAVE" (exact) | 12 "fmt " (any case) u32 F
//   20 u16 format, i16 channels, i32 sample rate, u32 byte rate, u16 block align, i16 bits
//   20 + F: chunks (tag, u32 size, data, a pad byte after an odd size) up to "data" (any case)

namespace basPubicSubs {

namespace {

constexpr qint64 kChunkHeader = 8;

bool TagIs(const QByteArray& tag, const char* upper) { return tag.toUpper() == upper; }

} // namespace

float GetWavDuration(const QString& path)
{
    platform::RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0.0f;
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(36);
    if (head.size() < 36)
        return 0.0f; // a skip past the end would leave later fields read from the wrong place
    platform::ByteReader r(head);
    const auto riff = r.Bytes(4);
    r.Skip(4);
    const auto wave = r.Bytes(4);
    const auto fmt = r.Bytes(4);
    const auto fmtSize = r.U32LE();
    r.Skip(2);
    const auto channels = r.U16LE();
    const auto sampleRate = r.U32LE();
    r.Skip(6);
    const auto bits = r.U16LE();
    if (!bits || !TagIs(*riff, "RIFF") || *wave != "WAVE" || !TagIs(*fmt, "FMT "))
        return 0.0f;

    // Other chunks (LIST, fact, ...) may stand between fmt and data.
    qint64 at = 20 + qint64{*fmtSize} + (*fmtSize & 1);
    for (;;) {
        if (at > fileSize - kChunkHeader || !file.seek(at))
            return 0.0f;
        const QByteArray chunk = file.read(kChunkHeader);
        platform::ByteReader c(chunk);
        const auto tag = c.Bytes(4);
        const auto size = c.U32LE();
        if (!size)
            return 0.0f;
        if (TagIs(*tag, "DATA")) {
            // A size beyond the end of the file (a cut recording, a streaming placeholder)
            // counts only the bytes that are there.
            const qint64 dataBytes = std::min<qint64>(*size, fileSize - at - kChunkHeader);
            const auto ch = static_cast<int16_t>(*channels);
            const auto rate = static_cast<int32_t>(*sampleRate);
            const auto bps = static_cast<int16_t>(*bits);
            if (ch <= 0 || rate <= 0 || bps <= 0)
                return 0.0f;
            return static_cast<float>(static_cast<double>(dataBytes) / ch / (bps / 8.0) / rate);
        }
        at += kChunkHeader + qint64{*size} + (*size & 1);
    }
}

} // namespace basPubicSubs
