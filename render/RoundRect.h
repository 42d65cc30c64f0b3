#pragma once
// The rounded rectangle of the text buttons and the tool buttons.
#include <cstdint>

class QPainter;
class QPainterPath;

namespace basGdiPlus {

// The outline: four quarter arcs, each in a square of side `corner` (the right and bottom ones
// one pixel in from right and bottom), joined by straight edges and closed.
QPainterPath RoundRectPath(int corner, int left, int top, int right, int bottom);

// Fills and outlines that shape anti-aliased; colours are ARGB, the pen width in pixels.
void DrawRoundRect(QPainter& painter, int corner, int left, int top, int right, int bottom, uint32_t penColour,
                   uint32_t fillColour, int penWidth);

} // namespace basGdiPlus
