/*
 * Declares the host through which effect previews reach a PreviewCanvas directly and the rest of
 * the window through callbacks. The model and the canvas are held by reference and must outlive
 * this object.
 */
#pragma once
// The main window's side of the effect, transition and lyric-style previews: the canvas, its
// pictures and the lyric list's controls.
#include "effects/EffectPreviewHost.h"

#include <functional>

struct AppModel;
class PreviewCanvas;

class MainEffectHost : public EffectPreviewHost {
public:
    // A callback may be left empty: its request then does nothing.
    struct Hooks {
        std::function<bool()> RequireTwoPhotos;
        std::function<void()> MeasureLyricLine;
        std::function<void(bool)> ShowLyricHighlightControls;
        std::function<void(bool)> SetLyricStyleListEnabled;
    };
    MainEffectHost(AppModel& model, PreviewCanvas& canvas, Hooks hooks);

    platform::FrameSink& Canvas() override;
    QImage& PicSource() override;
    QString PhotoPath(int photoIndex) override;
    bool RequireTwoPhotos() override;
    void RefreshCanvas() override;
    void SetAutoRedraw(bool on) override;
    void ShowStill(const QImage& picture) override;
    // The area has the same coordinates in the picture and on the canvas, so the part keeps its
    // place.
    void CopyToCanvas(const QImage& picture, const QRect& area) override;
    void ShowLyricHighlightControls(bool visible) override;
    void SetLyricStyleListEnabled(bool enabled) override;
    void MeasureLyricLine() override;
    void DrawPreview(const QString& path) override;

private:
    AppModel& model_;
    PreviewCanvas& canvas_;
    Hooks hooks_;
};
