/*
 * Draws square button pictures by name. DrawButtonFace looks the name up in the table behind
 * Glyphs, scales a painter so that a 100 x 100 box fills the canvas less a margin, and hands the
 * table's function a Pen with the painter, the base colour and the line weight. Those functions
 * compose their picture from the shared shapes above the table, such as PhotoCard, Folder, Monitor
 * and Badge, and later shapes cover earlier ones, so the order of calls decides what is in front.
 * A name missing from the table gives a null image, which callers have to check for.
 */
#include "tools/ButtonArt.h"

#include "tools/ArtStyle.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace art {

namespace {

// Glyphs are drawn in a 100 x 100 box; small faces get heavier lines so they stay crisp.
struct Pen {
    // A reference, so a copied Pen still draws with the same painter, which has to outlive it.
    QPainter& p;
    QColor base;
    // In box units, so the width in pixels follows the face: 4.5 at size 24 comes to about 0.95
    // pixel, 2.5 at size 64 to about 1.3.
    qreal outline;
    bool small;
};

const QColor Gold(0xF5, 0xB8, 0x23);
const QColor Green(0x3C, 0xB3, 0x4A);
const QColor Red(0xE0, 0x3B, 0x3B);
const QColor Ink(0x2E, 0x3A, 0x4A);

// The round caps reach half the width beyond both ends, so a line whose ends coincide comes out as
// a dot; the clock uses that for its hub.
void Line(QPainter& p, QPointF a, QPointF b, QColor c, qreal width)
{
    p.save();
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
    p.restore();
}

// Moves the origin to the centre of r before rotating, so the card turns in place and everything
// below uses coordinates around 0,0. The shadow is drawn inside the rotation, so its offset turns
// with the card.
void PhotoCard(Pen& g, const QRectF& r, qreal angle)
{
    QPainter& p = g.p;
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF card(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    Shadow(p, RoundRect(card, 4), QPointF(1.5, 2.5), 40, g.small ? 2 : 1.5);
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB1), g.outline * 0.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 4, 4);
    // White border around the picture, wider on small faces. It is taken off both sides: a 58 x 46
    // card with 5 leaves a picture of 48 x 36.
    const qreal m = g.small ? 7 : 5;
    const QRectF pic = card.adjusted(m, m, -m, -m);
    Landscape(p, pic);
    p.restore();
}

enum class BadgeKind { Plus, Minus, Check, Star, Begin, End };

