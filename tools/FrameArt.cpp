/*
 * Paints decorative photo borders in code and returns each as a picture whose uncovered parts let
 * the photo show through. DrawFrame finds a painter function by style name in the table from
 * Styles, wraps the canvas, the two colours and the measures in a Sheet, and runs the painter on
 * it. The painters share the Sheet and a few helpers for mitred sides, petals, hearts and the
 * inner shadow. Band widths and ornaments are mostly fractions of the sheet size, while many pens
 * and small offsets are fixed pixel values. Layers go down back to front, so the order of the
 * drawing calls decides what covers what.
 */
#include "tools/FrameArt.h"

#include "tools/ArtStyle.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Holds the painter by reference, so it must not outlive the QPainter in DrawFrame. The painters
// assume full starts at (0, 0): they use full.width() - h directly as an x coordinate.
struct Sheet {
    QPainter& p;
    QColor main;
    QColor accent;
    QRectF full;
    qreal unit; // the shorter side
};

// The four mitred sides of a band of width b: top, right, bottom, left.
std::array<QPolygonF, 4> Sides(const QRectF& r, qreal b)
{
    // For a 100 x 80 rectangle and b = 10 the top side is (0,0), (100,0), (90,10), (10,10).
    // Neighbouring sides share their slanted edge, and callers rely on the order: even indexes are
    // the horizontal sides.
    const QRectF in = r.adjusted(b, b, -b, -b);
    return {QPolygonF({r.topLeft(), r.topRight(), in.topRight(), in.topLeft()}),
            QPolygonF({r.topRight(), r.bottomRight(), in.bottomRight(), in.topRight()}),
            QPolygonF({r.bottomRight(), r.bottomLeft(), in.bottomLeft(), in.bottomRight()}),
            QPolygonF({r.bottomLeft(), r.topLeft(), in.topLeft(), in.bottomLeft()})};
}

// count elliptic petals of radii rx, ry round c, each centred dist from it.
QPainterPath Petals(QPointF c, int count, qreal dist, qreal rx, qreal ry)
{
    QPainterPath petals;
    for (int i = 0; i < count; ++i) {
        QPainterPath e;
        // The petal is built upright above the origin and only then turned and moved. QTransform
        // applies the last call first, so points are rotated round the origin and then shifted to
        // c; with the two calls swapped, c itself would swing round the origin.
        e.addEllipse(QPointF(0, -dist), rx, ry);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 360.0 / count);
        petals.addPath(t.map(e));
    }
    // With the default odd-even rule the overlaps of neighbouring petals would become holes.
    // simplified() then merges the petals into one outline, so a pen drawn along it shows no lines
    // inside the flower.
    petals.setFillRule(Qt::WindingFill);
    return petals.simplified();
}

// A soft shadow falling from the inner edge of a band onto the photo.
void InnerShadow(Sheet& s, const QRectF& inner, qreal depth, int alpha)
{
    // One-pixel outlines step inwards and fade: depth 10 and alpha 120 give 60 for the first ring
    // and 6 for the tenth. A depth below 1 draws nothing, so the division by int(depth) is never
    // reached with zero.
    for (int i = 0; i < int(depth); ++i) {
        const int a = alpha * (int(depth) - i) / int(depth) / 2;
        s.p.setPen(QPen(QColor(0, 0, 0, a), 1));
        s.p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on a pixel row when inner has whole
        // coordinates, and keeps the first ring inside the opening.
        s.p.drawRect(inner.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5));
    }
}

