#pragma once
// Text measuring for the headline and lyric rectangles, with the layout the text is drawn with.
#include <cstddef> // VbArray.h uses size_t
#include "platform/VbArray.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>

namespace basGdiPlus {

// The sample whose height is one line of a font.
inline const QString kLineHeightSample = QStringLiteral("A屏保j");

// The bounding box of text laid out in a rectangle of pic's size (top left aligned); empty when
// the family is not installed.
QRectF MeasureText(QSize pic, const QString& text, const QString& fontName, double size, int style);

// One line's height: the sample's measured height + 1, rounded.
int32_t MeasureLineHeight(QSize pic, const QString& fontName, double size, int style);

// Refits the headline rectangles of photos 1..nowI except currentPhoto (the caller refits that
// one): width round(measured width + 1); height round(measured height + 1), taken from the
// sample when the text is wider than 0.9 of the screen (it wraps); never narrower than high.
void MeasureHeadlineTexts(QSize pic, const VbArray<QString>& texts, const QString& fontName,
                          const VbArray<int32_t>& sizes, const VbArray<int32_t>& styles,
                          VbArray<int32_t>& widths, VbArray<int32_t>& heights, int nowI,
                          int currentPhoto, int screenWidthPx);

} // namespace basGdiPlus
