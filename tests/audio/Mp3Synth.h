#pragma once
// Byte images of MPEG audio streams and the tags around them, for tests and benchmarks.
// Frames are a header and zero bytes: the reader looks at headers, never at audio.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace mp3synth {

struct Header {
    int VersionId = 3;    // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int LayerBits = 1;    // 1 Layer III, 2 Layer II, 3 Layer I
    bool Crc = false;     // protection bit 0
    int BitRateIndex = 9; // 128 kbit/s for MPEG-1 Layer III
    int SampleRateIndex = 0;
    bool Padding = false;
    bool Private = false;
    int ChannelMode = 0; // 3 mono
    bool Copyright = false;
    bool Original = false;
    int Emphasis = 0;

    QByteArray Bytes() const
    {
        const uint32_t v = 0xFFE00000u | uint32_t(VersionId) << 19 | uint32_t(LayerBits) << 17 | uint32_t(Crc ? 0 : 1) << 16
                           | uint32_t(BitRateIndex) << 12 | uint32_t(SampleRateIndex) << 10 | uint32_t(Padding) << 9
                           | uint32_t(Private) << 8 | uint32_t(ChannelMode) << 6 | uint32_t(Copyright) << 3
                           | uint32_t(Original) << 2 | uint32_t(Emphasis);
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    }
};

inline void PutBE(QByteArray& b, int64_t at, uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        b[qsizetype(at + i)] = char(v >> (8 * (bytes - 1 - i)));
}

// count frames of `length` bytes each.
inline QByteArray Frames(const Header& h, int64_t length, int64_t count)
{
    QByteArray frame(qsizetype(length), '\0');
    frame.replace(0, 4, h.Bytes());
    QByteArray out;
    out.reserve(qsizetype(length * count));
    for (int64_t i = 0; i < count; ++i)
        out += frame;
    return out;
}

// A "Xing" or "Info" header written into the first frame at `offset` (4 + side information).
inline void PutXing(QByteArray& stream, int64_t offset, const char* tag, uint32_t flags, uint32_t frames, uint32_t bytes)
{
    stream.replace(qsizetype(offset), 4, QByteArray(tag, 4));
    PutBE(stream, offset + 4, flags);
    int64_t at = offset + 8;
    if (flags & 1) {
        PutBE(stream, at, frames);
        at += 4;
    }
    if (flags & 2) {
        PutBE(stream, at, bytes);
        at += 4;
    }
    if (flags & 4)
        at += 100;
    if (flags & 8)
        PutBE(stream, at, 57);
}

// A "VBRI" header at 36 of the first frame, with a table of `entries` values of `entrySize` bytes.
inline void PutVbri(QByteArray& stream, uint32_t bytes, uint32_t frames, uint16_t entries, uint16_t entrySize)
{
    stream.replace(36, 4, QByteArray("VBRI", 4));
    PutBE(stream, 40, 1, 2);      // version
    PutBE(stream, 42, 0x4B0, 2);  // delay
    PutBE(stream, 44, 75, 2);     // quality
    PutBE(stream, 46, bytes);
    PutBE(stream, 50, frames);
    PutBE(stream, 54, entries, 2);
    PutBE(stream, 56, 1, 2);      // scale
    PutBE(stream, 58, entrySize, 2);
    PutBE(stream, 60, 1, 2);      // frames per entry
}

inline QByteArray SyncSafe(uint32_t n)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((n >> (21 - 7 * i)) & 0x7F);
    return b;
}

// An ID3v2 tag of `size` body bytes (the body is `fill`), total length size + 10 (+ 10 for a footer).
inline QByteArray Id3v2(int major, uint32_t size, bool footer = false, char fill = '\0')
{
    QByteArray head = QByteArray("ID3", 3) + char(major) + char(0) + char(footer ? 0x10 : 0) + SyncSafe(size);
    QByteArray tag = head + QByteArray(qsizetype(size), fill);
    if (footer)
        tag += QByteArray("3DI", 3) + char(major) + char(0) + char(0x10) + SyncSafe(size);
    return tag;
}

inline QByteArray Id3v1()
{
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    return tag;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace mp3synth
