/*
 * Header checks and pixel conversion are split: ParseBmp24 proves once that all rows lie inside
 * the bytes, and Bmp24ToArgb then reads them unchecked. The result points into the caller's
 * buffer, which must outlive it.
 */
#include "platform/Bmp24.h"

#include "platform/ByteReader.h"

namespace platform {

std::optional<Bmp24> ParseBmp24(const char* data, int64_t size)
{
    constexpr int64_t HeadSize = 54;
    if (!data || size < HeadSize)
        return std::nullopt;
    // Every read below lies within the head.
    ByteReader r(data, static_cast<uint64_t>(size));
    const uint8_t b = *r.U8(), m = *r.U8();
    r.Skip(8); // total size and the reserved word
    const uint32_t offset = *r.U32LE(), infoSize = *r.U32LE(), width = *r.U32LE(), height = *r.U32LE();
    const uint16_t planes = *r.U16LE(), bits = *r.U16LE();
    const uint32_t compression = *r.U32LE();
    if (b != 'B' || m != 'M' || offset != HeadSize || infoSize != 40 || planes != 1 || bits != 24 || compression != 0)
        return std::nullopt;
    // Positive 32-bit sizes only: a negative height (top-down rows) is left to other decoders.
    if (width == 0 || width > INT32_MAX || height == 0 || height > INT32_MAX)
        return std::nullopt;
    // Rounds up to a multiple of 4: width 5 gives 15 bytes, so (15 + 3) / 4 * 4 = 16. The 64-bit
    // cast keeps width * 3 from overflowing.
    const int64_t stride = (static_cast<int64_t>(width) * 3 + 3) / 4 * 4;
    // Divides because height * stride could overflow 64 bits at the largest sizes.
    if (static_cast<int64_t>(height) > (size - HeadSize) / stride)
        return std::nullopt;
    return Bmp24{static_cast<int>(width), static_cast<int>(height), stride,
                 reinterpret_cast<const uint8_t*>(data) + HeadSize};
}

void Bmp24ToArgb(const Bmp24& bmp, int top, int bottom, int width, uchar* bits, qsizetype stride)
{
    for (int y = top; y < bottom; ++y) {
        // Flips the order: y = 0 reads stored row Height - 1. The caller keeps y within 0..Height
        // and width within Width.
        const uint8_t* in = bmp.Rows + bmp.Stride * (bmp.Height - 1 - y);
        auto* out = reinterpret_cast<uint32_t*>(bits + stride * y);
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = 0xFF000000u | static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[1]) << 8 | in[0];
    }
}

} // namespace platform
