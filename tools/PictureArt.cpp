/*
 * Paints the program's pictures in code, with QPainter on a fresh image for most of them and pixel
 * by pixel for the rainbow. Shapes are layered from back to front, so the order of the drawing
 * calls decides what covers what. Texts are turned into paths and filled with the current brush,
 * which is why the pen is switched off before them. The banner needs two painting passes with a
 * pixel pass between them, because its pure white areas carry a meaning of their own.
 */
#include "tools/PictureArt.h"

#include "tools/ArtStyle.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

// Keeps every pixel that is not meant to be tinted off pure white.
void SoftenWhite(QImage& img)
{
    // Works on the raw 32-bit pixels. An opaque FFFFFF becomes F6FAFF, a barely bluish white;
    // white with any transparency is left as it is.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF && qAlpha(line[x]) == 255)
                line[x] = qRgba(0xF6, 0xFA, 0xFF, 255);
        }
    }
}

// Draws two tilted photo cards, the second over the first and shifted right and down by 12% and
// 10% of r. For r of 40 by 42 the shift is 4.8 and 4.2 pixels. The turned cards can reach past r,
// so callers need to leave some room around it.
void PhotoStack(QPainter& p, const QRectF& r)
{
    for (int i = 0; i < 2; ++i) {
        p.save();
        p.translate(r.center() + QPointF(i * r.width() * 0.12, i * r.height() * 0.1));
        p.rotate(i == 0 ? -12 : 6);
        // The card is centred on the origin, because the painter has been moved to the card's
        // centre and rotates about that point.
        const QRectF card(-r.width() / 2, -r.height() * 0.4, r.width(), r.height() * 0.8);
        Shadow(p, RoundRect(card, r.width() * 0.06), QPointF(1.5, 2.5), 50, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF6, 0xFA, 0xFF));
        p.drawRoundedRect(card, r.width() * 0.06, r.width() * 0.06);
        // The margin is 8% of the width on three sides and 16% at the bottom, as on an instant
        // photo: 3.2 and 6.4 pixels for a width of 40.
        const QRectF pic = card.adjusted(r.width() * 0.08, r.width() * 0.08, -r.width() * 0.08, -r.width() * 0.16);
        Landscape(p, pic);
        p.restore();
    }
}

} // namespace

QImage DrawBanner(const QString& product, const QString& tagline)
{
    const int w = 232, h = 62;
    // The painter lives in a block of its own so that it has finished with the image before
    // SoftenWhite changes the pixels directly.
    QImage img = Canvas(w, h);
    {
        QPainter p(&img);
        Prepare(p);
        const QRectF badge(1.5, 1.5, w - 3, h - 3);
        QLinearGradient bg(badge.topLeft(), badge.bottomRight());
        bg.setColorAt(0, QColor(0x1B, 0x3A, 0x7A));
        bg.setColorAt(0.6, QColor(0x1F, 0x6F, 0xB5));
        bg.setColorAt(1, QColor(0x18, 0x9C, 0xA8));
        p.setPen(QPen(QColor(0x12, 0x2A, 0x5A), 1.5));
        p.setBrush(bg);
        p.drawRoundedRect(badge, 12, 12);
        PhotoStack(p, QRectF(10, 10, 40, 42));
        QFont title = UiFont(22, true);
        QFont sub = UiFont(13);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD5, 0x4A));
        p.drawPath(TextPath(product, title, QPointF(62, 30)));
        p.setBrush(QColor(0xBF, 0xE6, 0xFF));
        p.drawPath(TextPath(tagline, sub, QPointF(63, 50)));
    }
    // Has to run between the two passes: earlier it would miss white drawn by the first pass,
    // later it would also recolour the parts meant for tinting.
    SoftenWhite(img);
    {
        // The tinted parts, drawn last in pure white.
        QPainter p(&img);
        Prepare(p);
        QPainterPath swoosh;
        // The outline runs right along the upper curve and back along the lower one. It is 2
        // pixels high at the left end, from y 36 to 38, and comes to a point at (222, 18).
        swoosh.moveTo(60, 36);
        swoosh.cubicTo(110, 30, 170, 38, 222, 18);
        swoosh.cubicTo(172, 44, 112, 40, 60, 38);
        swoosh.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(swoosh);
        p.drawPath(Star(QPointF(214, 14), 7, 2.2, 4));
    }
    return img;
}

