#include "render/TgaDecoder.h"

#include "platform/ByteReader.h"

#include <cstring>
#include <vector>

// TGA layout (little-endian): 18-byte header {0 ID length, 1 colour-map type, 2 image type,
// 3 u16 colour-map first index, 5 u16 colour-map length, 7 entry size in bits, 8 u16 x origin,
// 10 u16 y origin, 12 u16 width, 14 u16 height, 16 pixel depth, 17 descriptor (bits 0-3 alpha
// bits, bit 4 right to left, bit 5 top to bottom)}, the image ID, the colour map (length
// entries of ceil(entry size / 8) bytes), then the pixels: blue, green, red (alpha), or 5-5-5
// little-endian words, or indices. Types 9-11 hold run-length packets {header h: h >= 128 a
// pixel repeated h - 127 times, else h + 1 raw pixels}.

namespace render {

namespace {

int BytesPerPixel(const TgaHeader& h) { return (h.PixelDepth + 7) / 8; }

bool KnownType(uint8_t t) { return t == 1 || t == 2 || t == 3 || t == 9 || t == 10 || t == 11; }

bool KnownDepth(uint8_t d) { return d == 8 || d == 15 || d == 16 || d == 24 || d == 32; }

// A 5-bit channel widened to 8 bits, rounded (the same scale as v * 255 / 31).
inline uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v * 255 + 15) / 31); }

inline QRgb Rgb555(uint16_t v) { return qRgb(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31)); }

// Run-length packets into exactly out.size() bytes; a packet passing the end is cut there.
// False when the input ends before the output is full.
bool DecodeTgaRle(platform::ByteReader& in, int n, std::vector<uint8_t>& out)
{
    const size_t total = out.size();
    size_t at = 0;
    while (at < total) {
        auto h = in.U8();
        if (!h)
            return false;
        const size_t count = *h >= 128 ? size_t(*h) - 127 : size_t(*h) + 1;
        const size_t take = std::min(count, (total - at) / size_t(n));
        if (*h >= 128) {
            if (in.Remaining() < uint64_t(n))
                return false;
            const uint8_t* px = in.Data() + in.Position();
            for (size_t k = 0; k < take; ++k)
                std::memcpy(out.data() + at + k * n, px, size_t(n));
            in.Skip(uint64_t(n));
        } else {
            const uint64_t need = uint64_t(take) * uint64_t(n);
            if (in.Remaining() < need)
                return false;
            std::memcpy(out.data() + at, in.Data() + in.Position(), need);
            in.Skip(need);
        }
        at += take * size_t(n);
        if (take < count) // the rest of a cut packet lies past the image
            break;
    }
    return at == total;
}

} // namespace

std::optional<TgaHeader> ParseTgaHeader(const QByteArray& head)
{
    if (head.size() < 18)
        return std::nullopt;
    platform::ByteReader r(head);
    TgaHeader h;
    h.IdLength = *r.U8();
    h.ColorMapType = *r.U8();
    h.ImageType = *r.U8();
    h.ColorMapFirst = *r.U16LE();
    h.ColorMapLength = *r.U16LE();
    h.ColorMapEntrySize = *r.U8();
    r.Skip(4); // origin
    h.Width = *r.U16LE();
    h.Height = *r.U16LE();
    h.PixelDepth = *r.U8();
    h.Descriptor = *r.U8();
    return h;
}

namespace {

// What the decoder draws: a known type and depth, colour-mapped types with depth 8, and for
// depth 8 a colour map of 15-, 16-, 24- or 32-bit entries or none.
bool Decodable(const TgaHeader& h)
{
    if (!KnownType(h.ImageType) || !KnownDepth(h.PixelDepth))
        return false;
    if (h.IsColorMapped() && h.PixelDepth != 8)
        return false;
    if (h.PixelDepth == 8 && h.ColorMapLength > 0) {
        const uint8_t e = h.ColorMapEntrySize;
        if (e != 0 && e != 15 && e != 16 && e != 24 && e != 32)
            return false;
    }
    return h.Width >= 1 && h.Height >= 1 && int64_t(h.Width) * h.Height <= MaxDecodedPixels;
}

} // namespace

