#pragma once
// Small picture helpers shared by the drawing tests.
#include <QImage>
#include <QRect>
#include <QString>

namespace testpic {

// The bounding box of the pixels that are not the fill colour.
inline QRect Covered(const QImage& box, QRgb fill)
{
    QRect r;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (box.pixel(x, y) != fill)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// A w x h picture of one colour saved at path (the format from its extension).
inline bool SaveSolid(const QString& path, int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path);
}

} // namespace testpic
