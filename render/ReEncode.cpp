/*
 * Turns pictures into JPEG or PNG, in a file or in memory. ConvertImageToBytes decodes a file,
 * shrinks it to the packing limit where needed and encodes it; RenderFrameImageToPng paints a
 * frame on a clear surface and encodes that. Both write to a QBuffer through Encode and fill the
 * caller's bytes only at the end, through StreamToBytes, so an earlier failure leaves them
 * untouched.
 */
#include "render/ReEncode.h"

#include "render/PictureDrawRect.h"
#include "render/PictureLoad.h"
#include "render/PictureLoadTgaPcx.h"
#include "render/ScaleModes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace render {

QSize PackedPictureSize(int32_t width, int32_t height)
{
    using namespace basGdiPlus;
    // A size of 0 x 0 passes through unchanged, so ConvertImageToBytes does not ask for shrinking
    // before it knows the picture's size.
    if (width <= MaxPackedWidth && height <= MaxPackedHeight)
        return QSize(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The side that exceeds its limit by the larger factor decides. 3000 x 4000 has factors 1.56
    // and 2.78, so the height becomes 1440 and the width 1080; 4000 x 2000 becomes 1920 x 960.
    if (h / static_cast<float>(MaxPackedHeight) > w / static_cast<float>(MaxPackedWidth))
        return QSize(RoundToInt(static_cast<float>(MaxPackedHeight) / h * w), MaxPackedHeight);
    return QSize(MaxPackedWidth, RoundToInt(static_cast<float>(MaxPackedWidth) / w * h));
}

} // namespace render

namespace basGdiPlus {

namespace {

bool Encode(const QImage& img, const QString& outExt, int32_t quality, QBuffer& stream)
{
    const QString out = outExt.toUpper();
    // The extension is matched in any case; one other than JPG or PNG fails before anything is
    // written.
    const char* format = out == QLatin1String("JPG") ? "jpeg" : out == QLatin1String("PNG") ? "png" : nullptr;
    if (format == nullptr || img.isNull())
        return false;
    QImageWriter writer(&stream, format);
    if (out == QLatin1String("JPG"))
        writer.setQuality(quality);
    return writer.write(img);
}

} // namespace

bool SaveBitmapAsJpeg(const QImage& bitmap, const QString& path, int32_t quality)
{
    if (bitmap.isNull())
        return false;
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    return writer.write(bitmap);
}

bool ConvertImageToBytes(const QString& srcPath, QByteArray& bytes, const QString& srcExt, const QString& outExt,
                         int32_t width, int32_t height, int32_t quality)
{
    const QString src = srcExt.toUpper();
    QSize target = render::PackedPictureSize(width, height);
    bool shrink = target != QSize(width, height);
    QImage picture;
    // srcExt only chooses the route: the codec itself is picked by the file's content. An
    // extension not listed leaves the picture null and the answer false.
    if (src == QLatin1String("BMP") || src == QLatin1String("JPG") || src == QLatin1String("TIF") || src == QLatin1String("PNG")) {
        // Shrinking pictures decode straight at the target size where the codec can.
        picture = render::DecodeCodecFile(srcPath, [&](QSize) { return shrink ? target : QSize(); }).Image;
    } else if (src == QLatin1String("PCX")) {
        picture = LoadTgaPcx::LoadPcxBitmap(srcPath);
    } else if (src == QLatin1String("TGA")) {
        picture = LoadTgaPcx::LoadTgaBitmap(srcPath);
    }
    if (picture.isNull())
        return false;
    // Has to follow the decoding, which ran at native size because no target was known.
    if (width <= 0 || height <= 0) { // no probed size given: the picture's own
        target = render::PackedPictureSize(picture.width(), picture.height());
        shrink = target != picture.size();
    }

    const QString out = outExt.toUpper();
    QImage encoded = picture;
    // A JPG that needs no shrinking skips this repainting and is encoded just as it was decoded.
    if (out == QLatin1String("PNG") || shrink) {
        encoded = QImage(target, QImage::Format_ARGB32_Premultiplied);
        if (encoded.isNull())
            return false;
        encoded.fill(Qt::transparent);
        QPainter p(&encoded);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The codec may already have delivered the target size; scaling is left for the decoders
        // that did not, such as those for TGA and PCX.
        if (picture.size() == target)
            p.drawImage(0, 0, picture);
        else
            p.drawImage(0, 0, picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    if (!Encode(encoded, out, quality, stream))
        return false;
    return StreamToBytes(&stream, bytes);
}

bool StreamToBytes(const QBuffer* stream, QByteArray& bytes)
{
    if (stream == nullptr || stream->data().size() <= 0)
        return false;
    bytes = stream->data();
    return true;
}

bool RenderFrameImageToPng(QByteArray& bytes, const QImage& pic, const QByteArray& frameFileBytes)
{
    const int w = pic.width();
    const int h = pic.height();
    if (w <= 0 || h <= 0)
        return false;
    QImage surface(w, h, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull())
        return false;
    surface.fill(Qt::transparent); // what the frame does not cover stays transparent
    // A frame that does not decode draws nothing, and the result is then a fully transparent PNG
    // with the answer true.
    DrawImageBytesRect(surface, frameFileBytes, 0, 0, static_cast<float>(w), static_cast<float>(h));
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The quality of 0 has no effect, as Encode sets it for JPG only.
    if (!Encode(surface, QStringLiteral("PNG"), 0, stream))
        return false;
    return StreamToBytes(&stream, bytes);
}

} // namespace basGdiPlus
