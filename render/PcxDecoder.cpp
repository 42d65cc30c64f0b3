#include "render/PcxDecoder.h"

#include "platform/ByteReader.h"

#include <cstring>
#include <vector>

// PCX layout (little-endian): 128-byte header {0 manufacturer, 1 version, 2 encoding (1 = RLE),
// 3 bits per pixel, 4 Xmin, 6 Ymin, 8 Xmax, 10 Ymax (i16 each), 12 and 14 resolution, 16 the
// 16-colour palette (48 bytes RGB), 64 reserved, 65 planes, 66 u16 bytes per line}, then the
// scanlines top to bottom, each the planes one after the other, bytes-per-line bytes each; RLE
// bytes >= 0xC0 repeat the next byte (byte - 0xC0) times. An 8-bit single-plane file may end
// with 12 and a 768-byte RGB palette.

namespace render {

namespace {

int64_t NeededLineBytes(const PcxHeader& h) { return (int64_t(h.Width()) * h.BitsPerPixel + 7) / 8; }

bool LayoutDecodable(const PcxHeader& h)
{
    const bool layout = (h.BitsPerPixel == 1 && h.Planes >= 1 && h.Planes <= 4) ||
                        ((h.BitsPerPixel == 4 || h.BitsPerPixel == 8) && h.Planes == 1) ||
                        (h.BitsPerPixel == 8 && (h.Planes == 3 || h.Planes == 4));
    if (!layout || h.Width() <= 0 || h.Height() <= 0)
        return false;
    if (int64_t(h.Width()) * h.Height() > MaxDecodedPixels)
        return false;
    return h.BytesPerLine >= NeededLineBytes(h);
}

// Exactly out.size() bytes of scanlines; a run passing the end is cut there. False when the
// input ends first.
bool DecodePcxRle(platform::ByteReader& in, std::vector<uint8_t>& out)
{
    size_t at = 0;
    const size_t total = out.size();
    while (at < total) {
        auto b = in.U8();
        if (!b)
            return false;
        if (*b >= 0xC0) {
            auto v = in.U8();
            if (!v)
                return false;
            const size_t count = std::min(size_t(*b - 0xC0), total - at);
            std::memset(out.data() + at, *v, count);
            at += count;
        } else {
            out[at++] = *b;
        }
    }
    return true;
}

} // namespace

std::optional<PcxHeader> ParsePcxHeader(const QByteArray& head)
{
    if (head.size() < PcxHeaderSize)
        return std::nullopt;
    platform::ByteReader r(head);
    PcxHeader h;
    h.Manufacturer = *r.U8();
    h.Version = *r.U8();
    h.Encoding = *r.U8();
    h.BitsPerPixel = *r.U8();
    h.Xmin = static_cast<int16_t>(*r.U16LE());
    h.Ymin = static_cast<int16_t>(*r.U16LE());
    h.Xmax = static_cast<int16_t>(*r.U16LE());
    h.Ymax = static_cast<int16_t>(*r.U16LE());
    r.Skip(4);
    std::memcpy(h.Palette16, r.Data() + r.Position(), 48);
    r.Skip(48 + 1);
    h.Planes = *r.U8();
    h.BytesPerLine = *r.U16LE();
    return h;
}

bool PcxProbeAccepts(const PcxHeader& h)
{
    if (h.BitsPerPixel != 1 && h.BitsPerPixel != 4 && h.BitsPerPixel != 8)
        return false;
    if (h.Xmax <= 1 || h.Ymax <= 1)
        return false;
    return LayoutDecodable(h);
}

DecodedPicture DecodePcx(const QByteArray& file)
{
    DecodedPicture out;
    const auto parsed = ParsePcxHeader(file);
    if (!parsed || !LayoutDecodable(*parsed))
        return out;
    const PcxHeader& h = *parsed;
    const int w = h.Width();
    const int height = h.Height();
    const size_t bpl = h.BytesPerLine;
    const size_t rowBytes = bpl * h.Planes;
    const size_t total = rowBytes * size_t(height);

    platform::ByteReader r(file);
    r.Seek(PcxHeaderSize);
    std::vector<uint8_t> data;
    if (h.Encoding == 1) {
        // Two bytes give at most 63: refuse a header that the data cannot fill before allocating.
        if (uint64_t(total) > (r.Remaining() / 2 + 1) * 63)
            return out;
        data.assign(total, 0);
        if (!DecodePcxRle(r, data))
            return out;
    } else {
        if (r.Remaining() < total)
            return out;
        data.assign(r.Data() + PcxHeaderSize, r.Data() + PcxHeaderSize + total);
    }

    QList<QRgb> palette(256, qRgb(0, 0, 0));
    if (h.BitsPerPixel == 1 && h.Planes == 1) {
        palette[0] = qRgb(0, 0, 0);
        palette[1] = qRgb(255, 255, 255);
    } else if (h.Planes == 1 && h.BitsPerPixel == 8) {
        const qsizetype n = file.size();
        const auto* f = reinterpret_cast<const uint8_t*>(file.constData());
        const bool hasPalette = n >= PcxHeaderSize + 769 && f[n - 769] == 12;
        for (int i = 0; i < 256; ++i)
            palette[i] = hasPalette ? qRgb(f[n - 768 + i * 3], f[n - 767 + i * 3], f[n - 766 + i * 3]) : qRgb(i, i, i);
    } else {
        for (int i = 0; i < 16; ++i)
            palette[i] = qRgb(h.Palette16[i * 3], h.Palette16[i * 3 + 1], h.Palette16[i * 3 + 2]);
    }

    out.Image = QImage(w, height, QImage::Format_RGB32);
    if (out.Image.isNull())
        return DecodedPicture{};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + size_t(y) * rowBytes;
        QRgb* line = reinterpret_cast<QRgb*>(out.Image.scanLine(y));
        if (h.BitsPerPixel == 8 && h.Planes >= 3) {
            for (int x = 0; x < w; ++x)
                line[x] = qRgb(row[x], row[bpl + x], row[2 * bpl + x]);
        } else if (h.BitsPerPixel == 8) {
            for (int x = 0; x < w; ++x)
                line[x] = palette[row[x]];
        } else if (h.BitsPerPixel == 4) {
            for (int x = 0; x < w; ++x)
                line[x] = palette[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F];
        } else {
            // 1 bit per plane: plane p gives bit p of the palette index.
            for (int x = 0; x < w; ++x) {
                int index = 0;
                for (int p = 0; p < h.Planes; ++p)
                    index |= ((row[size_t(p) * bpl + size_t(x / 8)] >> (7 - (x & 7))) & 1) << p;
                line[x] = palette[index];
            }
        }
    }
    return out;
}

} // namespace render