QImage DrawLogo(const QString& product)
{
    const int s = 112;
    QImage img = Canvas(s, s);
    QPainter p(&img);
    Prepare(p);
    // Four pixels stay free on every side, which leaves a tile of 104 by 104 with room for its
    // shadow.
    const QRectF tile(4, 4, s - 8, s - 8);
    const QPainterPath shape = RoundRect(tile, 22);
    Shadow(p, shape, QPointF(1.5, 2.5), 60, 1.5);
    QLinearGradient bg(tile.topLeft(), tile.bottomRight());
    bg.setColorAt(0, QColor(0xFF, 0x9A, 0x3C));
    bg.setColorAt(0.5, QColor(0xF0, 0x4E, 0x6E));
    bg.setColorAt(1, QColor(0x8E, 0x44, 0xD6));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawPath(shape);
    p.save();
    // The gloss ellipse is wider than the tile and starts above it, so the clip is what keeps the
    // shine inside the rounded corners. The restore afterwards lifts the clip before the photos
    // are drawn.
    p.setClipPath(shape);
    QLinearGradient gloss(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    // The ellipse runs from y -66 to 43.2, so its lower edge gives the shine a curved end a little
    // above the tile's middle.
    p.drawEllipse(QRectF(tile.left() - 30, tile.top() - 70, tile.width() + 60, tile.height() * 1.05));
    p.restore();
    PhotoStack(p, QRectF(26, 14, 60, 64));
    const QPainterPath name = CentredText(product, UiFont(19, true), QRectF(4, 80, s - 8, 24));
    // The same path is first filled in translucent black, moved by 1 and 1.5 pixels, as a shadow
    // that sets the name off from the tile.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(name.translated(1, 1.5));
    p.setBrush(QColor(0xFF, 0xF7, 0xE8));
    p.drawPath(name);
    return img;
}

QImage DrawCoffee()
{
    const int s = 96;
    QImage img = Canvas(s, s);
    QPainter p(&img);
    Prepare(p);
    // Saucer.
    QPainterPath saucer;
    saucer.addEllipse(QRectF(8, 70, 80, 18));
    Shadow(p, saucer, QPointF(1, 2), 50, 1.5);
    Body(p, saucer, QColor(0xE9, 0xEC, 0xF1), 1.5);
    // Cup with its handle.
    QPainterPath handle;
    handle.addEllipse(QRectF(62, 38, 24, 22));
    handle.addEllipse(QRectF(68, 44, 12, 10));
    // With the odd-even rule the smaller ellipse, which lies inside the larger one, becomes the
    // hole of the handle.
    handle.setFillRule(Qt::OddEvenFill);
    // Drawn before the cup, whose side then covers the handle's left part and makes the two look
    // joined.
    Body(p, handle, QColor(0xD8, 0x5A, 0x3A), 1.5);
    QPainterPath cup;
    cup.moveTo(18, 34);
    cup.lineTo(74, 34);
    cup.cubicTo(74, 62, 64, 78, 46, 78);
    cup.cubicTo(28, 78, 18, 62, 18, 34);
    cup.closeSubpath();
    Body(p, cup, QColor(0xE0, 0x64, 0x44), 1.5);
    // Coffee with a heart in the foam.
    QRadialGradient coffee(QPointF(46, 36), 28);
    coffee.setColorAt(0, QColor(0xC8, 0x8B, 0x55));
    coffee.setColorAt(1, QColor(0x6B, 0x3D, 0x1E));
    p.setPen(QPen(QColor(0xB5, 0x45, 0x2C), 1.5));
    p.setBrush(coffee);
    // The ellipse spans the cup's full width, 18 to 74, and lies across its flat top edge at y 34,
    // which turns that edge into a round rim.
    p.drawEllipse(QRectF(18, 29, 56, 12));
    QPainterPath heart;
    // Starts and ends at the lower tip (46, 40): up the left lobe, through the notch at (46, 34)
    // and down the right lobe.
    heart.moveTo(46, 40);
    heart.cubicTo(38, 36, 39, 31, 43, 32);
    heart.cubicTo(45, 32, 46, 34, 46, 34);
    heart.cubicTo(46, 34, 47, 32, 49, 32);
    heart.cubicTo(53, 31, 54, 36, 46, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xE1, 0xC8));
    p.drawPath(heart);
    // Steam.
    for (int i = 0; i < 3; ++i) {
        QPainterPath steam;
        // The three wisps stand at x 32, 46 and 60. Control points 6 pixels to either side bend
        // each one into an S.
        const qreal x = 32 + i * 14;
        steam.moveTo(x, 26);
        steam.cubicTo(x - 6, 20, x + 6, 14, x, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x9A, 0xA8, 0xB8, 170), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(steam);
    }
    return img;
}

