#pragma once
// Drawing an encoded picture (file or bytes) into a picture box by ImageFitMode.
#include "render/PictureLoad.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

struct PhotoShape;

namespace basGdiPlus {

// Decodes the file by its content (BMP, JPG, GIF, PNG, TIF, ICO) and draws it into pic by mode;
// an undecodable file draws nothing. In mode 1 the shape (when given) is hidden and moved to the
// drawn rectangle, (0, 0) meaning a random position.
void DrawImageFileByMode(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y, PhotoShape* shape = nullptr);
// The same for an encoded picture held in memory (resource-package pictures); no shape.
void DrawImageBytesByMode(QImage& pic, const QByteArray& bytes, int32_t mode, int32_t x, int32_t y);
// All of src drawn into (0, 0, w, h) of dst, resampled smoothly.
void DrawBitmapScaled(QImage& dst, const QImage& src, int32_t w, int32_t h);

} // namespace basGdiPlus

namespace render {

enum class DrawGeometry {
    Exact,       // codec pictures: single-precision rectangles, tiles copied from the box itself
    WholePixels, // decoded TGA/PCX: rectangles rounded, shrunk smoothly, tiles copied from the bitmap
};

// Draws an already decoded picture by mode. native is the picture's own size, which img may
// differ from when it was decoded scaled. fixedPosition: mode 1 takes (x, y) even when it is
// (0, 0). The position used in mode 1 is returned.
QPoint DrawDecodedByMode(QImage& pic, const QImage& img, QSize native, int32_t mode, int32_t x, int32_t y,
                         DrawGeometry geometry = DrawGeometry::Exact, bool fixedPosition = false);
// The size a picture is decoded at for drawing into a box of that size by mode.
DecodeSizeFor SizeForBox(QSize box, int32_t mode);

} // namespace render
