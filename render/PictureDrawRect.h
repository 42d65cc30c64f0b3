#pragma once
// Pictures drawn into rectangles: encoded bytes or files stretched, and a greyscale copy.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace basGdiPlus {

// (0, 0, w, h) of src drawn into (0, 0, w, h) of dst with every channel 0.35 x (R + G + B),
// clamped to 255; alpha kept.
void DrawBitmapGrayscale(QImage& dst, const QImage& src, int32_t w, int32_t h);
// The encoded picture stretched into (x, y, w, h); empty or undecodable bytes draw nothing.
void DrawImageBytesRect(QImage& dst, const QByteArray& bytes, float x, float y, float w, float h);
// The same from a file.
void DrawImageFileRect(QImage& dst, const QString& path, float x, float y, float w, float h);

} // namespace basGdiPlus

namespace render {

// The grey of one channel sum: round(0.35 x (r + g + b)) clamped to 255.
uint8_t GreyOf(uint8_t r, uint8_t g, uint8_t b);

} // namespace render