// Builds a metal band in layers: a diagonal gradient, light and shade per side, grooves, rosettes,
// and last the shadow, which therefore also darkens the rosette parts that hang over the opening.
void Bevel(Sheet& s)
{
    const qreal b = s.unit * 0.07;
    const QRectF inner = s.full.adjusted(b, b, -b, -b);
    QLinearGradient metal(s.full.topLeft(), s.full.bottomRight());
    metal.setColorAt(0.0, s.main.lighter(135));
    metal.setColorAt(0.25, s.main);
    metal.setColorAt(0.45, s.accent);
    metal.setColorAt(0.6, s.main.lighter(125));
    metal.setColorAt(0.8, s.main);
    metal.setColorAt(1.0, s.accent.darker(110));
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(metal);
    s.p.drawPath(Ring(s.full, 0, inner, 0));
    // Light from the top left: lit top and left sides, shaded bottom and right.
    const auto sides = Sides(s.full, b);
    // Signed opacities in the order of Sides: a positive value is white light, a negative one
    // black shade. The top gets white at 70, the right black at 50, the bottom black at 80, the
    // left white at 45.
    const int light[] = {70, -50, -80, 45};
    for (int i = 0; i < 4; ++i) {
        s.p.setBrush(light[i] > 0 ? QColor(255, 255, 255, light[i]) : QColor(0, 0, 0, -light[i]));
        s.p.drawPolygon(sides[i]);
    }
    // Two grooves along the band.
    for (qreal f : {0.3, 0.7}) {
        const QRectF groove = s.full.adjusted(b * f, b * f, -b * f, -b * f);
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(QColor(0, 0, 0, 70), 2));
        // Adding 1 to all four edges moves the rectangle without resizing it, so the dark line
        // peeks out below and to the right of the light one and the pair reads as a groove.
        s.p.drawRect(groove.adjusted(1, 1, 1, 1));
        s.p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
        s.p.drawRect(groove);
    }
    // Rosettes at the corners and in the middle of each side.
    auto rosette = [&](QPointF c, qreal r) {
        // Petal distance 0.55 r plus half length 0.45 r makes the flower reach exactly r from c.
        const QPainterPath petals = Petals(c, 8, r * 0.55, r * 0.22, r * 0.45);
        Shadow(s.p, petals, QPointF(1.5, 2), 60, 1.5);
        Body(s.p, petals, s.main.lighter(110), 1.5);
        QPainterPath centre;
        centre.addEllipse(c, r * 0.26, r * 0.26);
        Body(s.p, centre, s.accent, 1.5);
    };
    // Rosettes sit on the centre line of the band. At a corner the radius 0.9 b exceeds the half
    // width 0.5 b, so the flower is cut by the sheet edge and reaches 0.4 b over the photo; at
    // mid-side, with 0.6 b, it passes each edge by 0.1 b.
    const qreal h = b / 2;
    for (const QPointF& c : {QPointF(h, h), QPointF(s.full.width() - h, h), QPointF(s.full.width() - h, s.full.height() - h),
                             QPointF(h, s.full.height() - h)})
        rosette(c, b * 0.9);
    for (const QPointF& c : {QPointF(s.full.width() / 2, h), QPointF(s.full.width() / 2, s.full.height() - h),
                             QPointF(h, s.full.height() / 2), QPointF(s.full.width() - h, s.full.height() / 2)})
        rosette(c, b * 0.6);
    InnerShadow(s, inner, b * 0.18, 120);
}

// Paints the four planks one at a time, each clipped to its mitred side so that the grain meets at
// an angle in the corners, then draws the joints and edges over them.
void Wood(Sheet& s)
{
    const qreal b = s.unit * 0.075;
    const QRectF inner = s.full.adjusted(b, b, -b, -b);
    const auto sides = Sides(s.full, b);
    // The seed takes in the red part of the main colour, so woods that differ in red start from
    // different seeds.
    Sequence rnd(0x5EED + s.main.red());
    for (int i = 0; i < 4; ++i) {
        const bool horizontal = i % 2 == 0;
        s.p.save();
        QPainterPath clip;
        clip.addPolygon(sides[i]);
        clip.closeSubpath();
        s.p.setClipPath(clip);
        const QRectF box = sides[i].boundingRect();
        // The gradient runs from the top or left of each plank's box, not from outside to inside:
        // the accent end lies at the inner edge of the top and left planks but at the outer edge
        // of the bottom and right ones.
        QLinearGradient across = horizontal ? QLinearGradient(box.topLeft(), box.bottomLeft())
                                            : QLinearGradient(box.topLeft(), box.topRight());
        across.setColorAt(0, s.main.lighter(118));
        across.setColorAt(0.5, s.main);
        across.setColorAt(1, s.accent);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(across);
        s.p.drawRect(box);
        // Grain: long wavy lines along the side.
        const qreal length = horizontal ? box.width() : box.height();
        for (int k = 0; k < 26; ++k) {
            // The band is divided into 26 slots and line k starts from its own slot, which spreads
            // the grain over the whole width instead of leaving it to chance.
            const qreal at = (k + rnd.Next()) / 26.0 * b;
            const qreal phase = rnd.Next() * 6.28, amp = 1.5 + rnd.Next() * 3.5, wave = 80 + rnd.Next() * 160;
            QPainterPath grain;
            for (qreal t = 0; t <= length; t += 6) {
                // wave is the wavelength in pixels, as 6.28 is about one full turn, and amp is the
                // sway to either side of the line's base position.
                const qreal off = at + amp * std::sin(t / wave * 6.28 + phase);
                const QPointF pt = horizontal ? QPointF(box.left() + t, box.top() + off) : QPointF(box.left() + off, box.top() + t);
                if (t == 0)
                    grain.moveTo(pt);
                else
                    grain.lineTo(pt);
            }
            s.p.setBrush(Qt::NoBrush);
            s.p.setPen(QPen(QColor(s.accent.darker(150).red(), s.accent.darker(150).green(), s.accent.darker(150).blue(),
                                   25 + int(rnd.Next() * 45)),
                            0.8 + rnd.Next() * 1.6));
            s.p.drawPath(grain);
        }
        // Drops the clip. Without it the joints and edges below would show only inside the last
        // plank, the left one.
        s.p.restore();
    }
    // Mitre joints and the edges of the moulding.
    s.p.setPen(QPen(QColor(0, 0, 0, 90), 1.5));
    s.p.drawLine(s.full.topLeft(), inner.topLeft());
    s.p.drawLine(s.full.topRight(), inner.topRight());
    s.p.drawLine(s.full.bottomRight(), inner.bottomRight());
    s.p.drawLine(s.full.bottomLeft(), inner.bottomLeft());
    s.p.setBrush(Qt::NoBrush);
    s.p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    s.p.drawRect(s.full.adjusted(2, 2, -2, -2));
    s.p.setPen(QPen(s.accent.darker(160), 3));
    // The 3-pixel pen is centred 1.5 pixels outside the opening, so it covers the innermost 3
    // pixels of the wood and none of the photo.
    s.p.drawRect(inner.adjusted(-1.5, -1.5, 1.5, 1.5));
    InnerShadow(s, inner, b * 0.2, 140);
}

