#pragma once
// Uncompressed 24-bit Windows bitmaps held in memory, the image bytes picture textures are made
// from. Layout, all values little-endian: "BM", total size (u32), 0 (u32), pixel offset (u32) = 54;
// the 40-byte info header: its size 40 (u32), width > 0 (i32), height > 0 (i32, bottom-up),
// planes 1 (u16), bits 24 (u16), compression 0 (u32), image size, two resolutions, colours used
// and important (u32 each, not needed here); then the rows from the bottom one up, blue-green-red,
// each padded to a multiple of 4 bytes.
#include <QtGlobal>
#include <cstdint>
#include <optional>

namespace platform {

struct Bmp24 {
    int Width = 0;
    int Height = 0;
    int64_t Stride = 0;
    const uint8_t* Rows = nullptr; // the bottom row first; inside the parsed bytes
};

// The bitmap when the bytes hold exactly this layout with every row; nullopt for anything else,
// which other decoders may still read.
std::optional<Bmp24> ParseBmp24(const char* data, int64_t size);

// Picture rows [top, bottom) (counted from the top) as opaque ARGB32 lines of their first width
// pixels, line y at bits + y * stride.
void Bmp24ToArgb(const Bmp24& bmp, int top, int bottom, int width, uchar* bits, qsizetype stride);

} // namespace platform
