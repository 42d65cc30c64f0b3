#pragma once
// The preview canvas PicDst: shows the slide composition of the current photo, or, while an effect
// or transition plays, the frames the effect device presents. It owns the one preview cache.
#include "platform/FrameSink.h"
#include "render/SlidePreview.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>

struct AppModel;

class PreviewCanvas : public QWidget, public platform::FrameSink {
    Q_OBJECT
public:
    explicit PreviewCanvas(QWidget* parent);

    // The drawing area's size in pixels (the canvas' inner size); the surfaces follow it.
    void SetCanvasSize(QSize size);
    QSize CanvasSize() const override { return surfaces_.PicDst.size(); }
    // The effect device presents here: the frame shows until the composition is shown again.
    // The canvas paints the device's buffer as it is at paint time, at most once per refresh of
    // its screen (frames presented faster are dropped, the last one always painted), and lets it
    // go before the device draws the next frame, so frames cost the device no copy. The rate is
    // measured on the animations' clock (platform::Clock()).
    void PresentFrame(const QImage& frame) override;
    void ReleaseFrame() override;

    SlidePreviewSurfaces& Surfaces() { return surfaces_; }

    // FrmMain.DrawPreview: composes file's slide into the canvas and shows it.
    void DrawPreview(AppModel& model, const QString& file);
    // A frame of the effect device: shown until the composition is shown again.
    void ShowFrame(const QImage& frame);
    // Back to the slide composition (what PicDst holds).
    void ShowComposition();
    // PicDst.AutoRedraw: off while a preview draws on the canvas; a composition redrawn meanwhile
    // (typing in a text box) waits under the frames instead of showing between them. On shows
    // the composition again.
    void SetAutoRedraw(bool on);
    // An empty canvas (no photo).
    void Clear();

    bool IsShowingFrame() const { return showingFrame_; }
    // What the widget shows now, at canvas size.
    QImage Shown() const;

signals:
    // The mouse on the canvas, in canvas pixels (the drag rules live elsewhere).
    void CanvasMouseDown(QPoint pos, Qt::MouseButtons buttons);
    void CanvasMouseMove(QPoint pos, Qt::MouseButtons buttons);
    void CanvasMouseUp(QPoint pos, Qt::MouseButtons buttons);
    // Files or folders dropped on the canvas.
    void FilesDropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Milliseconds between two refreshes of the screen the canvas is on.
    int RefreshIntervalMs() const;
    void PaintHeldFrame();

    SlidePreviewSurfaces surfaces_;
    QImage frame_;
    // When a presented frame was last painted, on the animations' clock.
    int64_t framePaintedMs_ = INT64_MIN / 2;
    // Paints the newest frame once the screen's refresh interval is over.
    QTimer heldPaint_;
    bool showingFrame_ = false;
    bool autoRedraw_ = true;
};