// A coloured disc with a white sign whose parts are all fractions of r, so the badge scales as a
// whole. Red marks Minus and End, gold marks Star and the other kinds are green.
void Badge(Pen& g, QPointF c, qreal r, BadgeKind kind)
{
    QPainter& p = g.p;
    const QColor colour = kind == BadgeKind::Minus || kind == BadgeKind::End ? Red
                          : kind == BadgeKind::Star                          ? Gold
                                                                             : Green;
    QPainterPath circle;
    circle.addEllipse(c, r, r);
    p.save();
    // This white stroke sets the badge off from the shape behind it. It has to come before Body,
    // which covers its inner part, and be wider than the body's outline: 3 against 2 on large
    // faces leaves a rim of 0.5 outside.
    p.setPen(QPen(Qt::white, g.small ? 5 : 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(circle);
    p.restore();
    Body(p, circle, colour, g.outline * 0.8);
    const qreal w = r * 0.36;
    switch (kind) {
    case BadgeKind::Plus:
        Line(p, c - QPointF(r * 0.5, 0), c + QPointF(r * 0.5, 0), Qt::white, w);
        Line(p, c - QPointF(0, r * 0.5), c + QPointF(0, r * 0.5), Qt::white, w);
        break;
    case BadgeKind::Minus:
        Line(p, c - QPointF(r * 0.5, 0), c + QPointF(r * 0.5, 0), Qt::white, w);
        break;
    // The braces give tick a scope of its own; without them the later case labels would jump past
    // its initialisation, which C++ doesn't allow.
    case BadgeKind::Check: {
        QPainterPath tick;
        tick.moveTo(c + QPointF(-r * 0.5, 0));
        tick.lineTo(c + QPointF(-r * 0.12, r * 0.4));
        tick.lineTo(c + QPointF(r * 0.52, -r * 0.4));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.restore();
        break;
    }
    case BadgeKind::Star:
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // BadgeKind is a scoped enum, so plain Star still means the path function here. With r 20
        // the radii are 12.4 and 5.4.
        p.drawPath(Star(c, r * 0.62, r * 0.27));
        p.restore();
        break;
    case BadgeKind::Begin: {
        QPainterPath tri;
        // The triangle reaches further right than left so that its centre of mass, not its
        // bounding box, sits near c; a box-centred one would look shifted to the left.
        tri.moveTo(c + QPointF(-r * 0.3, -r * 0.48));
        tri.lineTo(c + QPointF(r * 0.52, 0));
        tri.lineTo(c + QPointF(-r * 0.3, r * 0.48));
        tri.closeSubpath();
        p.fillPath(tri, Qt::white);
        break;
    }
    case BadgeKind::End:
        p.fillRect(QRectF(c.x() - r * 0.38, c.y() - r * 0.38, r * 0.76, r * 0.76), Qt::white);
        break;
    }
}

// r is the bezel alone. The stand hangs below it by another 28% of its height, so a caller must
// leave room: a bezel from y 20 to 72 has its foot end near 86.6.
void Monitor(Pen& g, const QRectF& r, QColor screen)
{
    QPainter& p = g.p;
    // Built in a lambda called on the spot, so the finished path can be const. It is painted
    // before the bezel, which then covers the joint.
    const QPainterPath stand = [&] {
        QPainterPath s;
        s.moveTo(r.center().x() - r.width() * 0.1, r.bottom());
        s.lineTo(r.center().x() + r.width() * 0.1, r.bottom());
        s.lineTo(r.center().x() + r.width() * 0.16, r.bottom() + r.height() * 0.2);
        s.lineTo(r.center().x() - r.width() * 0.16, r.bottom() + r.height() * 0.2);
        s.closeSubpath();
        s.addRoundedRect(QRectF(r.center().x() - r.width() * 0.3, r.bottom() + r.height() * 0.18, r.width() * 0.6,
                                r.height() * 0.1),
                         3, 3);
        return s;
    }();
    Body(p, stand, QColor(0x8D, 0x96, 0xA3), g.outline * 0.8);
    const QPainterPath bezel = RoundRect(r, 6);
    Shadow(p, bezel, QPointF(1.5, 2.5), 45, 1.5);
    Body(p, bezel, QColor(0x4A, 0x52, 0x60), g.outline);
    // The margin comes from the width on all sides, and the bottom gets 1.2 times as much: a width
    // of 74 gives about 5.9 and 7.1.
    const qreal m = r.width() * 0.08;
    const QRectF glass = r.adjusted(m, m, -m, -m * 1.2);
    QLinearGradient sky(glass.topLeft(), glass.bottomRight());
    sky.setColorAt(0, screen.lighter(150));
    sky.setColorAt(1, screen.darker(110));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(glass, 2, 2);
    // A slanted, faint white area on the left of the glass that reads as a reflection; it has to
    // follow the screen fill to be seen.
    QPainterPath shine;
    shine.moveTo(glass.topLeft());
    shine.lineTo(glass.left() + glass.width() * 0.6, glass.top());
    shine.lineTo(glass.left() + glass.width() * 0.25, glass.bottom());
    shine.lineTo(glass.bottomLeft());
    shine.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawPath(shine);
    p.restore();
}

// Runs clockwise from the upper left corner. Each rounded corner is a curve whose control point is
// the sharp corner, 6 units from its ends, so r needs to be clearly larger than 12 both ways. The
// tab takes 36% of the width, then slopes down by 14% of the height: for a folder at 6,12 of 76 x
// 64 it ends near x 33 and the slope near 41,21.
QPainterPath FolderBack(const QRectF& r)
{
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 6);
    back.quadTo(r.left(), r.top(), r.left() + 6, r.top());
    back.lineTo(r.left() + r.width() * 0.36, r.top());
    back.lineTo(r.left() + r.width() * 0.46, r.top() + r.height() * 0.14);
    back.lineTo(r.right() - 6, r.top() + r.height() * 0.14);
    back.quadTo(r.right(), r.top() + r.height() * 0.14, r.right(), r.top() + r.height() * 0.14 + 6);
    back.lineTo(r.right(), r.bottom() - 6);
    back.quadTo(r.right(), r.bottom(), r.right() - 6, r.bottom());
    back.lineTo(r.left() + 6, r.bottom());
    back.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 6);
    back.closeSubpath();
    return back;
}

