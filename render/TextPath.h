#pragma once
// Styled text as the screensaver shows it: the text becomes a path in a layout rectangle, filled
// with one of the fill patterns and outlined with a pen on top.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>

struct AppModel;

namespace basGdiPlus {

// What the rainbow fill needs besides the text: the texture's encoded bytes (empty: no rainbow
// fill) and the size of the composition surface against the screen, so that a reduced preview
// shows the texture at the size the screensaver will.
struct TextFillContext {
    QByteArray RainbowTexture;
    int PicSourceWidth = 0;
    int PicSourceHeight = 0;
    int ScreenWidthPx = 0;
    int ScreenHeightPx = 0;
};
TextFillContext TextFillFor(const AppModel& model, int picSourceWidth, int picSourceHeight);

// A text rectangle (stored in a file, so any size) held to an area of the given size: each side
// 0 to the area's extent, the corner within one extent beyond either edge; not finite gives 0.
QRectF ClampTextRect(const QRectF& rect, QSize area);

// Fill patterns (TextFillPattern): 0 solid colour1, 2 rainbow texture, 4 to 18 two-colour
// gradients (4/6/8/10 horizontal, vertical, forward and backward diagonal over the rectangle;
// 12/14/16/18 the same over its half, mirrored beyond), odd values and values above 18 no fill.
// Colours are ARGB. The outline is drawn when outlineWidth >= 1 and noOutline is false.
void DrawTextPath(QImage& target, const TextFillContext& fill, const QString& text, int align,
                  const QString& fontName, double emSize, int style, const QRectF& layoutRect,
                  int outlineWidth, int pattern, bool noOutline, uint32_t colour1, uint32_t colour2,
                  uint32_t outlineColour, bool antialias = true, bool clear = false);

// The pixels of a target of the given size that DrawTextPath may change for this text, fill and
// outline included (empty when nothing is drawn); clearing is not counted.
QRect TextPathArea(QSize target, const QString& text, int align, const QString& fontName, double emSize, int style,
                   const QRectF& layoutRect, int outlineWidth, bool noOutline);

// The text alone on a transparent picture of the rectangle's rounded size, as PNG file bytes;
// empty when that size is 0.
QByteArray RenderTextToPngBytes(const TextFillContext& fill, const QString& text, int align,
                                const QString& fontName, double emSize, int style, const QRectF& rect,
                                int outlineWidth, int pattern, bool noOutline, uint32_t colour1,
                                uint32_t colour2, uint32_t outlineColour);

} // namespace basGdiPlus
