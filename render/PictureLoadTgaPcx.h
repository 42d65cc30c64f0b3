#pragma once
// TGA and PCX files decoded and drawn into a picture box by ImageFitMode, or decoded only.
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>

namespace LoadTgaPcx {

// Decode and draw by mode (x, y used in mode 1 only). A 32-bit TGA is composited over what pic
// shows where it will be drawn. Unreadable or undecodable files draw nothing.
void LoadTgaAndDraw(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y);
void LoadPcxAndDraw(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y);
// Decode only; a null image when the file cannot be decoded. A TGA with alpha comes as ARGB32.
QImage LoadTgaBitmap(const QString& path);
QImage LoadPcxBitmap(const QString& path);
// A decoded bitmap drawn by mode with whole-pixel geometry and smooth shrinking; the tiles of
// mode 2 are copies of the bitmap. Returns the position used in mode 1.
QPoint DrawDecodedBitmapByMode(QImage& pic, const QImage& bitmap, int32_t mode, int32_t x, int32_t y);
// The picture with its alpha blended over the part of pic that it will cover, as an opaque RGB32
// image of the same size. In mode 1 with (0, 0) the random position is chosen here and written
// back to x and y, so that the drawing uses the same one.
QImage BlendAlphaOverTarget(const QImage& pic, const QImage& argb, int32_t mode, int32_t& x, int32_t& y);

} // namespace LoadTgaPcx
