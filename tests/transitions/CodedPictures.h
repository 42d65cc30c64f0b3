#pragma once
// Coordinate-coded pictures: red = x, green = y, blue = 0 for the old picture and 255 for the
// new, so every pixel of a frame tells which picture it shows and from where.
#include <QImage>

inline QImage CodedPicture(int w, int h, bool isNew)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, isNew ? 255 : 0));
    return img;
}

inline bool IsNew(QRgb p) { return qBlue(p) >= 128; }

// The pixel shows the given picture at its own place (within tol on each axis).
inline bool ShowsInPlace(QRgb p, int x, int y, bool isNew, int tol = 0)
{
    return IsNew(p) == isNew && qBlue(p) == (isNew ? 255 : 0) && std::abs(qRed(p) - (x & 0xFF)) <= tol &&
           std::abs(qGreen(p) - (y & 0xFF)) <= tol;
}
