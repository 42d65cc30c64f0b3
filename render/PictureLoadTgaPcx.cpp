/*
 * Reads TGA and PCX files whole, decodes them and draws them by fit mode. Opaque pictures go
 * straight to DrawBitmap. Pictures with alpha first pass through BlendAlphaOverTarget, which mixes
 * them with what the box shows now, so the blending has to come before the drawing.
 */
#include "render/PictureLoadTgaPcx.h"

#include "platform/FileBytes.h"
#include "render/PcxDecoder.h"
#include "render/PictureDraw.h"
#include "render/ScaleModes.h"
#include "render/TgaDecoder.h"


namespace LoadTgaPcx {

namespace {

constexpr qint64 MaxFileBytes = qint64(1) << 30;

QByteArray ReadWholeFile(const QString& path)
{
    // A failed read becomes empty bytes, so callers handle it like a file that does not decode.
    return platform::ReadRegularFile(path, MaxFileBytes).value_or(QByteArray());
}

QPoint DrawBitmap(QImage& pic, const QImage& bitmap, int32_t mode, int32_t x, int32_t y, bool fixedPosition)
{
    return render::DrawDecodedByMode(pic, bitmap, bitmap.size(), mode, x, y, render::DrawGeometry::WholePixels, fixedPosition);
}

void DrawDecoded(QImage& pic, const render::DecodedPicture& decoded, int32_t mode, int32_t x, int32_t y)
{
    if (decoded.IsNull() || pic.isNull())
        return;
    if (!decoded.HasAlpha) {
        DrawBitmap(pic, decoded.Image, mode, x, y, false);
        return;
    }
    // x and y go in by reference and may come back as a random position. That position can itself
    // be (0, 0), so the true passed below, not the coordinates, says that it is already chosen.
    const QImage composite = BlendAlphaOverTarget(pic, decoded.Image, mode, x, y);
    DrawBitmap(pic, composite, mode, x, y, true);
}

} // namespace

QImage BlendAlphaOverTarget(const QImage& pic, const QImage& argb, int32_t mode, int32_t& x, int32_t& y)
{
    using namespace render;
    const int32_t W = argb.width();
    const int32_t H = argb.height();
    const float SW = static_cast<float>(pic.width());
    const float SH = static_cast<float>(pic.height());
    const QImage box = pic.convertToFormat(QImage::Format_RGB32);
    // The part of the box the picture will cover, brought to W x H (the inverse of the drawing).
    QImage under;
    // Each case must pick the same rectangle as the drawing does, or the blended background would
    // be shifted against the box. A centred picture too large for the box falls through to the
    // aspect fit.
    switch (mode) {
    case FitCentred:
        if (FitsNatively(SW, SH, W, H)) {
            under = box.copy(QRect(CentredPosition(SW, SH, W, H), QSize(W, H)));
            break;
        }
        [[fallthrough]];
    case FitKeepAspect: under = box.copy(FitRectangleRounded(SW, SH, W, H)); break;
    case FitRandomNative:
        if (x == 0 && y == 0) {
            const QPoint p = RandomPosition(SW, SH, W, H);
            x = p.x();
            y = p.y();
        }
        under = box.copy(QRect(x, y, W, H));
        break;
    // One composite serves for all tiles, so the background is taken from the first tile's place
    // only.
    case FitTiled: under = box.copy(QRect(0, 0, W, H)); break;
    case FitStretched: under = box; break;
    default: break;
    }
    // Still null when the mode is none of those above; black then stands in as the background.
    if (under.isNull()) {
        under = QImage(W, H, QImage::Format_RGB32);
        under.fill(Qt::black);
    } else if (under.size() != QSize(W, H)) {
        // Blending runs at the picture's resolution. An 800 x 400 picture shown at 400 x 200 gets
        // its background enlarged to 800 x 400 here, and the drawing shrinks both together.
        under = under.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    }

    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(W, H, QImage::Format_RGB32);
    for (int row = 0; row < H; ++row) {
        const QRgb* f = reinterpret_cast<const QRgb*>(src.constScanLine(row));
        const QRgb* b = reinterpret_cast<const QRgb*>(under.constScanLine(row));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < W; ++col) {
            const int a = qAlpha(f[col]);
            // The two shortcuts give the same colours as the formula below and save the arithmetic
            // for fully opaque or clear pixels.
            if (a == 255) {
                o[col] = f[col] | 0xFF000000u;
            } else if (a == 0) {
                o[col] = b[col] | 0xFF000000u;
            } else {
                // Adding 255 before dividing by 256 keeps equal colours unchanged: 100 over 100
                // gives 25755 / 256 = 100, and 255 over 255 gives 255. With a = 128, 255 over 0
                // gives 128.
                auto mix = [a](int bg, int fg) { return ((255 - a) * bg + a * fg + 255) / 256; };
                o[col] = qRgb(mix(qRed(b[col]), qRed(f[col])), mix(qGreen(b[col]), qGreen(f[col])),
                              mix(qBlue(b[col]), qBlue(f[col])));
            }
        }
    }
    return out;
}

void LoadTgaAndDraw(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y)
{
    DrawDecoded(pic, render::DecodeTga(ReadWholeFile(path)), mode, x, y);
}

void LoadPcxAndDraw(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y)
{
    DrawDecoded(pic, render::DecodePcx(ReadWholeFile(path)), mode, x, y);
}

QImage LoadTgaBitmap(const QString& path) { return render::DecodeTga(ReadWholeFile(path)).Image; }

QImage LoadPcxBitmap(const QString& path) { return render::DecodePcx(ReadWholeFile(path)).Image; }

QPoint DrawDecodedBitmapByMode(QImage& pic, const QImage& bitmap, int32_t mode, int32_t x, int32_t y)
{
    return DrawBitmap(pic, bitmap, mode, x, y, false);
}

} // namespace LoadTgaPcx
