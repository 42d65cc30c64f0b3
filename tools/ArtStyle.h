#pragma once
// Drawing helpers shared by the artwork of the shipped packages: canvases, gradient bodies with
// a gloss, outlines and the interface font.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

// A transparent canvas.
QImage Canvas(int width, int height);

// Begins painting with antialiasing and smooth resampling.
void Prepare(QPainter& p);

// The interface font (WenQuanYi Micro Hei) at a pixel size; false from FontAvailable() when the
// font is not installed, so that no picture is drawn with missing glyphs.
QFont UiFont(qreal pixelSize, bool bold = false);
bool FontAvailable();

// path filled with a top-lit gradient of base, a soft gloss over its upper half and a darker
// outline of width outline (0: none).
void Body(QPainter& p, const QPainterPath& path, QColor base, qreal outline);
// A blurred-looking drop shadow: the path drawn a few times, offset and widened.
void Shadow(QPainter& p, const QPainterPath& path, QPointF offset, int alpha, qreal spread);

QPainterPath RoundRect(const QRectF& r, qreal radius);
// A ring between two rounded rectangles (odd-even filled).
QPainterPath Ring(const QRectF& outer, qreal outerRadius, const QRectF& inner, qreal innerRadius);
// A five-pointed star.
QPainterPath Star(QPointF centre, qreal outerRadius, qreal innerRadius, int points = 5);
// The outline of text with its baseline starting at origin.
QPainterPath TextPath(const QString& text, const QFont& font, QPointF origin);
// The same, centred in rect.
QPainterPath CentredText(const QString& text, const QFont& font, const QRectF& rect);

// A little landscape (sky, sun, green hills) filling rect: the picture inside photo glyphs.
void Landscape(QPainter& p, const QRectF& rect);

// A small deterministic pseudo-random sequence, so that every build draws the same pictures.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    double Next(); // 0 <= value < 1

private:
    uint32_t state_;
};

} // namespace art
