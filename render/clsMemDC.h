#pragma once
// An off-screen drawing surface sized from a picture box and filled with a back colour.
#include <QImage>
#include <QSize>
#include <cstdint>

class clsMemDC {
public:
    // The surface to draw into (a null image before CreateMemDC) and the same bitmap to read.
    QImage& hDC() { return bitmap_; }
    const QImage& hBitmap() const { return bitmap_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Once per instance: W x H pixels (0 takes the box's size), filled with the box's back colour
    // (a system colour is translated to its RGB).
    void CreateMemDC(QSize boxSize, uint32_t boxBackColor, int32_t W = 0, int32_t H = 0);
    // Translates, stores and fills the whole surface with the colour.
    void SetBackColor(uint32_t colour);
    uint32_t BackColor() const { return backColor_; }
    // Back to the box's colour.
    void Clear();

private:
    static uint32_t TranslateColor(uint32_t colour);

    QImage bitmap_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t baseColor_ = 0;
    uint32_t backColor_ = 0;
};