// Merges band and scallops into one path and cuts the holes out of it before anything is painted,
// so shadow, outline and fill all follow the same lace shape.
void Lace(Sheet& s)
{
    const qreal b = s.unit * 0.075;
    const QRectF inner = s.full.adjusted(b, b, -b, -b);
    QPainterPath lace = Ring(s.full, 0, inner, 0);
    // Scallops reaching over the edge of the photo.
    const qreal r = b * 0.28;
    QPainterPath scallops;
    // The whole number of circles that fit is spread evenly over the side, so the spacing is at
    // least one diameter. On a 1000 x 1000 sheet b is 75, r is 21 and the side 850: 20 steps of
    // 42.5 pixels. As b comes from the shorter side, the count never falls below 20 and the
    // division is safe from zero.
    const int across = int(inner.width() / (r * 2));
    const int down = int(inner.height() / (r * 2));
    for (int i = 0; i <= across; ++i) {
        const qreal x = inner.left() + i * inner.width() / across;
        scallops.addEllipse(QPointF(x, inner.top()), r, r);
        scallops.addEllipse(QPointF(x, inner.bottom()), r, r);
    }
    for (int i = 0; i <= down; ++i) {
        const qreal y = inner.top() + i * inner.height() / down;
        scallops.addEllipse(QPointF(inner.left(), y), r, r);
        scallops.addEllipse(QPointF(inner.right(), y), r, r);
    }
    lace = lace.united(scallops);
    // Punched holes along the middle of the band.
    QPainterPath holes;
    const QRectF mid = s.full.adjusted(b * 0.45, b * 0.45, -b * 0.45, -b * 0.45);
    for (int i = 0; i < 48; ++i) {
        const qreal t = i / 48.0;
        const qreal len = 2 * (mid.width() + mid.height()), d = t * len;
        // Walks clockwise round mid from its top left corner, with d as the distance covered. For
        // a mid of 900 x 600 the way is 3000: hole 12 is at 750 on the top side, hole 16 at 1000
        // is 100 down the right side, and hole 24 at 1500 is the bottom right corner.
        QPointF c = d < mid.width()                      ? QPointF(mid.left() + d, mid.top())
                    : d < mid.width() + mid.height()     ? QPointF(mid.right(), mid.top() + d - mid.width())
                    : d < 2 * mid.width() + mid.height() ? QPointF(mid.right() - (d - mid.width() - mid.height()), mid.bottom())
                                                         : QPointF(mid.left(), mid.bottom() - (d - 2 * mid.width() - mid.height()));
        holes.addEllipse(c, b * 0.08, b * 0.08);
    }
    // Subtracting the holes, rather than painting dots, leaves them transparent so that the photo
    // shows through.
    lace = lace.subtracted(holes);
    QLinearGradient fill(s.full.topLeft(), s.full.bottomRight());
    fill.setColorAt(0, s.main.lighter(108));
    fill.setColorAt(1, s.main.darker(106));
    Shadow(s.p, lace, QPointF(2, 3), 40, 1.5);
    s.p.setPen(QPen(s.accent, 1.5));
    s.p.setBrush(fill);
    s.p.drawPath(lace);
    // Flowers in the corners.
    auto flower = [&](QPointF c, qreal size) {
        const QPainterPath shape = Petals(c, 5, size * 0.5, size * 0.3, size * 0.5);
        Shadow(s.p, shape, QPointF(1.5, 2.5), 50, 1.5);
        Body(s.p, shape, s.accent, 1.5);
        QPainterPath heart;
        heart.addEllipse(c, size * 0.2, size * 0.2);
        Body(s.p, heart, QColor(0xFF, 0xD5, 0x4A), 1);
    };
    for (const QPointF& c : {QPointF(b, b), QPointF(s.full.width() - b, b), QPointF(s.full.width() - b, s.full.height() - b),
                             QPointF(b, s.full.height() - b)}) {
        flower(c, b * 0.9);
        // The two small flowers stand 1.1 b from the corner flower, and the comparison with the
        // sheet's middle turns the offset inwards at whichever corner c is.
        flower(c + QPointF(c.x() < s.full.width() / 2 ? b * 1.1 : -b * 1.1, 0), b * 0.5);
        flower(c + QPointF(0, c.y() < s.full.height() / 2 ? b * 1.1 : -b * 1.1), b * 0.5);
    }
}

