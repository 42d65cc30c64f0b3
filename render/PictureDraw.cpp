#include "render/PictureDraw.h"

#include "project/model/EditorState.h"
#include "render/DecodeAhead.h"
#include "render/PictureLoad.h"
#include "render/ScaleModes.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace render {

namespace {

// Mode 2: the first tile as composed in the box repeated over the box from (0, 0).
void TileFromBox(QImage& pic, int32_t W, int32_t H)
{
    const QRect first = QRect(0, 0, W, H).intersected(pic.rect());
    if (first.isEmpty())
        return;
    const QImage tile = pic.copy(first);
    QPainter p(&pic);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(pic.rect(), QBrush(tile));
}

// Where f puts an image of that size pixel for pixel, when f is that rectangle but for float
// rounding (a 6000 x 4000 photo fitted to 1920 x 1080 comes out 1620.0001 wide). Drawn into f
// itself, the picture decoded at that size would be resampled at a scale of 1.0000001: a few
// levels off its own pixels, at three times the cost of a copy.
std::optional<QPoint> WholePixelPlace(const FitRectF& f, QSize size)
{
    constexpr double Slack = 1.0 / 1024; // above float rounding at screen sizes, far below a visible shift
    const double x = std::round(double(f.X));
    const double y = std::round(double(f.Y));
    const auto near = [](double a, double b) { return std::abs(a - b) <= Slack; };
    if (!near(f.X, x) || !near(f.Y, y) || !near(double(f.X) + f.Width, x + size.width()) ||
        !near(double(f.Y) + f.Height, y + size.height()))
        return std::nullopt;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The rectangle a picture is stretched into in the modes that stretch it.
std::optional<FitRectF> StretchRect(float SW, float SH, int32_t W, int32_t H, int32_t mode)
{
    switch (mode) {
    case FitCentred:
        if (FitsNatively(SW, SH, W, H))
            return std::nullopt;
        [[fallthrough]];
    case FitKeepAspect: return FitRectangle(SW, SH, W, H);
    case FitStretched: return FitRectF{0, 0, SW, SH};
    default: return std::nullopt;
    }
}

// Where a picture of that size, decoded from one of the native size, is copied pixel for pixel
// into a box by mode, when it is.
std::optional<QPoint> CopyPlace(QSize box, QSize native, QSize size, int32_t mode)
{
    const std::optional<FitRectF> f = StretchRect(float(box.width()), float(box.height()), native.width(), native.height(), mode);
    if (!f)
        return std::nullopt;
    const std::optional<QPoint> at = WholePixelPlace(*f, size);
    if (!at || !QRect(QPoint(0, 0), box).contains(QRect(*at, size)))
        return std::nullopt;
    return at;
}

// Whether img is pic's own pixels at that place: decoded straight into them.
bool IsInPlace(const QImage& pic, const QImage& img, QPoint at)
{
    return pic.depth() == 32 && img.depth() == 32 && img.bytesPerLine() == pic.bytesPerLine() &&
           pic.rect().contains(QRect(at, img.size())) &&
           img.constBits() == pic.constScanLine(at.y()) + size_t(at.x()) * 4;
}

} // namespace

QPoint DrawDecodedByMode(QImage& pic, const QImage& img, QSize native, int32_t mode, int32_t x, int32_t y,
                         DrawGeometry geometry, bool fixedPosition)
{
    if (pic.isNull() || img.isNull() || native.isEmpty())
        return QPoint(x, y);
    const bool exact = geometry == DrawGeometry::Exact;
    const float SW = static_cast<float>(pic.width());
    const float SH = static_cast<float>(pic.height());
    const int32_t W = native.width();
    const int32_t H = native.height();
    QPoint used(x, y);
    QPainter p(&pic);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    auto stretch = [&](const FitRectF& f) {
        if (exact) {
            if (const std::optional<QPoint> at = WholePixelPlace(f, img.size())) {
                if (!IsInPlace(pic, img, *at))
                    p.drawImage(*at, img);
            } else {
                p.drawImage(QRectF(f.X, f.Y, f.Width, f.Height), img);
            }
            return;
        }
        const QRect r(RoundToInt(f.X), RoundToInt(f.Y), RoundToInt(f.Width), RoundToInt(f.Height));
        if (r.width() >= 1 && r.height() >= 1)
            p.drawImage(r.topLeft(), img.size() == r.size() ? img : img.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    };
    switch (mode) {
    case FitCentred:
        if (FitsNatively(SW, SH, W, H)) {
            p.drawImage(QRectF(CentredPosition(SW, SH, W, H), QSizeF(W, H)), img);
            break;
        }
        [[fallthrough]];
    case FitKeepAspect:
    case FitStretched: stretch(*StretchRect(SW, SH, W, H, mode)); break;
    case FitRandomNative:
        if (!fixedPosition && x == 0 && y == 0)
            used = RandomPosition(SW, SH, W, H);
        p.drawImage(QRectF(used, QSizeF(W, H)), img);
        break;
    case FitTiled:
        if (exact) {
            p.drawImage(QRectF(0, 0, W, H), img);
            p.end();
            TileFromBox(pic, W, H);
        } else {
            p.fillRect(pic.rect(), QBrush(img));
        }
        break;
    default: break;
    }
    return used;
}

DecodeSizeFor SizeForBox(QSize box, int32_t mode)
{
    const float SW = static_cast<float>(box.width());
    const float SH = static_cast<float>(box.height());
    return [SW, SH, mode](QSize n) { return DrawnSize(mode, SW, SH, n.width(), n.height()); };
}

} // namespace render

namespace basGdiPlus {

namespace {

// The part of a box lent to a decoder, row by row as the rows are about to be written: a row of
// one colour is only noted, any other row is copied. A decoding that fails part way leaves part
// of a picture there, which Restore takes back out, as a failed drawing must leave the box.
class LentRows {
public:
    LentRows(QImage& pic, const QRect& r)
        : base_(pic.bits() + qsizetype(r.y()) * pic.bytesPerLine() + qsizetype(r.x()) * 4),
          stride_(pic.bytesPerLine()), width_(r.width()), kept_(size_t(r.height()))
    {
        const uint32_t first = *reinterpret_cast<const uint32_t*>(base_);
        plain_.assign(size_t(width_), first);
    }
    QImage Image() const { return QImage(base_, width_, int(kept_.size()), stride_, QImage::Format_RGB32); }
    // Called once or more for a row before it is first written; rows come in order.
    void Before(int y)
    {
        if (y < seen_)
            return;
        const uchar* line = Line(y);
        if (std::memcmp(line, plain_.data(), plain_.size() * 4) != 0)
            kept_[size_t(y)].assign(reinterpret_cast<const uint32_t*>(line), reinterpret_cast<const uint32_t*>(line) + width_);
        seen_ = y + 1;
    }
    void Restore()
    {
        for (int y = 0; y < seen_; ++y) {
            const std::vector<uint32_t>& row = kept_[size_t(y)].empty() ? plain_ : kept_[size_t(y)];
            std::memcpy(Line(y), row.data(), row.size() * 4);
        }
    }

private:
    uchar* Line(int y) const { return base_ + qsizetype(y) * stride_; }

