#pragma once
// Reads the binary PPM (P6) and PGM (P5) references that netpbm and Pillow wrote beside the
// fixtures, scaling samples of any maxval to 0..255 (rounded).
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

namespace testpnm {

inline QImage ReadPnm(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    int pos = 0;
    auto token = [&]() -> QByteArray {
        while (pos < d.size() && (d[pos] == ' ' || d[pos] == '\n' || d[pos] == '\r' || d[pos] == '\t' || d[pos] == '#')) {
            if (d[pos] == '#')
                while (pos < d.size() && d[pos] != '\n')
                    ++pos;
            else
                ++pos;
        }
        const int start = pos;
        while (pos < d.size() && !(d[pos] == ' ' || d[pos] == '\n' || d[pos] == '\r' || d[pos] == '\t'))
            ++pos;
        return d.mid(start, pos - start);
    };
    const QByteArray magic = token();
    const int w = token().toInt();
    const int h = token().toInt();
    const int maxval = token().toInt();
    ++pos; // one whitespace before the samples
    const int channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    if (channels == 0 || w <= 0 || h <= 0 || maxval <= 0 || maxval > 255 || d.size() - pos < w * h * channels)
        return {};
    QImage img(w, h, QImage::Format_RGB32);
    const auto* s = reinterpret_cast<const uint8_t*>(d.constData() + pos);
    auto scale = [maxval](int v) { return (v * 255 + maxval / 2) / maxval; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = s + (y * w + x) * channels;
            const int r = scale(p[0]);
            const int g = channels == 3 ? scale(p[1]) : r;
            const int b = channels == 3 ? scale(p[2]) : r;
            img.setPixel(x, y, qRgb(r, g, b));
        }
    return img;
}

// The first pixel where a and b differ, as text; empty when they are equal in size and pixels.
inline QString FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return QStringLiteral("(%1,%2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return {};
}

} // namespace testpnm