// Samples the well-known heart curve every 2 degrees. The curve is 32 units wide and its tip lies
// 17 below the origin, so with size 340 the heart is 320 wide and its tip 170 below centre. centre
// is the origin of the curve, not the middle of its bounding box; y is subtracted because Qt's y
// axis points down.
QPainterPath HeartPath(QPointF centre, qreal size)
{
    QPainterPath heart;
    for (int i = 0; i <= 360; i += 2) {
        const qreal t = i * M_PI / 180;
        const qreal x = 16 * std::pow(std::sin(t), 3);
        const qreal y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        const QPointF pt(centre.x() + x * size / 34, centre.y() - y * size / 34);
        if (i == 0)
            heart.moveTo(pt);
        else
            heart.lineTo(pt);
    }
    heart.closeSubpath();
    return heart;
}

void Heart(Sheet& s)
{
    // The window is sized from the shorter side, so it keeps its proportions on a wide or tall
    // sheet and the cover fills the rest.
    const QPainterPath window = HeartPath(s.full.center() + QPointF(0, s.unit * 0.02), s.unit * 0.98);
    QPainterPath cover;
    cover.addRect(s.full);
    cover = cover.subtracted(window);
    QRadialGradient fill(s.full.center(), s.full.width() * 0.7);
    fill.setColorAt(0, s.main.lighter(115));
    fill.setColorAt(1, s.accent);
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(fill);
    s.p.drawPath(cover);
    s.p.save();
    // The cover doubles as the clip, which stops the scattered hearts from spilling into the
    // window. It is lifted again before the rim, whose strokes lie half over the photo.
    s.p.setClipPath(cover);
    Sequence rnd(0x4EA7);
    for (int i = 0; i < 70; ++i) {
        const QPointF c(rnd.Next() * s.full.width(), rnd.Next() * s.full.height());
        const qreal size = s.unit * (0.015 + rnd.Next() * 0.03);
        s.p.setBrush(QColor(255, 255, 255, 40 + int(rnd.Next() * 70)));
        s.p.drawPath(HeartPath(c, size));
    }
    s.p.restore();
    // A glowing rim round the window.
    for (int i = 4; i >= 1; --i) {
        s.p.setBrush(Qt::NoBrush);
        s.p.setPen(QPen(QColor(255, 255, 255, 40 * (5 - i)), i * 3.0));
        s.p.drawPath(window);
    }
    s.p.setPen(QPen(s.accent.darker(130), 2));
    s.p.drawPath(window);
}

