/*
 * Connects the canvas widget to CanvasDrag through an event filter. Each press, move or release is
 * passed on with inputs freshly read from the window; the redraw callback runs if the rules ask
 * for it, and then the cursor and the outlines are shown again. CanvasDrag and the transparent
 * overlay share the same model, so the outlines the rules change are what the overlay paints. The
 * filter lets every event continue to the canvas.
 */
#include "app/CanvasMouse.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Paints the outlines of the model over the canvas; lets every pointer event through.
class OutlineOverlay : public QWidget {
public:
    OutlineOverlay(AppModel& model, QWidget* canvas) : QWidget(canvas), m_(model)
    {
        // The overlay covers the whole canvas and would otherwise be the widget under the pointer
        // instead of it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Keeps Qt from filling a background, as paintEvent draws only the outlines and the
        // preview has to show through.
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(canvas->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const PhotoShape* s : {&m_.Editor.ShapeTextPos, &m_.Editor.ShapePhotoPos})
            if (s->Visible)
                p.drawRect(QRectF(s->Left, s->Top, s->Width, s->Height));
    }

private:
    AppModel& m_;
};

} // namespace

// This object and the overlay are children of the canvas and are deleted with it. The model is
// held by reference and must outlive them.
CanvasMouse::CanvasMouse(AppModel& model, QWidget* canvas, std::function<CanvasInputs()> inputs,
                         std::function<void()> redraw)
    : QObject(canvas), m_(model), canvas_(canvas), overlay_(new OutlineOverlay(model, canvas)), drag_(model),
      inputs_(std::move(inputs)), redraw_(std::move(redraw))
{
    // Without tracking, Qt sends moves only while a button is held, and the hover tests that
    // MouseDown relies on would not run.
    canvas->setMouseTracking(true);
    canvas->installEventFilter(this);
    // A child created after its parent was shown stays hidden until it is shown itself.
    overlay_->show();
}

Qt::CursorShape CanvasMouse::CursorShapeOf(CanvasCursor c)
{
    switch (c) {
    case CanvasCursor::SizeAll: return Qt::SizeAllCursor;
    // Qt names the diagonals by slash: BDiag runs from bottom left to top right, FDiag from top
    // left to bottom right.
    case CanvasCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case CanvasCursor::SizeNS: return Qt::SizeVerCursor;
    case CanvasCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case CanvasCursor::SizeWE: return Qt::SizeHorCursor;
    case CanvasCursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

void CanvasMouse::ShowState()
{
    canvas_->setCursor(CursorShapeOf(m_.Editor.Drag.Cursor));
    overlay_->update();
}

bool CanvasMouse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != canvas_)
        return false;
    switch (event->type()) {
    // The overlay is in no layout, so it has to follow the canvas size here.
    case QEvent::Resize: overlay_->setGeometry(canvas_->rect()); break;
    case QEvent::Leave:
        drag_.HoverReset();
        ShowState();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QPointF pos = e->position();
        const float x = static_cast<float>(pos.x()), y = static_cast<float>(pos.y());
        const CanvasInputs in = inputs_();
        bool redraw = false;
        if (event->type() == QEvent::MouseButtonPress)
            redraw = drag_.MouseDown(x, y, in);
        else if (event->type() == QEvent::MouseMove)
            redraw = drag_.MouseMove(x, y, in);
        else
            redraw = drag_.MouseUp(x, y, in);
        // The preview is redrawn first; ShowState then updates the overlay, whose outline MouseUp
        // has already hidden.
        if (redraw && redraw_)
            redraw_();
        ShowState();
        break;
    }
    default: break;
    }
    return false;
}
