#include "render/SlidePreview.h"

#include "project/model/AppModel.h"
#include "render/Background.h"
#include "render/ColorUtil.h"
#include "render/PictureDraw.h"
#include "render/PictureDrawPreview.h"
#include "render/PictureDrawRect.h"
#include "render/PictureLoad.h"
#include "render/ScaleModes.h"
#include "render/TextPath.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int kTitleMode = 4;

// Sizes the surface, reusing its pixels when the size is unchanged.
void SizeSurface(QImage& pic, QSize size)
{
    if (pic.size() != size || pic.format() != QImage::Format_RGB32)
        pic = QImage(size, QImage::Format_RGB32);
}

// A plain copy of src into dst's own pixels: no new allocation when the sizes agree.
void CopyPixels(QImage& dst, const QImage& src)
{
    if (dst.size() != src.size() || dst.format() != src.format() || dst.bytesPerLine() != src.bytesPerLine() ||
        dst.isDetached() == false) {
        dst = src.copy();
        return;
    }
    std::memcpy(dst.bits(), src.constBits(), static_cast<size_t>(src.sizeInBytes()));
}

uint32_t SurfaceBackColor() { return render::TranslateColor(render::SysColorButtonFace); }

QString FirstLine(const QString& text)
{
    // CR LF ends the title's first line; a lone LF or CR does too.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// The frame as DrawImageBytesRect stretches it over the whole composition, kept while its bytes
// and that size stay: a typed character redraws the frame without decoding it again.
const QImage& FrameAtSize(const QByteArray& bytes, QSize size)
{
    thread_local QByteArray cachedBytes;
    thread_local QSize cachedSize;
    thread_local QImage cachedFrame;
    const bool same = bytes.constData() == cachedBytes.constData() && bytes.size() == cachedBytes.size();
    if (size != cachedSize || (!same && bytes != cachedBytes)) {
        cachedFrame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (!cachedFrame.isNull()) {
            cachedFrame.fill(Qt::transparent);
            basGdiPlus::DrawImageBytesRect(cachedFrame, bytes, 0, 0, static_cast<float>(size.width()),
                                           static_cast<float>(size.height()));
        }
        cachedSize = size;
    }
    cachedBytes = bytes;
    return cachedFrame;
}

// The rectangle r of src copied into the same place of dst (both RGB32, one size).
void CopyRect(QImage& dst, const QImage& src, const QRect& r)
{
    const auto bytes = static_cast<size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(dst.scanLine(y) + static_cast<size_t>(r.left()) * 4, src.constScanLine(y) + static_cast<size_t>(r.left()) * 4, bytes);
}

struct TextJob {
    QString Text;
    QRectF Rect; // stored rectangle, screen pixels
    int Slot = 0;
    int Align = 0;
};

// One text as it is drawn into the composition: the stored rectangle, em size and outline width
// scaled by the ratio, the slot's font, pattern and colours (the outline at alpha 170).
struct SlotText {
    QString Text;
    QRectF Rect;
    int Align = 0;
    QString FontName;
    float Em = 0;
    int Style = 0;
    int Outline = 0;
    int Pattern = 0;
    uint32_t Colour1 = 0, Colour2 = 0, OutlineColour = 0;
};

// The rectangle is held to the picture: a stored one may be any size.
SlotText PrepareSlotText(const AppModel& model, const TextJob& job, QPointF ratio, QSize picture)
{
    const TextStyle& st = model.Styles;
    const int k = job.Slot;
    const float rx = static_cast<float>(ratio.x());
    const float ry = static_cast<float>(ratio.y());
    SlotText t;
    t.Text = job.Text;
    t.Rect = basGdiPlus::ClampTextRect(
        QRectF(static_cast<float>(job.Rect.x()) * rx, static_cast<float>(job.Rect.y()) * ry,
               static_cast<float>(job.Rect.width()) * rx, static_cast<float>(job.Rect.height()) * ry),
        picture);
    t.Align = job.Align;
    t.FontName = st.fFontName.Value(k);
    t.Em = static_cast<float>(st.fFontSize.Value(k)) * rx;
    t.Style = st.fFontStyle.Value(k);
    t.Outline = render::RoundToInt(static_cast<float>(st.fBorderWidth.Value(k)) * rx);
    t.Pattern = st.fFontPattern.Value(k);
    t.Colour1 = basGdiPlus::ColorToArgb(st.FontStartColor.Value(k), 255);
    t.Colour2 = basGdiPlus::ColorToArgb(st.FontEndColor.Value(k), 255);
    t.OutlineColour = basGdiPlus::ColorToArgb(st.BorderColor.Value(k), 170);
    return t;
}

void DrawSlotText(QImage& pic, const basGdiPlus::TextFillContext& fill, const SlotText& t)
{
    basGdiPlus::DrawTextPath(pic, fill, t.Text, t.Align, t.FontName, t.Em, t.Style, t.Rect, t.Outline, t.Pattern, false,
                             t.Colour1, t.Colour2, t.OutlineColour, true, false);
}

QRect SlotTextArea(QSize target, const SlotText& t)
{
    return basGdiPlus::TextPathArea(target, t.Text, t.Align, t.FontName, t.Em, t.Style, t.Rect, t.Outline, false);
}

QRect Unite(const QRect& a, const QRect& b)
{
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a.united(b);
}

QRectF StoredRect(const VbArray<int32_t>& x, const VbArray<int32_t>& y, const VbArray<int32_t>& w,
                  const VbArray<int32_t>& h, int i)
{
    return QRectF(x.Value(i), y.Value(i), w.Value(i), h.Value(i));
}

// The text of the current edit kind (caption, headline or title); none for the others.
std::optional<TextJob> EditedText(const AppModel& model)
{
    const EditorState& e = model.Editor;
    const PhotoEntry& ph = model.Photos;
    const TextStyle& st = model.Styles;
    const int n = e.CurrentPhoto;
    const bool photoSelected = n >= 1 && n <= ph.NowI;
    switch (e.EditRectKind) {
    case 1:
        if (!photoSelected || ph.ImgCaption.Value(n).isEmpty())
            return std::nullopt;
        return TextJob{ph.ImgCaption.Value(n), StoredRect(ph.CapPosX, ph.CapPosY, ph.CapPosW, ph.CapPosH, n), CaptionSlot,
                       st.fFontAlign.Value(CaptionSlot)};
    case 2:
        // Previewed in the headline slot's style, not in the photo's own headline style.
        if (!photoSelected || ph.ImgHeadline.Value(n).isEmpty())
            return std::nullopt;
        return TextJob{ph.ImgHeadline.Value(n), StoredRect(ph.HeadPosX, ph.HeadPosY, ph.HeadPosW, ph.HeadPosH, n),
                       HeadlineSlot, st.fFontAlign.Value(HeadlineSlot)};
    case kTitleMode: {
        const ProjectSettings& s = model.Settings;
        const bool shown = (!s.TitleText.Value(2).isEmpty() && s.EnableEnding) || (!s.TitleText.Value(1).isEmpty() && s.EnableOpening);
        const QString text = s.TitleText.Value(e.TitlePreviewMode);
        if (!shown || text.isEmpty())
            return std::nullopt;
        const TextRects& r = model.Rects;
        return TextJob{FirstLine(text), QRectF(r.TitlePosX, r.TitlePosY, r.TitlePosW, r.TitlePosH), TitleSlot,
                       st.fFontAlign.Value(TitleSlot)};
    }
    default:
        return std::nullopt;
    }
}

// Background plus the title picture or the photo. Answers whether the photo went through the
// codec drawing that placed the mode-1 shape.
bool Compose(AppModel& model, QImage& pic, const QString& file)
{
    pic.fill(render::QColorFromBgr(SurfaceBackColor()));
    DrawBackground(model, pic);
    if (model.Editor.EditRectKind == kTitleMode) {
        const ProjectSettings& s = model.Settings;
        const QString picture = model.Editor.TitlePreviewMode == 1 ? s.OpeningImage : s.EndingImage;
        if (picture.length() > 7 && QFileInfo(picture).isFile())
            render::DrawPictureByExtension(pic, picture, render::FitCentred, 0, 0);
        return false;
    }
    // The shape is marked so that a photo that could not be drawn leaves it where it was.
    PhotoShape& shape = model.Editor.ShapePhotoPos;
    const PhotoShape before = shape;
    shape.Width = -1;
    DrawPictureFile(model, file, pic, model.Editor.CurrentPhoto);
    if (shape.Width == -1) {
        shape = before;
        return false;
    }
    return true;
}

} // namespace