void Film(Sheet& s)
{
    const qreal w = s.full.width(), h = s.full.height();
    const qreal band = h * 0.11, side = w * 0.025;
    QPainterPath strip = Ring(s.full, 0, QRectF(side, band, w - 2 * side, h - 2 * band), 6);
    const qreal holeW = band * 0.36, holeH = band * 0.42, pitch = holeW * 2.1;
    // Starts half a pitch in and stops before a hole would cross the right edge. At height 1000
    // the band is 110, a hole 39.6 wide and the pitch about 83.
    for (qreal x = pitch / 2; x + holeW < w; x += pitch) {
        // Holes are cut out of the path, so the photo is visible through them, and the gradient
        // below must be painted only after this loop.
        strip = strip.subtracted(RoundRect(QRectF(x, band * 0.14, holeW, holeH), holeW * 0.2));
        strip = strip.subtracted(RoundRect(QRectF(x, h - band * 0.14 - holeH, holeW, holeH), holeW * 0.2));
    }
    QLinearGradient fill(0, 0, 0, h);
    fill.setColorAt(0, s.main.lighter(160));
    fill.setColorAt(0.1, s.main);
    fill.setColorAt(0.9, s.main);
    fill.setColorAt(1, s.main.lighter(160));
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(fill);
    s.p.drawPath(strip);
    const QFont font = UiFont(band * 0.22, true);
    s.p.setBrush(s.accent);
    for (int i = 0; i < 4; ++i) {
        const QString mark = QStringLiteral("KOVEX 400  ▶ %1").arg(12 + i);
        s.p.drawPath(TextPath(mark, font, QPointF(w * (0.06 + i * 0.25), band * 0.86)));
        s.p.drawPath(TextPath(QStringLiteral("%1A").arg(12 + i), font, QPointF(w * (0.16 + i * 0.25), h - band * 0.66)));
    }
    // This must be the same rectangle as the opening given to Ring above, or the shadow leaves the
    // edge of the strip.
    InnerShadow(s, QRectF(side, band, w - 2 * side, h - 2 * band), 6, 160);
}

void Polaroid(Sheet& s)
{
    const qreal w = s.full.width(), h = s.full.height();
    const qreal m = w * 0.05, bottom = h * 0.17;
    // Leaves an equal fraction of the width at the left, right and top and a deep margin below: a
    // 1000 x 1000 sheet gets a 900 x 780 window at (50, 50) with 170 under it.
    const QRectF window(m, m, w - 2 * m, h - m - bottom);
    QLinearGradient paper(0, 0, w, h);
    paper.setColorAt(0, s.main);
    paper.setColorAt(1, s.main.darker(104));
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(paper);
    s.p.drawPath(Ring(s.full, 0, window, 0));
    InnerShadow(s, window, 8, 110);
    s.p.setBrush(Qt::NoBrush);
    s.p.setPen(QPen(QColor(0, 0, 0, 40), 2));
    s.p.drawRect(s.full.adjusted(1, 1, -1, -1));
    // Two strips of tape hold the print.
    for (int side = 0; side < 2; ++side) {
        s.p.save();
        // Moving the origin first makes each strip turn about its own middle, since the tape
        // rectangle is centred on (0, 0). The opposite angles lay both strips diagonally across
        // their top corners.
        s.p.translate(side == 0 ? w * 0.07 : w * 0.93, h * 0.05);
        s.p.rotate(side == 0 ? -35 : 35);
        const QRectF tape(-w * 0.08, -h * 0.025, w * 0.16, h * 0.05);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(QColor(s.accent.red(), s.accent.green(), s.accent.blue(), 190));
        s.p.drawRect(tape);
        s.p.setBrush(QColor(255, 255, 255, 50));
        // Lightens only the upper 40 percent of the tape, as a sheen.
        s.p.drawRect(tape.adjusted(0, 0, 0, -tape.height() * 0.6));
        s.p.restore();
    }
}