// Three layers from back to front: the darker back, the sheet, then the front, which hides the
// lower part of the sheet.
void Folder(Pen& g, const QRectF& r, bool open)
{
    QPainter& p = g.p;
    const QPainterPath back = FolderBack(r);
    Shadow(p, back, QPointF(1.5, 2.5), 40, 1.5);
    Body(p, back, g.base.darker(112), g.outline);
    // A sheet of paper peeking out.
    p.save();
    p.setPen(QPen(QColor(0xB8, 0xC0, 0xCC), g.outline * 0.6));
    p.setBrush(Qt::white);
    // The sheet starts at 24% of the height, while the front starts at 42% when open and 34% when
    // closed, so 18% or 10% of paper shows.
    p.drawRect(QRectF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.24, r.width() * 0.76, r.height() * 0.4));
    p.restore();
    QPainterPath front;
    if (open) {
        front.moveTo(r.left() + r.width() * 0.14, r.top() + r.height() * 0.42);
        // The open front leans out past r by 4% of the width, so r must stop short of the box
        // edge: a right edge at 88 with width 78 puts this corner at about 91.
        front.lineTo(r.right() + r.width() * 0.04, r.top() + r.height() * 0.42);
        front.lineTo(r.right() - r.width() * 0.06, r.bottom());
        front.lineTo(r.left(), r.bottom());
        front.closeSubpath();
    } else {
        front.addRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.34, r.width(), r.height() * 0.66), 5, 5);
    }
    Body(p, front, g.base, g.outline);
}

// Uses fixed box coordinates for the upward arrow and mirrors them for the downward one.
void Arrow(Pen& g, bool up)
{
    QPainterPath a;
    a.moveTo(50, 10);
    a.lineTo(88, 50);
    a.lineTo(64, 50);
    a.lineTo(64, 88);
    a.lineTo(36, 88);
    a.lineTo(36, 50);
    a.lineTo(12, 50);
    a.closeSubpath();
    if (!up) {
        // Maps y to 100 - y, so the tip at 10 moves to 90. Flipping the path and not the painter
        // keeps the light at the top and the shadow below, as on the other glyphs.
        QTransform flip;
        flip.translate(0, 100);
        flip.scale(1, -1);
        a = flip.map(a);
    }
    Shadow(g.p, a, QPointF(1.5, 2.5), 40, 1.5);
    Body(g.p, a, g.base, g.outline);
}

// Builds two heads, two stems and a beam as one outline. The proportions are fractions of r, with
// the right note set higher than the left one.
void Note(Pen& g, const QRectF& r)
{
    // The ellipse is made around the origin so that it tilts about its own centre; the transform
    // rotates first and then moves it to c.
    auto head = [&](QPointF c) {
        QPainterPath e;
        e.addEllipse(QPointF(0, 0), r.width() * 0.17, r.width() * 0.12);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(-22);
        return t.map(e);
    };
    const qreal stem = r.width() * 0.08;
    const QPointF h1(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.12);
    const QPointF h2(r.right() - r.width() * 0.17, r.bottom() - r.height() * 0.24);
    QPainterPath n;
    n.addPath(head(h1));
    n.addPath(head(h2));
    // Right edges of the stems, a little inside the right ends of the heads, so stem and head
    // overlap and leave no gap.
    const qreal x1 = h1.x() + r.width() * 0.12, x2 = h2.x() + r.width() * 0.12;
    n.addRect(QRectF(x1 - stem, r.top() + r.height() * 0.16, stem, h1.y() - r.top() - r.height() * 0.16));
    n.addRect(QRectF(x2 - stem, r.top() + r.height() * 0.04, stem, h2.y() - r.top() - r.height() * 0.04));
    QPainterPath beam;
    beam.moveTo(x1 - stem, r.top() + r.height() * 0.16);
    beam.lineTo(x2, r.top() + r.height() * 0.04 - r.height() * 0.02);
    beam.lineTo(x2, r.top() + r.height() * 0.2);
    beam.lineTo(x1 - stem, r.top() + r.height() * 0.32);
    beam.closeSubpath();
    n.addPath(beam);
    // The pieces overlap and run in the same direction, so winding fill counts the overlaps as
    // filled, where odd-even would punch holes. Simplifying then drops the inner edges, which Body
    // would otherwise outline.
    n.setFillRule(Qt::WindingFill);
    n = n.simplified();
    Shadow(g.p, n, QPointF(1.5, 2.5), 40, 1.5);
    Body(g.p, n, g.base, g.outline);
}

// Turns the text into a path so that it gets the same shadow, gradient and outline as the drawn
// shapes.
void Letter(Pen& g, const QString& text, const QRectF& r, qreal pixelSize)
{
    const QPainterPath t = CentredText(text, UiFont(pixelSize, true), r);
    Shadow(g.p, t, QPointF(1.5, 2.5), 40, 1.5);
    Body(g.p, t, g.base, g.outline);
}

