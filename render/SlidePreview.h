#pragma once
// The editor's slide preview: the selected photo composed as the screensaver will show it
// (background, photo or title picture, the text being edited, the frame, the lyric sample) and
// copied, scaled, into the canvas.
#include "render/AreaScale.h"
#include "render/clsMemDC.h"

#include <QImage>
#include <QRect>
#include <QString>

struct AppModel;

// The last composition as far as a redraw can reuse it: the keys of the pictures it was made
// from and the pixels its texts may have changed.
struct ComposedPreview {
    qint64 SourceKey = 0; // PicSource's cacheKey when it held that composition, 0 for none
    qint64 BaseKey = 0;   // PreviewCache's picture under it
    qint64 FrameKey = 0;  // the frame over it, 0 for none
    QRect TextArea;       // where its texts lie
};

// The composition resampled into the canvas: a redraw resamples only the part of the
// composition that changed since (typically the text being typed).
struct ScaledPreview {
    render::AreaScaler Scaler;
    QImage Scaled;        // the canvas' size
    qint64 SourceKey = 0; // the composition it was made from
    qint64 CanvasKey = 0; // PicDst's cacheKey right after it was copied there
};

// The pictures the preview draws with. The window sizes PicDst to its canvas and shows it.
struct SlidePreviewSurfaces {
    QImage PicDst;         // the canvas' drawing area
    QImage PicSource;      // the composition, at screen size (modes 0-2, titles) or canvas size
    clsMemDC PreviewCache; // the last background plus photo or title picture, without texts or frame
    ComposedPreview Composed;
    ScaledPreview PreviewScaled;
};

inline const QString kLyricSampleText = QStringLiteral("这是一行歌词（示例）");

// Redraws PicDst for the current photo, whose path is file. Background and photo are composed
// again only when the cache key says so; while they come from the cache, texts and frame are
// drawn again only where the texts were or are now.
void DrawPreview(AppModel& model, SlidePreviewSurfaces& surfaces, const QString& file);
// The size of the composition DrawPreview makes, for a canvas of that size.
QSize PreviewSurfaceSize(const AppModel& model, QSize canvas);

// The composition shrunk into the canvas by area averaging. When scaled was made from the
// composition of key previousSource, only the canvas pixels whose source area meets changed are
// computed again. Enlarging, and pictures other than RGB32, go through DrawBitmapScaled.
void DrawSourceIntoCanvas(ScaledPreview& scaled, const QImage& source, QImage& picDst, qint64 previousSource,
                          const QRect& changed);

// Ratio of the composition to the screen: 1 when it is at least screen-wide.
QPointF PreviewRatio(const AppModel& model, const QImage& picSource);