void DrawSourceIntoCanvas(ScaledPreview& scaled, const QImage& source, QImage& picDst, qint64 previousSource,
                          const QRect& changed)
{
    const QSize canvas = picDst.size();
    const QRect whole(QPoint(0, 0), canvas);
    const bool prepared = scaled.Scaler.SourceSize() == source.size() && scaled.Scaler.DestinationSize() == canvas;
    if (!prepared)
        scaled = ScaledPreview{};
    if (source.format() != QImage::Format_RGB32 || (!prepared && !scaled.Scaler.Prepare(source.size(), canvas))) {
        // Enlarging, or a picture of another format: no area to average.
        scaled = ScaledPreview{};
        basGdiPlus::DrawBitmapScaled(picDst, source, canvas.width(), canvas.height());
        return;
    }
    QRect redo = whole;
    if (previousSource != 0 && scaled.SourceKey == previousSource && scaled.Scaled.size() == canvas) {
        redo = scaled.Scaler.DestinationOf(changed);
    } else {
        scaled.Scaled = QImage(canvas, QImage::Format_RGB32);
        if (scaled.Scaled.isNull()) {
            scaled = ScaledPreview{};
            basGdiPlus::DrawBitmapScaled(picDst, source, canvas.width(), canvas.height());
            return;
        }
    }
    scaled.Scaler.Scale(source, scaled.Scaled, redo);
    scaled.SourceKey = source.cacheKey();
    // The canvas untouched since the last copy needs only the pixels computed again.
    const QRect copy = scaled.CanvasKey == picDst.cacheKey() && picDst.format() == QImage::Format_RGB32 ? redo : whole;
    if (picDst.format() == QImage::Format_RGB32) {
        if (!copy.isEmpty())
            CopyRect(picDst, scaled.Scaled, copy);
    } else {
        QPainter p(&picDst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, scaled.Scaled);
    }
    scaled.CanvasKey = picDst.cacheKey();
}