QImage DrawRainbow(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // The hue is x / width and never reaches 1, which would be the same red as 0. The last
        // column is thus one step short of red and the next tile carries on from there. The colour
        // is the same down a whole column, so tiles also join vertically.
        const QColor c = QColor::fromHsvF(float(x) / float(width), 0.85f, 1.0f);
        for (int y = 0; y < height; ++y)
            img.setPixel(x, y, c.rgb());
    }
    return img;
}

QImage DrawTestFrame(int width, int height, const QString& caption)
{
    QImage img = Canvas(width, height);
    QPainter p(&img);
    Prepare(p);
    // The frame is 4.5% of the shorter side thick, 36 pixels for 1000 by 800; the other measures
    // below are multiples of it, so the design scales with the picture.
    const qreal band = std::min(width, height) * 0.045;
    const QRectF outer(0, 0, width, height);
    const QRectF inner = outer.adjusted(band, band, -band, -band);
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    g.setColorAt(0, QColor(0x2F, 0x80, 0xED));
    g.setColorAt(1, QColor(0x56, 0xCC, 0xF2));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Fills just the area between the outer edge and the inner rectangle, so the opening stays as
    // Canvas left it.
    p.drawPath(Ring(outer, 0, inner, band * 0.6));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    // The line runs 0.3 of a band outside the opening, so it lies on the coloured band and not
    // over the photo.
    p.drawRoundedRect(inner.adjusted(-band * 0.3, -band * 0.3, band * 0.3, band * 0.3), band * 0.7, band * 0.7);
    // Corner marks show where the frame's edges lie.
    p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A), 3, Qt::SolidLine, Qt::RoundCap));
    const qreal m = band * 0.5, l = band * 1.6;
    for (const QPointF& c : {outer.topLeft() + QPointF(m, m), outer.topRight() + QPointF(-m, m),
                             outer.bottomRight() + QPointF(-m, -m), outer.bottomLeft() + QPointF(m, -m)}) {
        // The signs turn both arms of a mark inwards: at the top right corner sx is -1 and sy is
        // 1, so the arms run left and down.
        const qreal sx = c.x() < width / 2 ? 1 : -1, sy = c.y() < height / 2 ? 1 : -1;
        p.drawLine(c, c + QPointF(sx * l, 0));
        p.drawLine(c, c + QPointF(0, sy * l));
    }
    // The caption is centred in the bottom band, with a font of 0.62 of its height so that it fits
    // inside.
    const QPainterPath text = CentredText(caption, UiFont(band * 0.62), QRectF(0, height - band, width, band));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(text);
    return img;
}

} // namespace art
