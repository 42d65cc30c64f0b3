#pragma once
// The window a software device presents to: the preview canvas in the editor, a recorder in
// tests and benchmarks. No widget header here: the canvas widget implements this interface.
#include <QImage>
#include <QSize>
#include <vector>

namespace platform {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // The drawing area in pixels (the picture box's ScaleWidth x ScaleHeight). A device whose
    // back buffer differs from it answers "not reset" until it is reset to this size.
    virtual QSize CanvasSize() const = 0;
    // A presented frame. The image stays valid after the call (implicitly shared); keep a copy
    // to show it, never a reference. A device hands over its back buffer itself: a copy kept
    // past ReleaseFrame makes the device copy its whole buffer at its next draw.
    virtual void PresentFrame(const QImage& frame) = 0;
    // The device is about to draw into the buffer it presented last. A window that paints later
    // (at screen rate) lets its copy go here; the next frame is presented before events run again.
    virtual void ReleaseFrame() {}
};

// Keeps the presented frames for tests: every frame when keepAll, otherwise only the last.
class RecordingSink : public FrameSink {
public:
    explicit RecordingSink(QSize size, bool keepAll = false) : size_(size), keepAll_(keepAll) {}

    QSize CanvasSize() const override { return size_; }
    void PresentFrame(const QImage& frame) override
    {
        ++presentCount_;
        last_ = frame;
        if (keepAll_)
            frames_.push_back(frame);
    }

    void SetCanvasSize(QSize size) { size_ = size; }
    int PresentCount() const { return presentCount_; }
    const QImage& LastFrame() const { return last_; }
    const std::vector<QImage>& Frames() const { return frames_; }
    void ClearFrames()
    {
        frames_.clear();
        presentCount_ = 0;
    }

private:
    QSize size_;
    bool keepAll_;
    int presentCount_ = 0;
    QImage last_;
    std::vector<QImage> frames_;
};

} // namespace platform
