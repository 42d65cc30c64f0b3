#include "render/PictureLoad.h"

#include "platform/FileBytes.h"
#include "render/ColorUtil.h"
#include "render/ImageProbe.h"
#include "render/JpegDecode.h"
#include "render/PictureDraw.h"
#include "render/PictureLoadTgaPcx.h"

#include <QBuffer>
#include <QImageReader>

namespace render {

QSize FastJpegDecodeSize(QSize native, QSize target)
{
    const int64_t w = native.width();
    const int64_t h = native.height();
    if (w <= 0 || h <= 0 || target.width() <= 0 || target.height() <= 0)
        return {};
    // The least M whose M/8 scale covers the target, as Qt's handler would take it.
    int m = 1;
    while (m < 8 && (m * w < 8 * int64_t(target.width()) || m * h < 8 * int64_t(target.height())))
        ++m;
    // libjpeg-turbo has SIMD inverse transforms only for 1/8, 1/4, 1/2 and 1: 3/8 costs more
    // than 1/2 and 6/8 or 7/8 more than the full size, even with the larger picture to scale
    // down afterwards (measured on photographs and on smooth synthetic pictures alike).
    static constexpr int Fastest[9] = {0, 1, 2, 4, 4, 5, 8, 8, 8};
    const int fast = Fastest[m];
    // Qt decodes at exactly M/8 without a second scaling only when that size is whole.
    if ((fast * w) % 8 != 0 || (fast * h) % 8 != 0)
        return {};
    return QSize(static_cast<int>(fast * w / 8), static_cast<int>(fast * h / 8));
}

DecodePlan PlanDecode(QSize native, const DecodeSizeFor& decodeSizeFor, bool isJpeg)
{
    DecodePlan plan;
    if (!native.isValid() || !decodeSizeFor)
        return plan;
    const QSize want = decodeSizeFor(native);
    const QSize scaled(std::min(want.width(), native.width()), std::min(want.height(), native.height()));
    if (!want.isValid() || scaled.width() < 1 || scaled.height() < 1 || scaled == native)
        return plan;
    const QSize fast = isJpeg ? FastJpegDecodeSize(native, scaled) : QSize();
    if (fast.isValid() && fast != scaled) {
        plan.Final = scaled;
        if (fast != native)
            plan.Request = fast;
    } else {
        plan.Request = scaled;
    }
    return plan;
}

namespace {

CodecImage DecodeFromDevice(QIODevice& dev, const DecodeSizeFor& decodeSizeFor, const DecodeInto& into = {})
{
    CodecImage out;
    // The content decides the codec, as a file's extension may lie; only the codec formats
    // are tried, never what other plugins would guess.
    const QByteArray format = CodecFormatOfContent(dev.peek(16));
    if (format.isEmpty())
        return out;
    if (format == "jpeg") {
        // Read no further than the bytes there were when decoding began.
        const qint64 start = dev.pos();
        if (std::optional<CodecImage> jpeg = DecodeJpeg(dev, dev.size() - start, decodeSizeFor, into))
            return *std::move(jpeg);
        if (!dev.seek(start))
            return out;
    }
    QImageReader reader(&dev, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    QSize native = reader.size();
    const DecodePlan plan = PlanDecode(native, decodeSizeFor, format == "jpeg");
    if (plan.Request.isValid())
        reader.setScaledSize(plan.Request);
    const QSize finalSize = plan.Final;
    out.Image = reader.read();
    if (out.Image.isNull())
        return out;
    if (finalSize.isValid() && out.Image.size() != finalSize)
        out.Image = out.Image.scaled(finalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    out.Native = native.isValid() ? native : out.Image.size();
    return out;
}

} // namespace

CodecImage DecodeCodecFile(const QString& path, const DecodeSizeFor& decodeSizeFor, const DecodeInto& into)
{
    platform::RegularFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return DecodeFromDevice(f, decodeSizeFor, into);
}

CodecImage DecodeCodecBytes(const QByteArray& bytes, const DecodeSizeFor& decodeSizeFor)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return DecodeFromDevice(buffer, decodeSizeFor);
}

QString ExtensionKey(const QString& path) { return path.right(3).toUpper(); }

PictureLoader LoaderForPath(const QString& path)
{
    const QString ext = ExtensionKey(path);
    if (ext == QLatin1String("BMP") || ext == QLatin1String("JPG") || ext == QLatin1String("GIF") ||
        ext == QLatin1String("PNG") || ext == QLatin1String("TIF"))
        return PictureLoader::Codec;
    if (ext == QLatin1String("TGA"))
        return PictureLoader::Tga;
    if (ext == QLatin1String("PCX"))
        return PictureLoader::Pcx;
    return PictureLoader::None;
}

void DrawPictureByExtension(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y, PhotoShape* shape)
{
    switch (LoaderForPath(path)) {
    case PictureLoader::Codec: basGdiPlus::DrawImageFileByMode(pic, path, mode, x, y, shape); break;
    case PictureLoader::Tga: LoadTgaPcx::LoadTgaAndDraw(pic, path, mode, x, y); break;
    case PictureLoader::Pcx: LoadTgaPcx::LoadPcxAndDraw(pic, path, mode, x, y); break;
    case PictureLoader::None: break;
    }
}

} // namespace render

namespace basPubicSubs {

void LoadPictureByExtension(const QString& path, QImage& pic)
{
    if (pic.isNull())
        return;
    pic.fill(render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)));
    render::DrawPictureByExtension(pic, path, 0, 0, 0);
}

} // namespace basPubicSubs
