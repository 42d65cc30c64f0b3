/*
 * Encodes three part lengths and a tag into one fixed-size block and writes it where the parts
 * end.
 */
#include "project/BuildTrailer.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>

namespace basPropertyBag {

QByteArray BuildTrailerBytes(uint32_t s, uint32_t r, uint32_t b)
{
    QByteArray out(BuildTrailerSize, '\0');
    qToBigEndian(s, out.data());
    qToBigEndian(r, out.data() + 4);
    qToBigEndian(b, out.data() + 8);
    std::copy(std::begin(BuildTrailerTag), std::end(BuildTrailerTag), out.data() + 12);
    return out;
}

bool WriteBuildTrailer(const QString& path, int64_t s, int64_t r, int64_t b)
{
    constexpr int64_t Max = UINT32_MAX;
    // Checked before the casts below, which would silently cut a longer length.
    if (s < 0 || r < 0 || b < 0 || s > Max || r > Max || b > Max)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const QByteArray trailer =
        BuildTrailerBytes(static_cast<uint32_t>(s), static_cast<uint32_t>(r), static_cast<uint32_t>(b));
    // Lengths 1000, 200 and 30 put the trailer at offset 1230; the flush brings a buffered write's
    // failure into the result.
    return file.seek(s + r + b) && file.write(trailer) == trailer.size() && file.flush();
}

} // namespace basPropertyBag
