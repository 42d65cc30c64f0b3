/*
 * Draws a text as filled and outlined glyph paths into an image, reports which pixels such a
 * drawing can touch, and renders a text alone to PNG bytes. TextFillFor copies what the fills need
 * out of the model, so DrawTextPath works without it. DrawTextPath lays the text out, fills it
 * glyph by glyph with the brush chosen for the pattern, then strokes the outline on top.
 * TextPathArea repeats that layout without drawing, so the two agree only when given the same
 * text, font, rectangle and outline values. The decoded rainbow tile is kept per thread between
 * calls.
 */
#include "render/TextPath.h"

#include "platform/Rounding.h"
#include "project/model/AppModel.h"
#include "render/Background.h"
#include "render/TextPathLayout.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace basGdiPlus {

namespace {

// The rainbow texture laid out for mirrored tiling across x (each second tile flipped), decoded
// once per texture rather than once per text.
QImage MirroredTile(const QByteArray& bytes)
{
    thread_local QByteArray cachedBytes;
    thread_local QImage cachedTile;
    // The same buffer and size settle the usual case at once; contents are compared only when the
    // buffer differs.
    const bool sameData = bytes.constData() == cachedBytes.constData() && bytes.size() == cachedBytes.size();
    if (!sameData && bytes != cachedBytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QImage texture = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cachedTile = QImage();
        if (!texture.isNull()) {
            cachedTile = QImage(texture.width() * 2, texture.height(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&cachedTile);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, texture);
            // With the flipped copy in the right half, plain repetition by the brush gives
            // original, flipped, original and so on.
            p.drawImage(texture.width(), 0, texture.mirrored(true, false));
        }
    }
    // Kept after a failed decode too, so the null tile is returned again without another attempt.
    // Holding the array also keeps its buffer alive, so an equal address in the test above cannot
    // belong to newer data.
    cachedBytes = bytes;
    return cachedTile;
}

// No brush means no fill: an unknown pattern, or a texture that is empty or cannot be decoded.
// DrawTextPath still strokes the outline then.
std::optional<QBrush> FillBrush(int pattern, const QRectF& rect, const TextFillContext& fill, uint32_t colour1,
                                uint32_t colour2)
{
    if (pattern == 0)
        return QBrush(QColor::fromRgba(colour1));
    if (pattern == 2) {
        if (fill.RainbowTexture.isEmpty())
            return std::nullopt;
        const QImage tile = MirroredTile(fill.RainbowTexture);
        if (tile.isNull())
            return std::nullopt;
        QBrush brush(tile);
        // The texture is sized for the full screen, so a smaller composition shrinks it alike: 960
        // x 540 on a 1920 x 1080 screen scales it by 0.5 each way.
        if (fill.PicSourceWidth != fill.ScreenWidthPx && fill.ScreenWidthPx > 0 && fill.ScreenHeightPx > 0)
            brush.setTransform(QTransform::fromScale(static_cast<double>(fill.PicSourceWidth) / fill.ScreenWidthPx,
                                                     static_cast<double>(fill.PicSourceHeight) / fill.ScreenHeightPx));
        return brush;
    }
    if (pattern < 4 || pattern > 18 || pattern % 2 != 0)
        return std::nullopt;
    // Patterns 4 to 10 give k 0 to 3; 12 to 18 give 4 to 7 and reuse the same four modes with 2.0
    // in place of 1.0. Pattern 14, for example, gives k = 5, so mode 1 with 2.0.
    const int k = pattern / 2 - 2;
    if (k < 4)
        return GradientBrush(GradientRectForMode(rect, k, 1.0f, true), k, colour1, colour2);
    return GradientBrush(GradientRectForMode(rect, k - 4, 2.0f, true), k - 4, colour1, colour2);
}

// The pen centred on the glyph edges, drawn glyph by glyph: the rasterizer's cost grows faster
// than the size of the path it fills, and one glyph's stroke never needs another's. The strokes
// are filled opaque into a layer that is then scaled to the pen's alpha and laid over the target,
// so that where two glyphs' strokes meet the pen is not blended twice (and opaque spans are cheaper).
QRect StrokeArea(const TextPathLayout& layout, int width, QSize target)
{
    // Grown by the full pen width, although a centred pen reaches only half of it past a straight
    // edge; the rest is room for joins and smoothed edges.
    return layout.Path.boundingRect().adjusted(-width, -width, width, width).toAlignedRect().intersected(QRect(QPoint(0, 0), target));
}

void StrokeOutline(QPainter& painter, const TextPathLayout& layout, int width, uint32_t colour)
{
    const QRect area = StrokeArea(layout, width, QSize(painter.device()->width(), painter.device()->height()));
    if (area.isEmpty() || qAlpha(colour) == 0)
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, painter.testRenderHint(QPainter::Antialiasing));
        // Glyphs keep their target coordinates; the shift puts the area's corner at the layer's
        // origin, and drawing the layer at that corner undoes it.
        p.translate(-area.topLeft());
        const QColor opaque = QColor::fromRgba(colour | 0xFF000000u);
        for (const PlacedGlyph& glyph : layout.Glyphs)
            p.fillPath(GlyphStroke(glyph, width), opaque);
    }
    // Scaled to the pen's alpha exactly (an opacity would round it).
    const uint32_t alpha = qAlpha(colour);
    if (alpha != 255) {
        for (int y = 0; y < layer.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
            for (int x = 0; x < layer.width(); ++x) {
                const QRgb v = line[x];
                if (v == 0)
                    continue;
                // Adding 127 rounds the division to the nearest value: at alpha 170, 255 becomes
                // 170 and 100 becomes 67. The pixels are premultiplied, so colour and alpha must
                // all be scaled by the same factor.
                auto scale = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
                line[x] = qRgba(static_cast<int>(scale(qRed(v))), static_cast<int>(scale(qGreen(v))),
                                static_cast<int>(scale(qBlue(v))), static_cast<int>(scale(qAlpha(v))));
            }
        }
    }
    painter.drawImage(area.topLeft(), layer);
}

} // namespace