QPointF PreviewRatio(const AppModel& model, const QImage& picSource)
{
    const int sw = model.Env.ScreenWidthPx;
    const int sh = model.Env.ScreenHeightPx;
    if (picSource.width() >= sw || sw <= 0 || sh <= 0)
        return QPointF(1.0, 1.0);
    return QPointF(static_cast<float>(picSource.width()) / static_cast<float>(sw),
                   static_cast<float>(picSource.height()) / static_cast<float>(sh));
}

QSize PreviewSurfaceSize(const AppModel& model, QSize canvas)
{
    const int32_t mode = model.Settings.ImgDrawScale;
    // Modes 0-2 place native sizes and positions in screen pixels; 3 and 4 compose at canvas size.
    const bool atCanvas = model.Editor.EditRectKind != kTitleMode && (mode == render::FitKeepAspect || mode == render::FitStretched);
    return atCanvas ? canvas : QSize(model.Env.ScreenWidthPx, model.Env.ScreenHeightPx);
}

void DrawPreview(AppModel& model, SlidePreviewSurfaces& surfaces, const QString& file)
{
    EditorState& e = model.Editor;
    const QSize screen(model.Env.ScreenWidthPx, model.Env.ScreenHeightPx);
    const QSize canvas = surfaces.PicDst.size();
    const bool titleMode = e.EditRectKind == kTitleMode;
    QImage& source = surfaces.PicSource;
    SizeSurface(source, PreviewSurfaceSize(model, canvas));
    if (source.isNull())
        return;
    clsMemDC& cache = surfaces.PreviewCache;
    const bool cacheValid = IsPreviewCacheValid(model, source, cache);

    // What goes over the background and photo: the text of the edit kind, the frame, the lyric
    // sample (over the frame: the lyric line is drawn above it in the screensaver as well).
    const QPointF ratio = PreviewRatio(model, source);
    const basGdiPlus::TextFillContext fill = basGdiPlus::TextFillFor(model, source.width(), source.height());
    std::vector<SlotText> under, over;
    if (const auto job = EditedText(model))
        under.push_back(PrepareSlotText(model, *job, ratio, source.size()));
    const QImage* frame = nullptr;
    if (model.D3D.IsD3DReady && model.Settings.PictureFrameNum != 0 && !titleMode) {
        const bool fullSize = source.width() >= screen.width() && e.IsFullScreenView;
        const QByteArray& bytes = fullSize ? model.Frames.FrameFileBytes : model.Frames.FramePngBytes;
        if (!bytes.isEmpty()) {
            const QImage& decoded = FrameAtSize(bytes, source.size());
            frame = decoded.isNull() ? nullptr : &decoded;
        }
    }
    if (e.EditRectKind == 3) {
        const TextRects& r = model.Rects;
        const QRectF rect(r.LyricPosX, r.LyricPosY, r.LyricPosW, r.LyricPosH);
        const int style = model.Settings.LyricStyle;
        if (style == 1 || style == 3) {
            const QRectF below = rect.translated(0, rect.height());
            over.push_back(PrepareSlotText(model, TextJob{kLyricSampleText, rect, LyricSlot, 3}, ratio, source.size()));
            over.push_back(PrepareSlotText(model, TextJob{kLyricSampleText, below, LyricSlot, 5}, ratio, source.size()));
        } else {
            const int align = model.Styles.fFontAlign.Value(LyricSlot);
            over.push_back(PrepareSlotText(model, TextJob{kLyricSampleText, rect, LyricSlot, align}, ratio, source.size()));
        }
    }
    QRect textArea;
    for (const auto* texts : {&under, &over})
        for (const SlotText& t : *texts)
            textArea = Unite(textArea, SlotTextArea(source.size(), t));

    // The composition is made again only where the texts were or are: everywhere else the
    // surface still holds the cached picture with the same frame over it.
    ComposedPreview& last = surfaces.Composed;
    const qint64 frameKey = frame ? frame->cacheKey() : 0;
    const qint64 previousSource = last.SourceKey;
    const bool onlyTexts = cacheValid && previousSource != 0 && source.cacheKey() == previousSource &&
                           cache.hBitmap().cacheKey() == last.BaseKey && frameKey == last.FrameKey;
    QRect changed(QPoint(0, 0), source.size());
    bool placedShape = false;
    if (onlyTexts) {
        changed = Unite(last.TextArea, textArea);
        if (!changed.isEmpty())
            CopyRect(source, cache.hBitmap(), changed);
    } else if (cacheValid) {
        CopyPixels(source, cache.hBitmap());
    } else {
        placedShape = Compose(model, source, file);
        if (cache.Width() != source.width() || cache.Height() != source.height()) {
            cache = clsMemDC();
            cache.CreateMemDC(source.size(), render::SysColorButtonFace);
        }
        CopyPixels(cache.hDC(), source);
    }
    if (!changed.isEmpty()) {
        for (const SlotText& t : under)
            DrawSlotText(source, fill, t);
        if (frame)
            QPainter(&source).drawImage(changed.topLeft(), *frame, changed);
        for (const SlotText& t : over)
            DrawSlotText(source, fill, t);
    }
    last = ComposedPreview{source.cacheKey(), cache.hBitmap().cacheKey(), frameKey, textArea};

    if (!surfaces.PicDst.isNull()) {
        if (source.width() != surfaces.PicDst.width()) {
            DrawSourceIntoCanvas(surfaces.PreviewScaled, source, surfaces.PicDst, onlyTexts ? previousSource : 0, changed);
        } else {
            QPainter p(&surfaces.PicDst);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, source);
        }
    }

    e.LastDrawnPhoto = e.SourcePhotoIndex = e.CurrentPhoto;

    if (placedShape && model.Settings.ImgDrawScale == render::FitRandomNative && !canvas.isEmpty() && !screen.isEmpty()) {
        PhotoShape& shape = e.ShapePhotoPos;
        const float sx = static_cast<float>(canvas.width()) / static_cast<float>(screen.width());
        const float sy = static_cast<float>(canvas.height()) / static_cast<float>(screen.height());
        shape.Left *= sx;
        shape.Width *= sx;
        shape.Top *= sy;
        shape.Height *= sy;
    }
}