void Mat(Sheet& s)
{
    const qreal b = s.unit * 0.09;
    const QRectF window = s.full.adjusted(b, b, -b, -b);
    const qreal radius = s.unit * 0.045;
    QLinearGradient card(s.full.topLeft(), s.full.bottomRight());
    card.setColorAt(0, s.main);
    card.setColorAt(1, s.main.darker(105));
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(card);
    s.p.drawPath(Ring(s.full, 0, window, radius));
    // The cut edge of the mat: a light bevel and a fine line.
    s.p.setBrush(Qt::NoBrush);
    s.p.setPen(QPen(QColor(255, 255, 255, 230), 4));
    // Growing the radius by the same amount as the rectangle keeps the curves concentric with the
    // opening; the fine accent line below does the same with 0.35 b.
    s.p.drawRoundedRect(window.adjusted(-3, -3, 3, 3), radius + 3, radius + 3);
    s.p.setPen(QPen(s.accent, 1.5));
    s.p.drawRoundedRect(window.adjusted(-b * 0.35, -b * 0.35, b * 0.35, b * 0.35), radius + b * 0.35, radius + b * 0.35);
    s.p.setPen(QPen(QColor(0, 0, 0, 70), 2));
    s.p.drawRoundedRect(window.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    s.p.setPen(QPen(s.accent.darker(120), 2));
    s.p.drawRect(s.full.adjusted(1, 1, -1, -1));
}

// Lays a dusk over the outer part of the sheet and scatters stars there; unlike the other styles
// it has no cut window, just a gradient that is fully transparent in the middle.
void Starry(Sheet& s)
{
    QRadialGradient dusk(s.full.center(), s.full.width() * 0.62);
    const QColor m = s.main;
    // Eased in, so that the edge of the clear middle shows no band.
    dusk.setColorAt(0.0, QColor(m.red(), m.green(), m.blue(), 0));
    for (int i = 0; i <= 10; ++i) {
        const qreal t = i / 10.0;
        // The smooth step keeps alpha at 0 up to 0.6 of the radius, passes 122 at 0.8 and ends at
        // 245. On a sheet 1600 wide the radius is 992 and the darkening starts about 595 pixels
        // from the centre.
        dusk.setColorAt(0.6 + 0.4 * t, QColor(m.red(), m.green(), m.blue(), int(245 * t * t * (3 - 2 * t))));
    }
    s.p.setPen(Qt::NoPen);
    s.p.setBrush(dusk);
    s.p.drawRect(s.full);
    Sequence rnd(0x57A5);
    const QPointF c = s.full.center();
    const qreal reach = s.full.width() * 0.62;
    int placed = 0;
    // Many tries are rejected below, so the cap on attempts guarantees an end even if 220 stars
    // are never placed.
    for (int i = 0; i < 4000 && placed < 220; ++i) {
        const QPointF pt(rnd.Next() * s.full.width(), rnd.Next() * s.full.height());
        const qreal d = std::hypot(pt.x() - c.x(), pt.y() - c.y()) / reach;
        // No star falls nearer than 0.68 of the reach. Beyond that the limit grows with distance:
        // 0.25 at 0.7, 0.5 at 0.8 and 1 at 1.0, so stars thicken towards the corners.
        if (d < 0.68 || rnd.Next() > (d - 0.6) * 2.5)
            continue;
        ++placed;
        const qreal r = 0.8 + rnd.Next() * 2.2;
        const int a = 120 + int(rnd.Next() * 135);
        s.p.setBrush(QColor(s.accent.red(), s.accent.green(), s.accent.blue(), a));
        s.p.drawEllipse(pt, r, r);
        // Every 18th star also gets a four-pointed sparkle, at most 12 for 220 stars.
        if (placed % 18 == 0) {
            s.p.setBrush(QColor(255, 250, 230, 230));
            s.p.drawPath(Star(pt, r * 5, r * 0.9, 4));
        }
    }
}

using Painter = std::function<void(Sheet&)>;

// The single list of styles: a row here is enough for both FrameStyles and DrawFrame. The table is
// built on the first call, and as a std::map it is sorted, so FrameStyles returns the names
// alphabetically, not in the order written.
const std::map<QString, Painter>& Styles()
{
    static const std::map<QString, Painter> styles = {
        {"bevel", Bevel}, {"wood", Wood}, {"lace", Lace},   {"heart", Heart},
        {"film", Film},   {"polaroid", Polaroid}, {"mat", Mat}, {"starry", Starry},
    };
    return styles;
}

} // namespace

QStringList FrameStyles()
{
    QStringList names;
    for (const auto& [name, painter] : Styles())
        names << name;
    return names;
}

QImage DrawFrame(const QString& style, QColor main, QColor accent, int width, int height)
{
    const auto it = Styles().find(style);
    // Sheets under 64 pixels on either side are refused as well as unknown names, so callers must
    // check for a null image.
    if (it == Styles().end() || width < 64 || height < 64)
        return {};
    QImage img = Canvas(width, height);
    QPainter p(&img);
    Prepare(p);
    Sheet sheet{p, main, accent, QRectF(0, 0, width, height), qreal(std::min(width, height))};
    it->second(sheet);
    // Ends painting before the image is handed out; otherwise the painter would still be active on
    // it while the return value is made.
    p.end();
    return img;
}

} // namespace art
