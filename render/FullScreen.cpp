/*
 * Switches the slide composition between screen size and canvas size by replacing surfaces.PicDst
 * and redrawing the current photo into it with DrawPreview. On entering full screen, the flag and
 * the screen size are stored in the model before that drawing.
 */
#include "render/FullScreen.h"

#include "project/model/AppModel.h"
#include "render/SlidePreview.h"

namespace {

// CurrentPhoto counts from 1, so 1 reads ImgList[0]; 0 or a number past the end gives an empty
// path.
QString CurrentPhotoPath(const AppModel& model)
{
    const int n = model.Editor.CurrentPhoto;
    return n >= 1 && n <= model.Photos.ImgList.size() ? model.Photos.ImgList[n - 1] : QString();
}

} // namespace

QImage ShowFullScreenPreview(AppModel& model, SlidePreviewSurfaces& surfaces, QSize screenPx)
{
    if (model.Editor.CurrentPhoto == 0 || screenPx.isEmpty())
        return QImage();
    model.Editor.IsFullScreenView = true;
    model.Env.ScreenWidthPx = screenPx.width();
    model.Env.ScreenHeightPx = screenPx.height();
    // The canvas' drawing area becomes the screen: the composition is screen-wide, ratio 1, and
    // the frame comes from the stored picture.
    surfaces.PicDst = QImage(screenPx, QImage::Format_RGB32);
    if (surfaces.PicDst.isNull())
        return QImage();
    DrawPreview(model, surfaces, CurrentPhotoPath(model));
    // A deep copy, sharing no pixels with PicDst.
    return surfaces.PicDst.copy();
}

void EndFullScreenPreview(AppModel& model, SlidePreviewSurfaces& surfaces, QSize canvas)
{
    surfaces.PicDst = QImage(canvas, QImage::Format_RGB32);
    if (surfaces.PicDst.isNull())
        return;
    DrawPreview(model, surfaces, CurrentPhotoPath(model));
}
