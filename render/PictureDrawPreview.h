#pragma once
// The photo of a slide drawn by the settings, the effect-preview source and the preview cache test.
#include "project/model/PreviewCacheKey.h"

#include <QImage>
#include <QSize>
#include <QString>

struct AppModel;
class clsMemDC;

// Draws the photo by ImgDrawScale (mode 1 at the photo's stored position) by the path's extension.
void DrawPictureFile(AppModel& model, const QString& path, QImage& pic, int photoIndex);
// Background plus photo composed at screen size (modes 0-2) or canvas size (3, 4) and brought to
// picSource (resized to the canvas) at the Direct3D target size. Sets SourcePhotoIndex.
void RenderPhotoPreview(AppModel& model, const QString& path, int photoIndex, QImage& picSource, QSize canvas, QSize d3dTarget);
// Whether previewCache still holds the composition for picSource: same photo (LastDrawnPhoto),
// same size in both directions and an unchanged PreviewCacheKey. Stores the current key either way.
bool IsPreviewCacheValid(AppModel& model, const QImage& picSource, const clsMemDC& previewCache);
// The key of the current settings for a surface of the given size.
PreviewCacheKey CurrentPreviewKey(const AppModel& model, QSize surface);
