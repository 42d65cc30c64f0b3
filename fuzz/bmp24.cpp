// The picture textures' bitmap reader: what it accepts it reads as Qt's decoder does, texel for
// texel, and every row it reads lies inside the bytes.
#include "FuzzInput.h"
#include "platform/Bmp24.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto bmp = platform::ParseBmp24(bytes.constData(), bytes.size());
    if (!bmp)
        return 0;
    FUZZ_CHECK(bmp->Width > 0 && bmp->Height > 0);
    FUZZ_CHECK(54 + bmp->Stride * bmp->Height <= bytes.size());
    QImage ours(bmp->Width, bmp->Height, QImage::Format_ARGB32);
    if (ours.isNull())
        return 0;
    platform::Bmp24ToArgb(*bmp, 0, bmp->Height, bmp->Width, ours.bits(), ours.bytesPerLine());
    const QImage qt = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
    if (!qt.isNull())
        FUZZ_CHECK(qt == ours);
    return 0;
}