    uchar* base_;
    qsizetype stride_;
    int width_;
    std::vector<uint32_t> plain_;             // a row of the first pixel's value
    std::vector<std::vector<uint32_t>> kept_; // the rows that were not plain, as they were
    int seen_ = 0;
};

render::CodecImage DecodeForBox(QImage& pic, const QString& path, int32_t mode)
{
    if (std::optional<render::CodecImage> ahead = render::TakeDecodedAhead(path, pic.size(), mode))
        return *std::move(ahead);
    // A picture the drawing would only copy is decoded straight into the box, when its opaque
    // pixels are the box's own format.
    std::optional<LentRows> lent;
    const render::DecodeInto intoBox = [&](QSize native, QSize size) -> render::DecodeTarget {
        const std::optional<QPoint> at = render::CopyPlace(pic.size(), native, size, mode);
        const QImage::Format f = pic.format();
        if (!at || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied))
            return {};
        lent.emplace(pic, QRect(*at, size));
        return {lent->Image(), [&lent](int y) { lent->Before(y); }};
    };
    render::CodecImage img = render::DecodeCodecFile(path, render::SizeForBox(pic.size(), mode), intoBox);
    if (img.Image.isNull() && lent)
        lent->Restore();
    return img;
}

} // namespace

void DrawImageFileByMode(QImage& pic, const QString& path, int32_t mode, int32_t x, int32_t y, PhotoShape* shape)
{
    if (pic.isNull())
        return;
    const render::CodecImage img = DecodeForBox(pic, path, mode);
    if (img.Image.isNull())
        return;
    const QPoint used = render::DrawDecodedByMode(pic, img.Image, img.Native, mode, x, y);
    if (mode == render::FitRandomNative && shape != nullptr) {
        shape->Visible = false;
        shape->Left = static_cast<float>(used.x());
        shape->Top = static_cast<float>(used.y());
        shape->Width = static_cast<float>(img.Native.width());
        shape->Height = static_cast<float>(img.Native.height());
    }
}

void DrawImageBytesByMode(QImage& pic, const QByteArray& bytes, int32_t mode, int32_t x, int32_t y)
{
    if (pic.isNull())
        return;
    const render::CodecImage img = render::DecodeCodecBytes(bytes, render::SizeForBox(pic.size(), mode));
    if (!img.Image.isNull())
        render::DrawDecodedByMode(pic, img.Image, img.Native, mode, x, y);
}

void DrawBitmapScaled(QImage& dst, const QImage& src, int32_t w, int32_t h)
{
    if (dst.isNull() || src.isNull() || w <= 0 || h <= 0)
        return;
    QPainter p(&dst);
    if (src.size() == QSize(w, h)) {
        p.drawImage(0, 0, src);
        return;
    }
    // Area-averaged shrinking keeps fine detail that a bilinear draw would alias.
    p.drawImage(0, 0, src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace basGdiPlus
