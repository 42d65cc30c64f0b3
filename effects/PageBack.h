#pragma once
// The page peel's page back: the screen mirrored (left-right, or upside down) under 100/255 of
// white, each channel c becoming (155 c + 100 * 255 + 127) / 255 in integers, opaque.
#include "project/model/AppModel.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace basTransitionD3D {

// The formula without a division, in 16 bits (which the compiler turns into vector code over a
// row of bytes): 155 c + 25627 stays below 2^16, where v / 255 is (v + 1 + v / 256) / 256.
constexpr uint8_t PaleLevel(uint8_t c)
{
    const auto v = static_cast<uint16_t>(c * 155 + 255 * 100 + 127);
    return static_cast<uint8_t>(static_cast<uint16_t>(v + 1 + (v >> 8)) >> 8);
}

// basDirect3D::BitmapToBmpBytes of the page back of screen at w x h, made row by row without the
// page back as a picture of its own. Empty bytes for a null screen.
void PageBackToBmpBytes(AppModel& model, const QImage& screen, bool upsideDown, int w, int h, QByteArray& bytes);

} // namespace basTransitionD3D