// The handle starts at 0.7 r on both axes, about 0.99 r from the centre, so it begins on the rim;
// the lens is drawn over that end. The slightly transparent glass lets the shape behind show
// through.
void Magnifier(Pen& g, QPointF c, qreal r)
{
    Line(g.p, c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.5, r * 1.5), Ink, r * 0.45);
    QPainterPath lens;
    lens.addEllipse(c, r, r);
    g.p.save();
    g.p.setPen(QPen(Ink, r * 0.28));
    g.p.setBrush(QColor(0xDD, 0xF1, 0xFF, 230));
    g.p.drawPath(lens);
    g.p.restore();
}

void CheckRows(Pen& g, bool checked)
{
    QPainter& p = g.p;
    for (int i = 0; i < 3; ++i) {
        // Rows start at 12, 40 and 68, so the last box of height 22 ends at 90.
        const qreal y = 12 + i * 28;
        const QRectF box(10, y, 22, 22);
        p.save();
        p.setPen(QPen(QColor(0x6B, 0x76, 0x85), g.small ? 5 : 3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 3, 3);
        p.restore();
        if (checked) {
            QPainterPath tick;
            tick.moveTo(14, y + 11);
            tick.lineTo(20, y + 18);
            // The tick deliberately runs past the box, which ends at x 32, and above its top edge,
            // so it needs to be drawn after the box.
            tick.lineTo(34, y - 2);
            p.save();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Green.darker(110), g.small ? 8 : 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick);
            p.restore();
        }
        Line(p, QPointF(44, y + 11), QPointF(90, y + 11), checked ? g.base : QColor(0xA9, 0xB2, 0xBE),
             g.small ? 9 : 7);
    }
}

using Glyph = std::function<void(Pen&)>;

// These wrappers fix the rectangle and options so that WithBadge can take each shape as a plain
// function pointer. Their shapes keep to the upper left, because the badge covers 54 to 94 on both
// axes.
void ClosedFolder(Pen& g) { Folder(g, QRectF(6, 12, 76, 64), false); }
void Picture(Pen& g) { PhotoCard(g, QRectF(6, 12, 76, 60), 0); }
void SmallNote(Pen& g) { Note(g, QRectF(6, 6, 70, 76)); }

// A shape with a badge in its lower right corner.
Glyph WithBadge(void (*shape)(Pen&), BadgeKind kind)
{
    // Captures by value, since the returned function is stored in the table and outlives this
    // call.
    return [shape, kind](Pen& g) {
        shape(g);
        Badge(g, QPointF(74, 74), 20, kind);
    };
}