bool TgaProbeAccepts(const TgaHeader& h)
{
    // Width and height are taken as signed 16-bit values.
    if (static_cast<int16_t>(h.Width) < 2 || static_cast<int16_t>(h.Height) < 2)
        return false;
    return Decodable(h);
}

DecodedPicture DecodeTga(const QByteArray& file)
{
    DecodedPicture out;
    const auto parsed = ParseTgaHeader(file);
    if (!parsed || !Decodable(*parsed))
        return out;
    const TgaHeader& h = *parsed;
    platform::ByteReader r(file);
    r.Seek(18);
    if (!r.Skip(h.IdLength))
        return out;

    // Palette for 8-bit pixels: map entry k is index ColorMapFirst + k; without a map a grey ramp.
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    const uint64_t mapBytes = uint64_t(h.ColorMapLength) * uint64_t(h.ColorMapEntryBytes());
    if (h.ColorMapLength > 0 && h.ColorMapEntrySize > 0 && h.PixelDepth == 8) {
        if (r.Remaining() < mapBytes)
            return out;
        const uint8_t* m = r.Data() + r.Position();
        const int eb = h.ColorMapEntryBytes();
        for (int k = 0; k < h.ColorMapLength; ++k) {
            const int index = h.ColorMapFirst + k;
            if (index > 255)
                break;
            const uint8_t* e = m + size_t(k) * size_t(eb);
            palette[index] = eb == 2 ? Rgb555(uint16_t(e[0] | (e[1] << 8))) : qRgb(e[2], e[1], e[0]);
        }
    } else if (h.PixelDepth == 8) {
        for (int i = 0; i < 256; ++i)
            palette[i] = qRgb(i, i, i);
    }
    if (!r.Skip(mapBytes))
        return out;

    const int n = BytesPerPixel(h);
    const uint64_t total = uint64_t(h.Width) * uint64_t(h.Height) * uint64_t(n);
    std::vector<uint8_t> pixels;
    if (h.IsRle()) {
        // A run packet of 1 + n bytes gives at most 128 pixels: refuse a header that the data
        // cannot fill before allocating for it.
        if (uint64_t(h.Width) * uint64_t(h.Height) > (r.Remaining() / uint64_t(n + 1) + 1) * 128)
            return out;
        pixels.assign(total, 0);
        if (!DecodeTgaRle(r, n, pixels))
            return out;
    } else {
        if (r.Remaining() < total)
            return out;
        pixels.assign(r.Data() + r.Position(), r.Data() + r.Position() + total);
    }

    // 16-bit grey pictures hold grey and alpha; 16-bit colour and 32-bit pictures carry alpha as
    // in their own layout: colour 5-5-5 has none, 32-bit has its fourth byte.
    const bool greyAlpha = h.IsGrey() && h.PixelDepth == 16;
    out.HasAlpha = h.PixelDepth == 32 || greyAlpha;
    out.Image = QImage(h.Width, h.Height, out.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (out.Image.isNull())
        return DecodedPicture{};
    const bool topDown = h.IsTopDown();
    const bool rightToLeft = h.IsRightToLeft();
    for (int row = 0; row < h.Height; ++row) {
        const int y = topDown ? row : h.Height - 1 - row;
        QRgb* line = reinterpret_cast<QRgb*>(out.Image.scanLine(y));
        const uint8_t* src = pixels.data() + size_t(row) * size_t(h.Width) * size_t(n);
        for (int col = 0; col < h.Width; ++col, src += n) {
            QRgb c;
            switch (h.PixelDepth) {
            case 8: c = palette[src[0]]; break;
            case 15:
            case 16:
                c = greyAlpha ? qRgba(src[0], src[0], src[0], src[1]) : Rgb555(uint16_t(src[0] | (src[1] << 8)));
                break;
            case 24: c = qRgb(src[2], src[1], src[0]); break;
            default: c = qRgba(src[2], src[1], src[0], src[3]); break;
            }
            line[rightToLeft ? h.Width - 1 - col : col] = c;
        }
    }
    return out;
}

} // namespace render
