#pragma once
// A small GIF89a writer for the shipped pictures (Qt reads GIF but cannot write it).
//
// The picture is reduced to at most 256 colours by median cut (255 when it has transparent parts:
// pixels under half opacity take the entry after the colours); partly transparent edge pixels are
// laid over a matte colour, so that they blend into the background the program draws them on. The pixel data is LZW coded
// with literal codes only: a clear code every 250 codes keeps the code width at 9 bits, which
// every decoder reads and which needs no dictionary.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QVector>

namespace gifwriter {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    QVector<QRgb> palette;   // at most 256 entries, opaque colours
    QByteArray pixels;       // one palette index per pixel, row by row
    int transparentIndex = -1;
};

// Reduces image to an indexed picture (see above). Each colour of keep that the picture holds
// gets an exact entry of its own, which no other colour is mapped to.
IndexedPicture Quantize(const QImage& image, QColor matte, const QVector<QRgb>& keep = {});

// The GIF file of an indexed picture; empty when it is larger than 65535 pixels either way.
QByteArray Encode(const IndexedPicture& picture);

inline QByteArray EncodeImage(const QImage& image, QColor matte, const QVector<QRgb>& keep = {})
{
    return Encode(Quantize(image, matte, keep));
}

} // namespace gifwriter
