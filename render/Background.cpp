/*
 * Paints a slide's backdrop: DrawBackground picks a picture, a flat colour or a gradient from the
 * settings, and the last two both end in FillGradientBackground. That sizes a rectangle with
 * GradientRectForMode, turns it into a brush with GradientBrush and fills the whole image with it.
 * A flat colour is a gradient whose two ends are equal.
 */
#include "render/Background.h"

#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/PictureLoad.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace basGdiPlus {

// For 640 x 480 and divisor 2, modes 2 and 3 give 320 x 240 with keepAspect and 240 x 240 without.
QRectF GradientRectForMode(const QRectF& rect, int32_t mode, float divisor, bool keepAspect)
{
    // Single precision, as the layout rectangles are.
    const float w = static_cast<float>(rect.width());
    const float h = static_cast<float>(rect.height());
    float nw = w, nh = h;
    switch (mode) {
    case 0: nw = w / divisor; break;
    case 1: nh = h / divisor; break;
    case 2:
    case 3:
        if (keepAspect) {
            nw = w / divisor;
            nh = h / divisor;
        } else {
            nw = nh = std::min(w, h) / divisor;
        }
        break;
    default: break;
    }
    return QRectF(rect.x(), rect.y(), nw, nh);
}

std::optional<QBrush> GradientBrush(const QRectF& r, int32_t mode, uint32_t argb1, uint32_t argb2)
{
    // The mode indexes Ends below; the negated comparisons also turn away NaN sizes.
    if (mode < 0 || mode > 3 || !(r.width() > 0.0) || !(r.height() > 0.0))
        return std::nullopt;
    // The gradient runs across the unit square and is stretched over the rectangle, so that the
    // diagonal modes join opposite corners whatever the aspect ratio.
    static const QPointF Ends[4][2] = {
        {{0, 0}, {1, 0}}, // horizontal
        {{0, 0}, {0, 1}}, // vertical
        {{0, 0}, {1, 1}}, // forward diagonal
        {{1, 0}, {0, 1}}, // backward diagonal
    };
    QLinearGradient g(Ends[mode][0], Ends[mode][1]);
    g.setColorAt(0, render::QColorFromArgb(argb1));
    g.setColorAt(1, render::QColorFromArgb(argb2));
    g.setSpread(QGradient::ReflectSpread); // the flipped tiling past the brush rectangle
    QBrush brush(g);
    // Maps unit point (u, v) to (x + u x width, y + v x height): for a 200 x 100 rectangle at (10,
    // 20), (1, 1) lands on (210, 120).
    brush.setTransform(QTransform(r.width(), 0, 0, r.height(), r.x(), r.y()));
    return brush;
}

void FillGradientBackground(QImage& pic, int32_t mode, uint32_t argb1, uint32_t argb2)
{
    if (pic.isNull() || mode < 0 || mode > 3)
        return;
    const QRectF r = GradientRectForMode(QRectF(0, 0, pic.width(), pic.height()), mode, 1.0f, true);
    const std::optional<QBrush> brush = GradientBrush(r, mode, argb1, argb2);
    if (!brush)
        return;
    QPainter p(&pic);
    p.fillRect(QRectF(0, 0, pic.width(), pic.height()), *brush);
}

} // namespace basGdiPlus

void DrawBackground(AppModel& model, QImage& pic)
{
    const ProjectSettings& s = model.Settings;
    // A BackGroundSet of "3" with an empty or single-blank path falls through to the flat colour,
    // since it is not "2".
    if (!s.BackGroundPicture.isEmpty() && s.BackGroundPicture != QLatin1String(" ") && s.BackGroundSet == QLatin1String("3")) {
        render::DrawPictureByExtension(pic, s.BackGroundPicture, s.BackgroundDrawScale, 0, 0);
        return;
    }
    if (s.BackGroundSet != QLatin1String("2")) {
        // ColorToArgb swaps the byte order: 0x00FF0000, blue in the settings, becomes 0xFF0000FF.
        const uint32_t solid = basGdiPlus::ColorToArgb(s.SolidColor, 255);
        basGdiPlus::FillGradientBackground(pic, 0, solid, solid);
        return;
    }
    basGdiPlus::FillGradientBackground(pic, s.BackgroundGradientMode, basGdiPlus::ColorToArgb(s.BeginColor, 255),
                                       basGdiPlus::ColorToArgb(s.EndColor, 255));
}
