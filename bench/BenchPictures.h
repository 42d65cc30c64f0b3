#pragma once
// Coordinate-coded photos for the effect benchmarks (PngBytes of BenchSupport.h encodes them).
#include <QImage>

inline QImage CodedPhoto(QSize size, int blue)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, blue);
    }
    return img;
}
