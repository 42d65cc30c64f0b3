#pragma once
// ZSoft PCX: header checks shared with the probe, and the decoder.
#include "render/TgaDecoder.h" // DecodedPicture, MaxDecodedPixels

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace render {

struct PcxHeader {
    uint8_t Manufacturer = 0;
    uint8_t Version = 0;
    uint8_t Encoding = 0;
    uint8_t BitsPerPixel = 0;
    int16_t Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    uint8_t Palette16[48] = {};
    uint8_t Planes = 0;
    uint16_t BytesPerLine = 0;

    int32_t Width() const { return static_cast<int16_t>(Xmax - Xmin + 1); } // 16-bit arithmetic
    int32_t Height() const { return static_cast<int16_t>(Ymax - Ymin + 1); }
};

constexpr int PcxHeaderSize = 128;

// The 128-byte header; nullopt when fewer bytes are given.
std::optional<PcxHeader> ParsePcxHeader(const QByteArray& head);
// The probe's rule (bits 1, 4 or 8, Xmax and Ymax above 1) and a layout the decoder draws:
// 1 bit with 1 to 4 planes, 4 or 8 bits with one plane, 8 bits with 3 or 4 planes, a positive
// size and lines long enough for the width.
bool PcxProbeAccepts(const PcxHeader& h);

DecodedPicture DecodePcx(const QByteArray& file);

} // namespace render
