/*
 * Supplies the common look of the pictures: a blank canvas, font setup, path builders and painters
 * that shade whatever path they are given. A caller builds a path with RoundRect, Ring, Star or
 * CentredText, then can paint Shadow first and Body over it, so that the dark shape shows just
 * where it sticks out. Body, Shadow and Landscape put the painter back as they found it, while the
 * hints set by Prepare stay. The only state kept between calls is the counter inside Sequence.
 */
#include "tools/ArtStyle.h"

#include <QFontDatabase>
#include <QLinearGradient>

#include <cmath>

namespace art {

namespace {
const char* const FontFamily = "WenQuanYi Micro Hei";
}

QImage Canvas(int width, int height)
{
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill stray pixels would show
    // through.
    img.fill(Qt::transparent);
    return img;
}

void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

QFont UiFont(qreal pixelSize, bool bold)
{
    QFont f(FontFamily);
    // Qt accepts only pixel sizes above zero, so 0.4, which rounds to 0, becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool FontAvailable()
{
    // Qt silently substitutes another family for a missing one, so the name itself is looked up.
    return QFontDatabase::families().contains(FontFamily);
}

void Body(QPainter& p, const QPainterPath& path, QColor base, qreal outline)
{
    const QRectF r = path.boundingRect();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, base.lighter(135));
    fill.setColorAt(0.55, base);
    fill.setColorAt(1, base.darker(125));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    // The gloss is a plain rectangle; this clip trims it to the path, and intersecting keeps any
    // clip the caller had set.
    p.setClipPath(path, Qt::IntersectClip);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.55));
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.55));
    p.restore();
    // Stroked after the restore, since the clip would cut away the outer half of the line.
    if (outline > 0) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(base.darker(165), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.restore();
    }
}

void Shadow(QPainter& p, const QPainterPath& path, QPointF offset, int alpha, qreal spread)
{
    p.save();
    p.translate(offset);
    p.setBrush(Qt::NoBrush);
    // Widest and faintest first: alpha 40 gives strokes of alpha 10, 13 and 20 at three, two and
    // one times spread, which build up towards the edge.
    for (int i = 3; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, alpha / (i + 1)), spread * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alpha));
    p.drawPath(path);
    p.restore();
}

QPainterPath RoundRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Ring(const QRectF& outer, qreal outerRadius, const QRectF& inner, qreal innerRadius)
{
    QPainterPath path = RoundRect(outer, outerRadius);
    path.addPath(RoundRect(inner, innerRadius));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QPainterPath Star(QPointF centre, qreal outerRadius, qreal innerRadius, int points)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = i % 2 == 0 ? outerRadius : innerRadius;
        // Starts straight up, as y grows downwards, and alternates the radii: five points step by
        // 36 degrees, so the outer tips are 72 degrees apart.
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath TextPath(const QString& text, const QFont& font, QPointF origin)
{
    QPainterPath path;
    path.addText(origin, font, text);
    return path;
}

QPainterPath CentredText(const QString& text, const QFont& font, const QRectF& rect)
{
    QPainterPath path = TextPath(text, font, QPointF(0, 0));
    const QRectF b = path.boundingRect();
    // Centres the ink itself, not the advance width or line height, so side bearings don't push a
    // glyph off centre.
    path.translate(rect.center() - b.center());
    return path;
}

void Landscape(QPainter& p, const QRectF& pic)
{
    p.save();
    QLinearGradient sky(pic.topLeft(), pic.bottomLeft());
    sky.setColorAt(0, QColor(0x5F, 0xB8, 0xF5));
    sky.setColorAt(1, QColor(0xC8, 0xEB, 0xFF));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(pic);
    p.setClipRect(pic, Qt::IntersectClip);
    p.setBrush(QColor(0xFF, 0xD2, 0x4D));
    p.drawEllipse(QPointF(pic.right() - pic.width() * 0.25, pic.top() + pic.height() * 0.3), pic.height() * 0.16,
                  pic.height() * 0.16);
    QPainterPath hills;
    hills.moveTo(pic.bottomLeft());
    hills.lineTo(pic.left(), pic.bottom() - pic.height() * 0.35);
    hills.quadTo(pic.left() + pic.width() * 0.3, pic.top() + pic.height() * 0.25, pic.left() + pic.width() * 0.55,
                 pic.bottom() - pic.height() * 0.3);
    hills.quadTo(pic.left() + pic.width() * 0.8, pic.bottom() - pic.height() * 0.55, pic.right(),
                 pic.bottom() - pic.height() * 0.25);
    hills.lineTo(pic.bottomRight());
    hills.closeSubpath();
    QLinearGradient grass(pic.topLeft(), pic.bottomLeft());
    grass.setColorAt(0, QColor(0x7E, 0xD3, 0x57));
    grass.setColorAt(1, QColor(0x2E, 0x8B, 0x3A));
    p.setBrush(grass);
    p.drawPath(hills);
    p.restore();
}

double Sequence::Next()
{
    // Unsigned overflow wraps modulo 2^32, so a seed gives the same sequence everywhere. The shift
    // leaves 24 bits, at most 16777215, which keeps the quotient below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1u << 24);
}

} // namespace art
