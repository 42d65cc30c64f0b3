#include "render/TextMeasure.h"

#include "platform/Rounding.h"
#include "render/TextPathLayout.h"

#include <cmath>

namespace basGdiPlus {

QRectF MeasureText(QSize pic, const QString& text, const QString& fontName, double size, int style)
{
    const QRectF layoutRect(0, 0, pic.width(), pic.height());
    const TextPathLayout layout = LayoutTextPath(text, fontName, size, style, layoutRect, 0);
    QRectF bounds = layout.Bounds;
    if (layout.LineCount == 0)
        return bounds;
    // The line breaker also weighs glyph overhangs and spaces that the box leaves out; widen the
    // box until a rectangle of round(width + 1) breaks the lines where pic's width did.
    while (bounds.width() + 1.0 < pic.width()) {
        const QRectF fitted(0, 0, std::nearbyint(bounds.width() + 1.0), pic.height());
        if (LayoutTextPath(text, fontName, size, style, fitted, 0).LineStarts == layout.LineStarts)
            break;
        bounds.setWidth(bounds.width() + 1.0);
    }
    return bounds;
}

int32_t MeasureLineHeight(QSize pic, const QString& fontName, double size, int style)
{
    const QRectF bounds = MeasureText(pic, kLineHeightSample, fontName, size, style);
    return platform::RoundToInt32(bounds.height() + 1.0);
}

void MeasureHeadlineTexts(QSize pic, const VbArray<QString>& texts, const QString& fontName,
                          const VbArray<int32_t>& sizes, const VbArray<int32_t>& styles,
                          VbArray<int32_t>& widths, VbArray<int32_t>& heights, int nowI,
                          int currentPhoto, int screenWidthPx)
{
    if (nowI <= 0)
        return;
    for (int i = 1; i <= nowI; ++i) {
        if (i == currentPhoto || !widths.InRange(i) || !heights.InRange(i))
            continue;
        const double size = sizes.Value(i);
        const int style = styles.Value(i);
        const QRectF bounds = MeasureText(pic, texts.Value(i), fontName, size, style);
        widths[i] = platform::RoundToInt32(bounds.width() + 1.0);
        // A text wider than 0.9 of the screen wraps: its rectangle is one line high.
        const double height = widths[i] > 0.9 * screenWidthPx
                                  ? MeasureText(pic, kLineHeightSample, fontName, size, style).height()
                                  : bounds.height();
        heights[i] = platform::RoundToInt32(height + 1.0);
        if (widths[i] < heights[i])
            widths[i] = heights[i];
    }
}

} // namespace basGdiPlus
