#include "render/RoundRect.h"

#include <QPainter>
#include <QPainterPath>

namespace basGdiPlus {

QPainterPath RoundRectPath(int corner, int left, int top, int right, int bottom)
{
    // Qt's angles run counter-clockwise, so each clockwise arc is given with both angles negated.
    const double c = corner;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.arcMoveTo(QRectF(left, top, c, c), -180);
    path.arcTo(QRectF(left, top, c, c), -180, -90);
    path.arcTo(QRectF(right - c - 1, top, c, c), -270, -90);
    path.arcTo(QRectF(right - c - 1, bottom - c - 1, c, c), 0, -90);
    path.arcTo(QRectF(left, bottom - c - 1, c, c), -90, -90);
    path.closeSubpath();
    return path;
}

void DrawRoundRect(QPainter& painter, int corner, int left, int top, int right, int bottom, uint32_t penColour,
                   uint32_t fillColour, int penWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The path's whole coordinates are pixel centres (where a 1-pixel pen covers one full pixel);
    // Qt puts them on pixel edges.
    painter.translate(0.5, 0.5);
    const QPainterPath path = RoundRectPath(corner, left, top, right, bottom);
    painter.fillPath(path, QColor::fromRgba(fillColour));
    QPen pen(QColor::fromRgba(penColour));
    pen.setWidth(penWidth);
    painter.strokePath(path, pen);
    painter.restore();
}

} // namespace basGdiPlus
