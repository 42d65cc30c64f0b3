/*
 * Sends preview drawing to the canvas and lyric-control requests to the hooks. A picture is
 * painted into the PicDst surface first and then shown, whole by ShowStill or one rectangle at a
 * time by CopyToCanvas. An empty hook is skipped, except that RequireTwoPhotos then answers true.
 */
#include "app/MainEffectHost.h"

#include "app/PreviewCanvas.h"
#include "project/model/AppModel.h"

#include <QPainter>

MainEffectHost::MainEffectHost(AppModel& model, PreviewCanvas& canvas, Hooks hooks)
    : model_(model), canvas_(canvas), hooks_(std::move(hooks))
{
}

platform::FrameSink& MainEffectHost::Canvas() { return canvas_; }

QImage& MainEffectHost::PicSource() { return canvas_.Surfaces().PicSource; }

QString MainEffectHost::PhotoPath(int photoIndex)
{
    // Photo numbers start at 1. With NowI = 3, indexes 0 and 4 both give an empty string.
    const VbArray<QString>& names = model_.Photos.ImgNames;
    return photoIndex >= 1 && photoIndex <= model_.Photos.NowI && names.InRange(photoIndex) ? names[photoIndex] : QString();
}

bool MainEffectHost::RequireTwoPhotos() { return hooks_.RequireTwoPhotos ? hooks_.RequireTwoPhotos() : true; }

void MainEffectHost::RefreshCanvas() { canvas_.repaint(); }

void MainEffectHost::SetAutoRedraw(bool on)
{
    // Off: the device's frames show as they are presented. On: the canvas's own picture again.
    canvas_.SetAutoRedraw(on);
}

void MainEffectHost::ShowStill(const QImage& picture)
{
    QImage& shown = canvas_.Surfaces().PicDst;
    {
        // The inner block destroys the painter, which ends its work on PicDst before the canvas is
        // told to show it.
        QPainter p(&shown);
        p.drawImage(0, 0, picture);
    }
    canvas_.ShowComposition();
    canvas_.repaint();
}

void MainEffectHost::CopyToCanvas(const QImage& picture, const QRect& area)
{
    QImage& shown = canvas_.Surfaces().PicDst;
    {
        QPainter p(&shown);
        p.drawImage(area.topLeft(), picture, area);
    }
    // Only queues a paint of this area, so several copies can share one paint event, while
    // ShowStill repaints at once.
    canvas_.update(area);
}

void MainEffectHost::ShowLyricHighlightControls(bool visible)
{
    if (hooks_.ShowLyricHighlightControls)
        hooks_.ShowLyricHighlightControls(visible);
}

void MainEffectHost::SetLyricStyleListEnabled(bool enabled)
{
    if (hooks_.SetLyricStyleListEnabled)
        hooks_.SetLyricStyleListEnabled(enabled);
}

void MainEffectHost::MeasureLyricLine()
{
    if (hooks_.MeasureLyricLine)
        hooks_.MeasureLyricLine();
}

void MainEffectHost::DrawPreview(const QString& path) { canvas_.DrawPreview(model_, path); }
