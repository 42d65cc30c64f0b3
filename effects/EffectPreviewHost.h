#pragma once
// The window's side of the effect, transition and lyric-style previews: the canvas and its
// pictures, the photo list and the few controls the drivers touch. The main window implements
// it; the drivers (EffectPreviewDrivers.h) decide what happens when.
#include "platform/FrameSink.h"

#include <QImage>
#include <QRect>
#include <QString>

class EffectPreviewHost {
public:
    virtual ~EffectPreviewHost() = default;

    // PicDst as the device's window: its drawing area and the frames presented to it.
    virtual platform::FrameSink& Canvas() = 0;
    // PicSource: the composition surface that RenderPhotoPreview and DrawPreview write.
    virtual QImage& PicSource() = 0;
    // The path of photo photoIndex (1-based; item photoIndex - 1 of ImgList); "" when none.
    virtual QString PhotoPath(int photoIndex) = 0;
    // FrmMain.RequireTwoPhotos: false, after its message and guide, with fewer than two photos.
    virtual bool RequireTwoPhotos() = 0;
    // PicDst.Refresh.
    virtual void RefreshCanvas() = 0;
    // PicDst.AutoRedraw: false while a preview draws on the canvas directly (the device's frames,
    // the lyric wipe); true shows the canvas's own picture again.
    virtual void SetAutoRedraw(bool on) = 0;
    // BitBlt of picture onto the canvas's own picture at (0, 0), then a refresh: the still a
    // transition preview ends on.
    virtual void ShowStill(const QImage& picture) = 0;
    // Copies area of picture (canvas-sized) onto the canvas as shown, unpersisted (the lyric wipe).
    virtual void CopyToCanvas(const QImage& picture, const QRect& area) = 0;

    // The lyric-style list's side.
    virtual void ShowLyricHighlightControls(bool visible) = 0; // Label1(7) and PicBtn(35)
    virtual void SetLyricStyleListEnabled(bool enabled) = 0;
    virtual void MeasureLyricLine() = 0;
    // FrmMain.DrawPreview(path): the slide preview of the current photo.
    virtual void DrawPreview(const QString& path) = 0;
};
