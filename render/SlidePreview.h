#pragma once
// The editor's slide preview: the selected photo composed as the screensaver will show it
// (background, photo or title picture, the text being edited, the frame, the lyric sample) and
// copied, scaled, into the canvas.
#include "render/clsMemDC.h"

#include <QImage>
#include <QString>

struct AppModel;

// The pictures the preview draws with. The window sizes PicDst to its canvas and shows it.
struct SlidePreviewSurfaces {
    QImage PicDst;         // the canvas' drawing area
    QImage PicSource;      // the composition, at screen size (modes 0-2, titles) or canvas size
    clsMemDC PreviewCache; // the last background plus photo or title picture, without texts or frame
};

inline const QString kLyricSampleText = QStringLiteral("这是一行歌词（示例）");

// Redraws PicDst for the current photo, whose path is file. Background and photo are composed
// again only when the cache key says so; texts and frame are drawn on every call.
void DrawPreview(AppModel& model, SlidePreviewSurfaces& surfaces, const QString& file);

// Ratio of the composition to the screen: 1 when it is at least screen-wide.
QPointF PreviewRatio(const AppModel& model, const QImage& picSource);