// Built once, on the first call, and kept for the life of the program, so returned references and
// iterators stay valid. To add a glyph, add an entry here: both public functions read this table.
const std::map<QString, Glyph>& Glyphs()
{
    static const std::map<QString, Glyph> glyphs = {
        {"build",
         [](Pen& g) {
             Monitor(g, QRectF(10, 20, 74, 52), g.base);
             // Drawn after the monitor so that the star lies over the upper right corner of the
             // bezel.
             const QPainterPath s = Star(QPointF(74, 26), 20, 8.5);
             Shadow(g.p, s, QPointF(1, 2), 50, 1.5);
             Body(g.p, s, Gold, g.outline);
         }},
        {"photos",
         [](Pen& g) {
             PhotoCard(g, QRectF(8, 18, 58, 46), -10);
             // The second card tilts the other way and overlaps the first, so it has to come last.
             PhotoCard(g, QRectF(32, 36, 58, 46), 7);
         }},
        {"music", [](Pen& g) { Note(g, QRectF(14, 10, 72, 80)); }},
        {"palette",
         [](Pen& g) {
             QPainterPath pal;
             pal.moveTo(50, 12);
             pal.cubicTo(84, 12, 94, 40, 88, 58);
             pal.cubicTo(84, 70, 70, 64, 64, 70);
             pal.cubicTo(58, 76, 70, 88, 52, 88);
             pal.cubicTo(24, 88, 8, 70, 8, 50);
             pal.cubicTo(8, 28, 26, 12, 50, 12);
             pal.closeSubpath();
             Shadow(g.p, pal, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, pal, g.base, g.outline);
             // Drawn after the palette; these paints keep their fixed colours whatever base is.
             const std::pair<QPointF, QColor> dots[] = {{{30, 36}, Red},
                                                        {{50, 28}, Gold},
                                                        {{70, 36}, Green},
                                                        {{26, 58}, QColor(0x2F, 0x80, 0xED)},
                                                        {{44, 70}, QColor(0x9B, 0x51, 0xE0)}};
             for (const auto& [c, colour] : dots) {
                 QPainterPath d;
                 d.addEllipse(c, 7.5, 7.5);
                 Body(g.p, d, colour, g.outline * 0.6);
             }
         }},
        {"text", [](Pen& g) { Letter(g, QStringLiteral("文"), QRectF(8, 6, 84, 88), 76); }},
        {"motion",
         [](Pen& g) {
             // Speed lines at y 36, 52 and 68 that get shorter, 16, 14 and 12 units. They are
             // drawn first because the letter's box starts at x 22 and may cover their ends.
             for (int i = 0; i < 3; ++i)
                 Line(g.p, QPointF(6 + i * 4, 36 + i * 16), QPointF(22 + i * 2, 36 + i * 16), g.base.lighter(120), 6);
             Letter(g, QStringLiteral("文"), QRectF(22, 14, 70, 76), 64);
             // Four points and a small inner radius turn the star into a sparkle.
             const QPainterPath s = Star(QPointF(82, 18), 13, 5, 4);
             Body(g.p, s, Gold, g.outline * 0.8);
         }},
        {"slides",
         [](Pen& g) {
             const QPainterPath back = RoundRect(QRectF(8, 14, 56, 44), 6);
             Shadow(g.p, back, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, back, QColor(0x2F, 0x80, 0xED), g.outline);
             const QPainterPath front = RoundRect(QRectF(36, 42, 56, 44), 6);
             Shadow(g.p, front, QPointF(1.5, 2.5), 50, 1.5);
             Body(g.p, front, g.base, g.outline);
             QPainterPath arrow;
             // A bent arrow from the back slide to the front one. The curve stops at x 28, inside
             // the head that spans 26 to 34, so its round end doesn't show past the tip.
             arrow.moveTo(14, 66);
             arrow.quadTo(14, 84, 28, 84);
             g.p.save();
             g.p.setBrush(Qt::NoBrush);
             g.p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap));
             g.p.drawPath(arrow);
             QPainterPath head;
             head.moveTo(26, 76);
             head.lineTo(34, 84);
             head.lineTo(26, 92);
             head.closeSubpath();
             g.p.fillPath(head, Ink);
             g.p.restore();
         }},
        {"microphone",
         [](Pen& g) {
             // The radius is half of the width of 32, which makes both ends full half circles.
             const QPainterPath head = RoundRect(QRectF(34, 8, 32, 50), 16);
             Shadow(g.p, head, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, head, g.base, g.outline);
             for (int i = 0; i < 3; ++i)
                 Line(g.p, QPointF(40, 24 + i * 10), QPointF(60, 24 + i * 10), g.base.darker(150), 2.5);
             QPainterPath holder;
             holder.moveTo(24, 40);
             // The control points lie at y 76, but the curve itself reaches only 67 in the middle;
             // the stem below starts at 66 and so meets it.
             holder.cubicTo(24, 76, 76, 76, 76, 40);
             g.p.save();
             g.p.setBrush(Qt::NoBrush);
             g.p.setPen(QPen(QColor(0x5A, 0x63, 0x70), 6, Qt::SolidLine, Qt::RoundCap));
             g.p.drawPath(holder);
             g.p.restore();
             Line(g.p, QPointF(50, 66), QPointF(50, 84), QColor(0x5A, 0x63, 0x70), 6);
             Line(g.p, QPointF(34, 88), QPointF(66, 88), QColor(0x5A, 0x63, 0x70), 7);
         }},
        {"clapper",
         [](Pen& g) {
             const QPainterPath body = RoundRect(QRectF(12, 42, 76, 46), 5);
             Shadow(g.p, body, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, body, QColor(0x3A, 0x3F, 0x4B), g.outline);
             g.p.save();
             // Puts the origin at the left end of the bar, which acts as its hinge: the bar lies
             // above it, from y -16 to 0, and the negative angle lifts the right end.
             g.p.translate(12, 40);
             g.p.rotate(-14);
             const QPainterPath bar = RoundRect(QRectF(0, -16, 76, 16), 3);
             Body(g.p, bar, QColor(0x3A, 0x3F, 0x4B), g.outline);
             // The slanted stripes overshoot the bar, the first down to x -2 and the last up to 78
             // on a bar of 76, and the clip trims them. It is set after Body, since it would also
             // cut the outer half of the bar's outline. The restore ends both clip and rotation.
             g.p.setClipPath(bar);
             for (int i = 0; i < 5; ++i) {
                 QPainterPath stripe;
                 stripe.moveTo(6 + i * 16, -16);
                 stripe.lineTo(14 + i * 16, -16);
                 stripe.lineTo(6 + i * 16, 0);
                 stripe.lineTo(-2 + i * 16, 0);
                 stripe.closeSubpath();
                 g.p.fillPath(stripe, Qt::white);
             }
             g.p.restore();
             Line(g.p, QPointF(22, 58), QPointF(78, 58), g.base, 5);
             Line(g.p, QPointF(22, 72), QPointF(60, 72), g.base.lighter(130), 5);
         }},
        {"info",
         [](Pen& g) {
             QPainterPath c;
             c.addEllipse(QRectF(10, 10, 80, 80));
             Shadow(g.p, c, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, c, g.base, g.outline);
             g.p.save();
             g.p.setPen(Qt::NoPen);
             g.p.setBrush(Qt::white);
             g.p.drawEllipse(QPointF(50, 30), 7.5, 7.5);
             g.p.drawRoundedRect(QRectF(43, 42, 14, 34), 5, 5);
             g.p.restore();
         }},
        {"gear",
         [](Pen& g) {
             QPainterPath gear;
             const int teeth = 10;
             // Four corners per tooth, the middle two at radius 42 and the others at 33. The
             // offset of 0.07 radian, about 4 degrees, widens the foot and narrows the tip: the
             // first tooth has its foot at about -94 and -59 degrees and its tip at -77 and -76.
             // Dividing by 4.0 keeps the quarter steps, which integer division would lose.
             for (int i = 0; i < teeth * 4; ++i) {
                 const qreal a = (i / 4.0) * 2 * M_PI / teeth - M_PI / 2;
                 const qreal r = (i % 4 == 1 || i % 4 == 2) ? 42 : 33;
                 const qreal da = (i % 4 == 0 || i % 4 == 2) ? -0.07 : 0.07;
                 const QPointF pt(50 + r * std::cos(a + da), 50 + r * std::sin(a + da));
                 if (i == 0)
                     gear.moveTo(pt);
                 else
                     gear.lineTo(pt);
             }
             gear.closeSubpath();
             gear.addEllipse(QPointF(50, 50), 13, 13);
             // Under odd-even fill the circle inside the gear becomes the axle hole, in the shadow
             // as well as the body.
             gear.setFillRule(Qt::OddEvenFill);
             Shadow(g.p, gear, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, gear, g.base, g.outline);
         }},
        {"preview",
         [](Pen& g) {
             Monitor(g, QRectF(10, 16, 80, 56), g.base);
             QPainterPath tri;
             // Centred by eye on the glass of the monitor, whose middle is close to 50,43.
             tri.moveTo(42, 30);
             tri.lineTo(64, 43);
             tri.lineTo(42, 56);
             tri.closeSubpath();
             g.p.fillPath(tri, Qt::white);
         }},
        {"open", [](Pen& g) { Folder(g, QRectF(10, 18, 78, 66), true); }},
        {"save",
         [](Pen& g) {
             QPainterPath disk;
             disk.moveTo(16, 12);
             disk.lineTo(74, 12);
             disk.lineTo(88, 26);
             disk.lineTo(88, 84);
             disk.quadTo(88, 88, 84, 88);
             disk.lineTo(16, 88);
             disk.quadTo(12, 88, 12, 84);
             disk.lineTo(12, 16);
             disk.quadTo(12, 12, 16, 12);
             disk.closeSubpath();
             Shadow(g.p, disk, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, disk, g.base, g.outline);
             g.p.save();
             g.p.setPen(Qt::NoPen);
             g.p.setBrush(QColor(0xD9, 0xDE, 0xE5));
             g.p.drawRoundedRect(QRectF(28, 12, 40, 24), 2, 2);
             g.p.setBrush(QColor(0x5A, 0x63, 0x70));
             g.p.drawRect(QRectF(54, 16, 9, 16));
             g.p.setBrush(Qt::white);
             g.p.drawRoundedRect(QRectF(22, 50, 56, 32), 3, 3);
             g.p.restore();
             // Three lines at y 59, 67 and 75, all within the label, which spans 50 to 82.
             for (int i = 0; i < 3; ++i)
                 Line(g.p, QPointF(30, 59 + i * 8), QPointF(70, 59 + i * 8), QColor(0xB8, 0xC0, 0xCC), 2.5);
         }},
        {"fullscreen",
         [](Pen& g) {
             const qreal w = g.small ? 11 : 8;
             const QPointF corners[] = {{14, 14}, {86, 14}, {86, 86}, {14, 86}};
             for (const QPointF& c : corners) {
                 // The signs point from each corner towards the middle: for 86,14 they are -1 and
                 // 1, so the arms end at 60,14 and 86,40 and the diagonal at 64,36.
                 const qreal sx = c.x() < 50 ? 1 : -1, sy = c.y() < 50 ? 1 : -1;
                 Line(g.p, c, c + QPointF(sx * 26, 0), g.base, w);
                 Line(g.p, c, c + QPointF(0, sy * 26), g.base, w);
                 Line(g.p, c, c + QPointF(sx * 22, sy * 22), g.base.darker(120), w * 0.8);
             }
         }},
        {"folder_add", WithBadge(ClosedFolder, BadgeKind::Plus)},
        {"picture_add", WithBadge(Picture, BadgeKind::Plus)},
        {"remove",
         [](Pen& g) {
             QPainterPath c;
             c.addEllipse(QRectF(12, 12, 76, 76));
             Body(g.p, c, Red, g.outline);
             Line(g.p, QPointF(30, 50), QPointF(70, 50), Qt::white, g.small ? 14 : 11);
         }},
        {"up", [](Pen& g) { Arrow(g, true); }},
        {"down", [](Pen& g) { Arrow(g, false); }},
        {"clear",
         [](Pen& g) {
             QPainterPath can;
             can.moveTo(22, 28);
             can.lineTo(78, 28);
             can.lineTo(72, 88);
             can.lineTo(28, 88);
             can.closeSubpath();
             Body(g.p, can, g.base, g.outline);
             // The outer grooves lean inwards by 1.5 like the tapering walls: x runs from 38 to
             // 39.5, stays at 50, and runs from 62 to 60.5. The lid and then the knob follow, each
             // covering the upper edge of what is below it.
             for (int i = 0; i < 3; ++i)
                 Line(g.p, QPointF(38 + i * 12, 38), QPointF(38 + i * 12 - (i - 1) * 1.5, 78), g.base.darker(140),
                      g.small ? 6 : 4);
             const QPainterPath lid = RoundRect(QRectF(14, 16, 72, 12), 4);
             Body(g.p, lid, g.base.darker(110), g.outline);
             const QPainterPath knob = RoundRect(QRectF(40, 8, 20, 10), 3);
             Body(g.p, knob, g.base.darker(110), g.outline);
         }},
        {"music_add", WithBadge(SmallNote, BadgeKind::Plus)},
        {"picture", [](Pen& g) { PhotoCard(g, QRectF(8, 14, 84, 72), 0); }},
        {"font",
         [](Pen& g) {
             Letter(g, QStringLiteral("A"), QRectF(10, 2, 80, 80), 88);
             Line(g.p, QPointF(16, 90), QPointF(84, 90), g.base.darker(120), g.small ? 10 : 7);
         }},
        {"font_highlight",
         [](Pen& g) {
             // The marker stripe goes down first so that the letter stands on top of it.
             g.p.save();
             g.p.setPen(Qt::NoPen);
             g.p.setBrush(QColor(0xFF, 0xE0, 0x4D));
             g.p.drawRoundedRect(QRectF(6, 54, 88, 34), 6, 6);
             g.p.restore();
             Letter(g, QStringLiteral("A"), QRectF(10, 2, 80, 84), 88);
         }},
        {"check_all", [](Pen& g) { CheckRows(g, true); }},
        {"check_none", [](Pen& g) { CheckRows(g, false); }},
        {"picture_begin", WithBadge(Picture, BadgeKind::Begin)},
        {"picture_end", WithBadge(Picture, BadgeKind::End)},
        {"picture_logo", WithBadge(Picture, BadgeKind::Star)},
        {"folder_search",
         [](Pen& g) {
             Folder(g, QRectF(6, 12, 76, 64), false);
             // Has to follow the folder, as the lens overlaps its lower right part.
             Magnifier(g, QPointF(62, 60), 16);
         }},
        {"apply_all",
         [](Pen& g) {
             // Counts down so that the page at 10,8 is painted last and lies in front; the two
             // behind it are shifted by 9 and 18 and tinted slightly grey.
             for (int i = 2; i >= 0; --i) {
                 const QPainterPath page = RoundRect(QRectF(10 + i * 9, 8 + i * 9, 54, 62), 4);
                 g.p.save();
                 g.p.setPen(QPen(QColor(0x9A, 0xA4, 0xB1), g.outline * 0.8));
                 g.p.setBrush(i == 0 ? QColor(Qt::white) : QColor(0xEE, 0xF2, 0xF7));
                 g.p.drawPath(page);
                 g.p.restore();
             }
             for (int i = 0; i < 3; ++i)
                 Line(g.p, QPointF(20, 22 + i * 12), QPointF(54, 22 + i * 12), g.base, g.small ? 6 : 4);
             Badge(g, QPointF(72, 72), 22, BadgeKind::Check);
         }},
        {"clock",
         [](Pen& g) {
             QPainterPath rim;
             rim.addEllipse(QRectF(8, 8, 84, 84));
             Shadow(g.p, rim, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, rim, g.base, g.outline);
             g.p.save();
             // The bright centre sits up and left of the middle, in keeping with the light on the
             // other shapes.
             QRadialGradient face(QPointF(45, 40), 40);
             face.setColorAt(0, Qt::white);
             face.setColorAt(1, QColor(0xE4, 0xEA, 0xF2));
             g.p.setPen(Qt::NoPen);
             g.p.setBrush(face);
             g.p.drawEllipse(QRectF(18, 18, 64, 64));
             g.p.restore();
             for (int i = 0; i < 12; ++i) {
                 const qreal a = i * M_PI / 6;
                 const QPointF dir(std::cos(a), std::sin(a));
                 // Small faces keep just the four quarter marks, because twelve would run
                 // together. The marks reach from 26 to 30, inside the face radius of 32.
                 if (!g.small || i % 3 == 0)
                     Line(g.p, QPointF(50, 50) + dir * 26, QPointF(50, 50) + dir * 30, Ink, i % 3 == 0 ? 4 : 2);
             }
             Line(g.p, QPointF(50, 50), QPointF(50, 28), Ink, g.small ? 7 : 5);
             Line(g.p, QPointF(50, 50), QPointF(66, 58), Ink, g.small ? 7 : 5);
             Line(g.p, QPointF(50, 50), QPointF(50, 50), Red, 8);
         }},
        {"frame",
         [](Pen& g) {
             const QPainterPath ring = Ring(QRectF(6, 10, 88, 80), 4, QRectF(20, 24, 60, 52), 2);
             Shadow(g.p, ring, QPointF(1.5, 2.5), 40, 1.5);
             Body(g.p, ring, g.base, g.outline);
             // Works on a copy, so g keeps its outline for the ring below. With 0 the card's
             // border becomes a pen of width 0, which Qt draws as a one pixel hairline.
             Pen inner = g;
             inner.outline = 0;
             PhotoCard(inner, QRectF(14, 18, 72, 64), 0);
             // The ring is painted again to cover the card's edge: the card spans 14 to 86 across
             // but the opening only 20 to 80, so the picture appears to sit behind the frame.
             Body(g.p, ring, g.base, g.outline);
         }},
    };
    return glyphs;
}

} // namespace

