#pragma once
// Truevision TGA: header checks shared with the probe, and the decoder.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

namespace render {

constexpr int64_t MaxDecodedPixels = int64_t(1) << 26; // larger pictures are refused

struct TgaHeader {
    uint8_t IdLength = 0;
    uint8_t ColorMapType = 0;
    uint8_t ImageType = 0;
    uint16_t ColorMapFirst = 0;
    uint16_t ColorMapLength = 0;
    uint8_t ColorMapEntrySize = 0;
    int32_t Width = 0;  // bytes 12-13, unsigned
    int32_t Height = 0; // bytes 14-15, unsigned
    uint8_t PixelDepth = 0;
    uint8_t Descriptor = 0;

    bool IsRle() const { return ImageType > 8; }
    bool IsColorMapped() const { return ImageType == 1 || ImageType == 9; }
    bool IsGrey() const { return ImageType == 3 || ImageType == 11; }
    bool IsTopDown() const { return (Descriptor & 0x20) != 0; }
    bool IsRightToLeft() const { return (Descriptor & 0x10) != 0; }
    int32_t ColorMapEntryBytes() const { return (ColorMapEntrySize + 7) / 8; } // 15 bits take 2
};

// The 18-byte header; nullopt when fewer bytes are given.
std::optional<TgaHeader> ParseTgaHeader(const QByteArray& head);
// The probe's rule: type 1, 2, 3, 9, 10 or 11, depth 8, 15, 16, 24 or 32, width and height at
// least 2, colour-mapped types with depth 8; and a layout the decoder draws.
bool TgaProbeAccepts(const TgaHeader& h);

struct DecodedPicture {
    QImage Image;          // RGB32, or ARGB32 when HasAlpha
    bool HasAlpha = false; // 32-bit and 16-bit grey-alpha pictures, composited before drawing
    bool IsNull() const { return Image.isNull(); }
};

// Decodes a whole TGA file. A file that is short, lies in its header or has a layout without a
// decoder gives a null picture.
DecodedPicture DecodeTga(const QByteArray& file);

} // namespace render
