/*
 * Keeps one RGB32 image together with the box's colour; creation stores that colour before
 * filling, so Clear can return to it after SetBackColor has painted another.
 */
#include "render/clsMemDC.h"

#include "render/ColorUtil.h"

void clsMemDC::CreateMemDC(QSize boxSize, uint32_t boxBackColor, int32_t W, int32_t H)
{
    width_ = W != 0 ? W : boxSize.width();
    height_ = H != 0 ? H : boxSize.height();
    baseColor_ = TranslateColor(boxBackColor);
    // A negative or zero size gives a null image, which SetBackColor then leaves unfilled.
    bitmap_ = QImage(width_ > 0 ? width_ : 0, height_ > 0 ? height_ : 0, QImage::Format_RGB32);
    SetBackColor(baseColor_);
}

void clsMemDC::SetBackColor(uint32_t colour)
{
    backColor_ = TranslateColor(colour);
    if (!bitmap_.isNull())
        bitmap_.fill(render::QColorFromBgr(backColor_));
}

void clsMemDC::Clear() { SetBackColor(baseColor_); }

uint32_t clsMemDC::TranslateColor(uint32_t colour) { return render::TranslateColor(colour); }
