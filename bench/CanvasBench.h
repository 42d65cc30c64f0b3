#pragma once
// What the benchmarks that present to the editor's canvas widget share: the canvas shown at a
// size with its paints counted, and a clock for unpaced runs that still lets events run.
#include "app/PreviewCanvas.h"
#include "platform/FrameClock.h"
#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>
#include <chrono>

// Unpaced on the canvas: time runs as on the real clock plus every wait, which returns at once
// after letting events run, so the canvas paints at the rate a paced run would.
class SkippedWaitClock : public platform::SystemFrameClock {
public:
    int64_t NowMs() override { return SystemFrameClock::NowMs() + skipped_; }
    void WaitMs(int ms) override
    {
        skipped_ += std::max(ms, 0);
        platform::PumpMessages();
    }

private:
    int64_t skipped_ = 0;
};

// The preview canvas as the device's window, shown, with its paints of frames counted.
class CountedCanvas : public QObject {
public:
    explicit CountedCanvas(QSize size) : canvas(nullptr)
    {
        canvas.SetCanvasSize(size);
        canvas.show();
        QElapsedTimer shown;
        shown.start();
        while (!(canvas.windowHandle() && canvas.windowHandle()->isExposed()) && shown.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        canvas.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && canvas.IsShowingFrame())
            ++paints;
        return false;
    }
    PreviewCanvas canvas;
    int paints = 0;
};