// Names come out sorted by the map's key order, not in the order of the table.
QStringList ButtonGlyphs()
{
    QStringList names;
    for (const auto& [name, glyph] : Glyphs())
        names << name;
    return names;
}

QImage DrawButtonFace(const QString& glyph, QColor base, int size)
{
    const auto it = Glyphs().find(glyph);
    // Both an unknown name and a size under 8 give a null image, which fails to save in the asset
    // tool and stops it.
    if (it == Glyphs().end() || size < 8)
        return {};
    QImage img = Canvas(size, size);
    QPainter p(&img);
    Prepare(p);
    // From here on one unit is a hundredth of the face, so glyph functions never need the size in
    // pixels.
    p.scale(size / 100.0, size / 100.0);
    const bool small = size < 40;
    if (small) {
        // Panel buttons keep a small margin of their own for the state rectangle.
        p.translate(6, 6);
        // Shrinking by 0.88 after moving by 6 leaves 6 units free on each side, about 1.4 pixels
        // at size 24. Larger faces get 9 on each side, which also gives shadows room.
        p.scale(0.88, 0.88);
    } else {
        p.translate(9, 9);
        p.scale(0.82, 0.82);
    }
    // Aggregate initialisation follows the order of the fields in Pen, so the two must be changed
    // together.
    Pen pen{p, base, small ? 4.5 : 2.5, small};
    it->second(pen);
    // Ends painting before the image is returned, as it must not be handed on while a painter is
    // still active on it.
    p.end();
    return img;
}

} // namespace art
