#pragma once
// The full-screen view of the slide: the same composition as the preview, at screen size, with
// the frame at its stored size. The view window shows the picture and clears IsFullScreenView
// when it closes.
#include <QImage>
#include <QSize>

struct AppModel;
struct SlidePreviewSurfaces;

// Sets IsFullScreenView, takes the screen size, makes the canvas the whole screen and composes the
// current photo into it; answers that picture. A null picture, and no change, without a photo.
QImage ShowFullScreenPreview(AppModel& model, SlidePreviewSurfaces& surfaces, QSize screenPx);
// After the view closed: the canvas back at its own size and drawn again.
void EndFullScreenPreview(AppModel& model, SlidePreviewSurfaces& surfaces, QSize canvas);
