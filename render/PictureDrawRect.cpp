/*
 * Draws pictures into rectangles of a QImage, as a greyscale copy at its own scale or as an
 * encoded picture stretched to fit. Both stretching functions hand the decoder a callback from
 * RectSize, so a large picture can be decoded near its drawn size; DrawStretched then lets the
 * painter do what scaling remains.
 */
#include "render/PictureDrawRect.h"

#include "render/PictureLoad.h"
#include "render/ScaleModes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace render {

uint8_t GreyOf(uint8_t r, uint8_t g, uint8_t b)
{
    // The weights add up to 1.05, so greys brighten: (100, 100, 100) gives 105. White gives
    // 267.75, which rounds to 268 and needs the clamp to fit a byte.
    const float v = 0.35f * static_cast<float>(int(r) + int(g) + int(b));
    return static_cast<uint8_t>(std::min(255.0f, std::floor(v + 0.5f)));
}

namespace {

void DrawStretched(QImage& dst, const CodecImage& img, float x, float y, float w, float h)
{
    if (img.Image.isNull())
        return;
    QPainter p(&dst);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(x, y, w, h), img.Image);
}

DecodeSizeFor RectSize(float w, float h)
{
    // A side of 0.3 would round to 0, for which PlanDecode makes no reduction at all; the minimum
    // of 1 keeps the request valid.
    return [w, h](QSize) { return QSize(std::max(1, RoundToInt(w)), std::max(1, RoundToInt(h))); };
}

} // namespace

} // namespace render

namespace basGdiPlus {

void DrawBitmapGrayscale(QImage& dst, const QImage& src, int32_t w, int32_t h)
{
    const QRect area = QRect(0, 0, w, h).intersected(src.rect());
    if (dst.isNull() || area.isEmpty())
        return;
    QImage grey = src.copy(area).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const uint8_t v = render::GreyOf(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    QPainter p(&dst);
    p.drawImage(0, 0, grey);
}

void DrawImageBytesRect(QImage& dst, const QByteArray& bytes, float x, float y, float w, float h)
{
    // Written as !(w > 0) so that NaN is turned away too.
    if (dst.isNull() || bytes.isEmpty() || !(w > 0) || !(h > 0))
        return;
    render::DrawStretched(dst, render::DecodeCodecBytes(bytes, render::RectSize(w, h)), x, y, w, h);
}

void DrawImageFileRect(QImage& dst, const QString& path, float x, float y, float w, float h)
{
    if (dst.isNull() || !(w > 0) || !(h > 0))
        return;
    render::DrawStretched(dst, render::DecodeCodecFile(path, render::RectSize(w, h)), x, y, w, h);
}

} // namespace basGdiPlus
