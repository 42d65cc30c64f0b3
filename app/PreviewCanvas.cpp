/*
 * Shows one of two images at a fixed size: the composed slide in surfaces_.PicDst or the latest
 * frame in frame_, with showingFrame_ as the switch between them. Frames enter through ShowFrame,
 * painted at once, or PresentFrame, which spaces the paints by the screen's refresh interval with
 * the heldPaint_ timer. ReleaseFrame empties frame_ but stays in frame mode, while ShowComposition
 * leaves it. Mouse and drop events go out as signals.
 */
#include "app/PreviewCanvas.h"

#include "platform/FrameClock.h"
#include "project/model/AppModel.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <cmath>

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicDst"));
    // Qt then does not erase the widget before paintEvent, which is what lets paintEvent return
    // without drawing and leave the last frame on screen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    heldPaint_.setSingleShot(true);
    heldPaint_.setTimerType(Qt::PreciseTimer);
    connect(&heldPaint_, &QTimer::timeout, this, &PreviewCanvas::PaintHeldFrame);
}

void PreviewCanvas::SetCanvasSize(QSize size)
{
    // A size of 0 x 0 becomes 4 x 3, so the image created below is not null.
    size = size.expandedTo(QSize(4, 3));
    setFixedSize(size);
    // The same size again keeps the picture and the cache; a new one starts black with every
    // surface reset.
    if (surfaces_.PicDst.size() != size) {
        surfaces_.PicDst = QImage(size, QImage::Format_RGB32);
        surfaces_.PicDst.fill(Qt::black);
        surfaces_.PreviewCache.CreateMemDC(size, 0x00000000);
        surfaces_.Composed = {};
        surfaces_.PreviewScaled = {};
    }
    update();
}

void PreviewCanvas::DrawPreview(AppModel& model, const QString& file)
{
    if (surfaces_.PicDst.isNull())
        SetCanvasSize(size());
    ::DrawPreview(model, surfaces_, file);
    if (autoRedraw_)
        ShowComposition();
}

void PreviewCanvas::SetAutoRedraw(bool on)
{
    autoRedraw_ = on;
    if (on)
        ShowComposition();
}

void PreviewCanvas::ShowFrame(const QImage& frame)
{
    frame_ = frame;
    showingFrame_ = true;
    repaint();
}

void PreviewCanvas::PresentFrame(const QImage& frame)
{
    frame_ = frame;
    showingFrame_ = true;
    const int64_t since = platform::Clock().NowMs() - framePaintedMs_;
    // Example at 60 Hz, interval 17: after a paint at 100 ms, a frame at 105 starts the timer for
    // 12 ms. One at 110 finds it running and just replaces frame_, so the paint at 117 shows the
    // newer frame.
    const int interval = RefreshIntervalMs();
    // Frames come from inside the animation loop, which lets events run once per frame.
    if (since >= interval) {
        heldPaint_.stop();
        update();
    } else if (!heldPaint_.isActive()) {
        heldPaint_.start(static_cast<int>(interval - since));
    }
}

// The timer may fire after ReleaseFrame or ShowComposition, neither of which stops it; the test
// then skips the paint.
void PreviewCanvas::PaintHeldFrame()
{
    // Painted now: an update would wait for the next turn of events, when the device may be
    // drawing into the frame already.
    if (showingFrame_ && !frame_.isNull())
        repaint();
}

int PreviewCanvas::RefreshIntervalMs() const
{
    const QScreen* s = screen();
    const double hz = s ? s->refreshRate() : 0.0;
    // Rounded up, so paints never come faster than the screen: 60 Hz gives 17, 144 Hz gives 7. No
    // screen or a rate below 1 also gives 17.
    return hz >= 1.0 ? std::max(1, static_cast<int>(std::ceil(1000.0 / hz))) : 17;
}

void PreviewCanvas::ReleaseFrame()
{
    // Still showing frames: what was painted stays on screen until the next one comes.
    frame_ = QImage();
}

void PreviewCanvas::ShowComposition()
{
    showingFrame_ = false;
    frame_ = QImage();
    update();
}

void PreviewCanvas::Clear()
{
    surfaces_.PicDst.fill(Qt::black);
    ShowComposition();
}

// Between ReleaseFrame and the next frame the result is a null image.
QImage PreviewCanvas::Shown() const
{
    if (!showingFrame_)
        return surfaces_.PicDst;
    return frame_.size() == surfaces_.PicDst.size() ? frame_ : frame_.scaled(surfaces_.PicDst.size());
}

void PreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (showingFrame_ && frame_.isNull())
        return; // the device is between two frames: keep what shows
    // Timed at the paint and not at PresentFrame, so the interval counts from what reached the
    // screen.
    if (showingFrame_)
        framePaintedMs_ = platform::Clock().NowMs();
    const QImage& image = showingFrame_ ? frame_ : surfaces_.PicDst;
    if (image.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(rect(), image);
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event)
{
    emit CanvasMouseDown(event->position().toPoint(), event->buttons() | event->button());
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    emit CanvasMouseMove(event->position().toPoint(), event->buttons());
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt leaves the released button out of buttons(); adding it tells the receiver which one went
    // up.
    emit CanvasMouseUp(event->position().toPoint(), event->buttons() | event->button());
}

void PreviewCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Web addresses are skipped; a drop of nothing else still emits FilesDropped, with an empty list.
void PreviewCanvas::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    emit FilesDropped(paths);
}
