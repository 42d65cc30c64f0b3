// The canvas paints the frames an effect presents at most once per screen refresh, measured on
// the animations' clock: frames that come faster are dropped, and the newest one is always
// painted in the end.
#include "app/PreviewCanvas.h"
#include "platform/FrameClock.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the colour of the frame each paint of the canvas shows.
class PaintLog : public QObject {
public:
    explicit PaintLog(PreviewCanvas& canvas) : canvas_(canvas) { canvas.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && canvas_.IsShowingFrame()) {
            const QImage shown = canvas_.Shown();
            painted.push_back(shown.isNull() ? 0u : shown.pixel(0, 0) & 0xFFFFFFu);
        }
        return false;
    }
    std::vector<QRgb> painted;

private:
    PreviewCanvas& canvas_;
};

QImage Frame(QRgb colour)
{
    QImage frame(8, 6, QImage::Format_RGB32);
    frame.fill(colour);
    return frame;
}

class CanvasPaintRate : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.SetCanvasSize(QSize(8, 6));
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, 5000));
        QCoreApplication::processEvents();
        log.painted.clear();
    }
    // A frame presented as the frame loop does: then events run once.
    void Present(QRgb colour)
    {
        canvas.PresentFrame(Frame(colour));
        QCoreApplication::processEvents();
    }

    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock{clock};
    PreviewCanvas canvas{nullptr};
    PaintLog log{canvas};
};

TEST_F(CanvasPaintRate, FramesFasterThanTheScreenArePaintedOnceAndTheLastAlways)
{
    Present(0x000001);
    ASSERT_EQ(log.painted, std::vector<QRgb>{0x000001});
    // Four more within one refresh (the offscreen screen runs at 60 Hz).
    for (QRgb c = 2; c <= 5; ++c) {
        clock.Advance(2);
        Present(c);
    }
    EXPECT_EQ(log.painted.size(), 1u) << "frames within a refresh are not painted at once";
    // Nothing more is presented: the newest frame shows after the refresh interval.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.painted.size() >= 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.painted, (std::vector<QRgb>{0x000001, 0x000005}));
}

TEST_F(CanvasPaintRate, FramesAtScreenRateAreEachPainted)
{
    for (QRgb c = 1; c <= 5; ++c) {
        Present(c);
        clock.Advance(17);
    }
    EXPECT_EQ(log.painted, (std::vector<QRgb>{1, 2, 3, 4, 5}));
}

} // namespace
