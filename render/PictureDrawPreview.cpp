/*
 * Composes the preview of one photo over the project background and decides whether an earlier
 * preview can still be shown. RenderPhotoPreview paints background and then picture on a scratch
 * image, and brings that into the caller's source image. The cache check gathers the settings and
 * editor state a preview depends on into a key and compares it with the one kept in model.Editor.
 * The two halves share nothing but the model, so calling the check and rendering when it fails is
 * left to the caller.
 */
#include "render/PictureDrawPreview.h"

#include "project/model/AppModel.h"
#include "render/Background.h"
#include "render/ColorUtil.h"
#include "render/PictureDraw.h"
#include "render/PictureLoad.h"
#include "render/ScaleModes.h"
#include "render/clsMemDC.h"

#include <QPainter>

void DrawPictureFile(AppModel& model, const QString& path, QImage& pic, int photoIndex)
{
    const int32_t mode = model.Settings.ImgDrawScale;
    int32_t x = 0, y = 0;
    // Stored positions matter in this mode alone; an index outside the arrays gives 0, so a
    // missing entry looks the same as a stored 0.
    if (mode == render::FitRandomNative) {
        const PhotoEntry& ph = model.Photos;
        x = ph.ImgPosX.InRange(photoIndex) ? ph.ImgPosX[photoIndex] : 0;
        y = ph.ImgPosY.InRange(photoIndex) ? ph.ImgPosY[photoIndex] : 0;
    }
    render::DrawPictureByExtension(pic, path, mode, x, y, &model.Editor.ShapePhotoPos);
}

void RenderPhotoPreview(AppModel& model, const QString& path, int photoIndex, QImage& picSource, QSize canvas, QSize d3dTarget)
{
    const QColor cleared = render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace));
    const int32_t mode = model.Settings.ImgDrawScale;
    // Modes 0-2 place native sizes and positions in screen pixels, so they compose at screen size.
    const QSize tmpSize = (mode == render::FitKeepAspect || mode == render::FitStretched)
                              ? canvas
                              : QSize(model.Env.ScreenWidthPx, model.Env.ScreenHeightPx);
    QImage picTmp(tmpSize, QImage::Format_RGB32);
    picSource = QImage(canvas, QImage::Format_RGB32);
    // Returning here leaves SourcePhotoIndex as it was, while the exit for an empty scratch
    // surface below does record the photo.
    if (picSource.isNull())
        return;
    picSource.fill(cleared);
    // No screen size yet: an empty scratch surface, so the source stays cleared.
    if (picTmp.isNull()) {
        model.Editor.SourcePhotoIndex = photoIndex;
        return;
    }
    picTmp.fill(cleared);

    DrawBackground(model, picTmp);
    DrawPictureFile(model, path, picTmp, photoIndex);

    // Only widths are compared. The keep-aspect and stretched modes compose at canvas size, so
    // they always take the unscaled copy of the d3dTarget area. In the other modes a 1920-wide
    // screen and a 960-wide canvas lead to the whole scratch image being scaled to d3dTarget.
    if (picTmp.width() == picSource.width()) {
        QPainter p(&picSource);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), picTmp, QRect(QPoint(0, 0), d3dTarget));
    } else {
        basGdiPlus::DrawBitmapScaled(picSource, picTmp, d3dTarget.width(), d3dTarget.height());
    }
    model.Editor.SourcePhotoIndex = photoIndex;
}

PreviewCacheKey CurrentPreviewKey(const AppModel& model, QSize surface)
{
    const ProjectSettings& s = model.Settings;
    const EditorState& e = model.Editor;
    PreviewCacheKey k;
    k.BeginColor = s.BeginColor;
    k.EndColor = s.EndColor;
    k.SolidColor = s.SolidColor;
    k.ImgDrawScale = s.ImgDrawScale;
    k.BackgroundGradientMode = s.BackgroundGradientMode;
    k.BackgroundDrawScale = s.BackgroundDrawScale;
    k.TitlePreviewMode = e.TitlePreviewMode;
    k.BackGroundPicture = s.BackGroundPicture;
    k.BackGroundSet = s.BackGroundSet;
    k.OpeningImage = s.OpeningImage;
    k.EndingImage = s.EndingImage;
    k.EnableOpening = s.EnableOpening;
    k.EnableEnding = s.EnableEnding;
    k.IsTitleMode = e.EditRectKind == 4;
    const int n = e.CurrentPhoto;
    // CurrentPhoto counts from 1, so photo 1 is ImgList[0], yet the position arrays below take n
    // unshifted. Out of range, the key keeps its default path.
    if (n >= 1 && n <= model.Photos.ImgList.size())
        k.PhotoPath = model.Photos.ImgList[n - 1];
    if (model.Photos.ImgPosX.InRange(n))
        k.PhotoPosX = model.Photos.ImgPosX[n];
    if (model.Photos.ImgPosY.InRange(n))
        k.PhotoPosY = model.Photos.ImgPosY[n];
    k.Width = surface.width();
    k.Height = surface.height();
    return k;
}

bool IsPreviewCacheValid(AppModel& model, const QImage& picSource, const clsMemDC& previewCache)
{
    const PreviewCacheKey current = CurrentPreviewKey(model, picSource.size());
    const bool valid = model.Editor.CurrentPhoto == model.Editor.LastDrawnPhoto &&
                       picSource.width() == previewCache.Width() && picSource.height() == previewCache.Height() &&
                       current == model.Editor.PreviewKey;
    // The key is stored even when the answer is false, so a second call with nothing changed no
    // longer sees a key difference. Act on the first false.
    model.Editor.PreviewKey = current;
    return valid;
}