TextFillContext TextFillFor(const AppModel& model, int picSourceWidth, int picSourceHeight)
{
    TextFillContext fill;
    fill.RainbowTexture = model.Pkg.RainbowTexture;
    fill.PicSourceWidth = picSourceWidth;
    fill.PicSourceHeight = picSourceHeight;
    fill.ScreenWidthPx = model.Env.ScreenWidthPx;
    fill.ScreenHeightPx = model.Env.ScreenHeightPx;
    return fill;
}

QRectF ClampTextRect(const QRectF& rect, QSize area)
{
    const double maxW = std::max(0, area.width());
    const double maxH = std::max(0, area.height());
    // The finite test comes first because clamp would let NaN through; infinities become 0 too,
    // not the limit. For a 1920 wide area, a width of 3000 becomes 1920, and x is held to
    // -1920..3840, so a text may still lie partly or wholly outside.
    auto side = [](double v, double max) { return std::isfinite(v) ? std::clamp(v, 0.0, max) : 0.0; };
    auto corner = [](double v, double max) { return std::isfinite(v) ? std::clamp(v, -max, 2 * max) : 0.0; };
    return QRectF(corner(rect.x(), maxW), corner(rect.y(), maxH), side(rect.width(), maxW), side(rect.height(), maxH));
}

void DrawTextPath(QImage& target, const TextFillContext& fill, const QString& text, int align,
                  const QString& fontName, double emSize, int style, const QRectF& layoutRect,
                  int outlineWidth, int pattern, bool noOutline, uint32_t colour1, uint32_t colour2,
                  uint32_t outlineColour, bool antialias, bool clear)
{
    if (target.isNull())
        return;
    QPainter painter(&target);
    if (clear) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Source mode replaces the old pixels with black at alpha 1; blending would leave them
        // nearly unchanged. This happens before the layout, so an empty text still clears the
        // target.
        painter.fillRect(target.rect(), QColor::fromRgba(0x01000000));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialias);

    const TextPathLayout layout = LayoutTextPath(text, fontName, emSize, style, layoutRect, align);
    if (layout.Path.isEmpty())
        return;
    // The brush is built once from the layout rectangle, not from each glyph, so a gradient or
    // texture runs on across the whole text.
    if (const auto brush = FillBrush(pattern, layoutRect, fill, colour1, colour2)) {
        // Glyph by glyph, like the outline; glyphs do not share contours.
        for (const PlacedGlyph& glyph : layout.Glyphs)
            painter.fillPath(glyph.Outline, *brush);
    }
    // Stroked after the fill, so the inner half of the pen covers the glyph's edge.
    if (outlineWidth >= 1 && !noOutline)
        StrokeOutline(painter, layout, outlineWidth, outlineColour);
}

// DrawPreview restores and redraws only such areas, so one that is too small would leave pixels of
// the old text behind. The pattern is not asked for: the fill's box counts even if no brush
// results.
QRect TextPathArea(QSize target, const QString& text, int align, const QString& fontName, double emSize, int style,
                   const QRectF& layoutRect, int outlineWidth, bool noOutline)
{
    const TextPathLayout layout = LayoutTextPath(text, fontName, emSize, style, layoutRect, align);
    if (layout.Path.isEmpty())
        return QRect();
    // Anti-aliased filling reaches the pixels the outlines' box touches; the pen stays in its layer.
    const QRect fill = layout.Path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), target));
    if (outlineWidth < 1 || noOutline)
        return fill;
    return fill.united(StrokeArea(layout, outlineWidth, target));
}

QByteArray RenderTextToPngBytes(const TextFillContext& fill, const QString& text, int align,
                                const QString& fontName, double emSize, int style, const QRectF& rect,
                                int outlineWidth, int pattern, bool noOutline, uint32_t colour1,
                                uint32_t colour2, uint32_t outlineColour)
{
    // Only the size of rect matters; the text is laid out from the picture's own corner. A side
    // that rounds to 0, such as 0.4, gives an empty array.
    const int64_t w = platform::RoundHalfEven(rect.width());
    const int64_t h = platform::RoundHalfEven(rect.height());
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767)
        return QByteArray();
    QImage picture(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QByteArray();
    // A new QImage has undefined pixels, and DrawTextPath is called without clearing.
    picture.fill(Qt::transparent);
    DrawTextPath(picture, fill, text, align, fontName, emSize, style, QRectF(0, 0, static_cast<double>(w), static_cast<double>(h)),
                 outlineWidth, pattern, noOutline, colour1, colour2, outlineColour, true, false);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A failed write may leave part of a PNG in bytes, so an empty array is returned instead.
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}

} // namespace basGdiPlus
