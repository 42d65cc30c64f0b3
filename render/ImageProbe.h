#pragma once
// What kind of picture a file holds, its size and bit depth, read from the file's headers.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct ProbeResult {
    QString ProbeFormat = QStringLiteral("UnKnown"); // "JPG", "BMP", "GIF", "PNG", "TIF", "TGA", "PCX" or "UnKnown"
    int32_t ProbeWidth = 0;
    int32_t ProbeHeight = 0;
    int32_t ProbeBitDepth = 0; // 1, 4, 8, 15, 16, 24, 32; 0 for a layout outside the depth table

    bool IsKnown() const { return ProbeFormat != QLatin1String("UnKnown"); }
};

namespace basGdiPlus {

// Never fails: a missing or unreadable file, a path shorter than 8 characters (trailing blanks
// removed) or an unsupported picture gives "UnKnown". Sizes and depth of the codec formats are
// filled only with wantDetails; those of TGA and PCX always. Reads headers only.
ProbeResult GetImageInfo(const QString& path, bool wantDetails);

} // namespace basGdiPlus

namespace render {

// The Qt codec for the content that starts with head ("png", "jpeg", "gif", "bmp", "tiff",
// "ico"), or empty when none of the codec formats is recognised. Only signatures are checked.
QByteArray CodecFormatOfContent(const QByteArray& head);

} // namespace render
