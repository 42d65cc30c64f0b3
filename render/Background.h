#pragma once
// Solid and gradient backgrounds, and the background of a slide as the settings choose it.
#include <QBrush>
#include <QImage>
#include <QRectF>
#include <cstdint>
#include <optional>

struct AppModel;

namespace basGdiPlus {

// Mode 0 divides the width, 1 the height; 2 and 3 divide both (keepAspect) or make a square of
// min(width, height) / divisor; other modes leave the rectangle. X and Y never change.
QRectF GradientRectForMode(const QRectF& rect, int32_t mode, float divisor, bool keepAspect);
// A two-colour gradient over r in direction mode 0..3 (as below), mirrored beyond r; the diagonals
// run corner to corner of r. None for an empty rectangle.
std::optional<QBrush> GradientBrush(const QRectF& r, int32_t mode, uint32_t argb1, uint32_t argb2);
// Fills pic with a linear gradient from argb1 to argb2: 0 left to right, 1 top to bottom,
// 2 top-left to bottom-right, 3 top-right to bottom-left; other modes fill nothing.
void FillGradientBackground(QImage& pic, int32_t mode, uint32_t argb1, uint32_t argb2);

} // namespace basGdiPlus

// The background picture (BackGroundSet "3" with a usable path, by BackgroundDrawScale), else the
// solid colour, or the gradient for "2".
void DrawBackground(AppModel& model, QImage& pic);
