#pragma once
// Hooks a canvas widget to the drag rules: forwards its pointer events (PicDst_MouseDown, _Move,
// _Up), shows the two outlines over it in white and sets its pointer shape.
#include "app/CanvasDrag.h"

#include <QObject>
#include <functional>

class QWidget;

class CanvasMouse : public QObject {
    Q_OBJECT
public:
    // inputs: what the handlers read from the window at each event; redraw: the preview of the
    // current photo drawn again.
    CanvasMouse(AppModel& model, QWidget* canvas, std::function<CanvasInputs()> inputs, std::function<void()> redraw);

    CanvasDrag& Drag() { return drag_; }
    // The outlines and the pointer shape shown again from the model.
    void ShowState();
    static Qt::CursorShape CursorShapeOf(CanvasCursor c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppModel& m_;
    QWidget* canvas_;
    QWidget* overlay_;
    CanvasDrag drag_;
    std::function<CanvasInputs()> inputs_;
    std::function<void()> redraw_;
};
