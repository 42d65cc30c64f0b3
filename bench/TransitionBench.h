#pragma once
// What the transition benchmarks share: one transition list row played unpaced on a software
// device at a canvas size (a manual clock, so pacing waits and pauses cost nothing; a photo frame
// chosen so that the "with frame" draws do their work), with the wall and CPU time over its budget.
// On the canvas: presented to the editor's canvas widget, which paints as in the editor; unpaced
// then skips the waits but lets events run (SkippedWaitClock).
#include "BenchPictures.h"
#include "BenchSupport.h"
#include "CanvasBench.h"
#include "effects/TransitionTable.h"
#include "effects/basDirect3D.h"
#include "platform/FrameClock.h"
#include "platform/FrameSink.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>
#include <algorithm>
#include <optional>

inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The editor's canvas as the device sees it: each frame is kept until the device draws again
// and the latest is painted (copied into the screen) at most 60 times a second.
class ScreenRateSink : public platform::FrameSink {
public:
    explicit ScreenRateSink(QSize size) : size_(size), screen_(size, QImage::Format_RGB32) {}
    QSize CanvasSize() const override { return size_; }
    void PresentFrame(const QImage& frame) override
    {
        ++presents_;
        frame_ = frame;
        const auto now = std::chrono::steady_clock::now();
        if (CopiesToScreen && now - painted_ >= std::chrono::microseconds(16667) && frame.size() == screen_.size()) {
            const double c0 = ThreadCpuMs();
            std::memcpy(screen_.bits(), frame.constBits(), static_cast<size_t>(frame.sizeInBytes()));
            paintCpuMs_ += ThreadCpuMs() - c0;
            ++paints_;
            painted_ = now;
        }
    }
    void ReleaseFrame() override { frame_ = QImage(); }
    int PresentCount() const { return presents_; }
    // false: frames are taken and let go, never copied (a control without the screen's paints).
    bool CopiesToScreen = true;
    // The frames copied into the screen, and the processor time of those copies.
    int Paints() const { return paints_; }
    double PaintCpuMs() const { return paintCpuMs_; }

private:
    QSize size_;
    QImage screen_;
    QImage frame_;
    int presents_ = 0;
    int paints_ = 0;
    double paintCpuMs_ = 0;
    std::chrono::steady_clock::time_point painted_{};
};

// A photo frame: a translucent rectangle 10 px inside the edges.
inline QImage BenchFrame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setPen(QPen(QColor(200, 160, 40, 220), size.width() / 40.0));
    p.drawRect(QRectF(frame.rect()).adjusted(10, 10, -10, -10));
    return frame;
}

// Starts the device on sink for a size with the benchmark frame as photo frame 1; false (the
// benchmark skipped) when there is no device.
inline bool StartBenchDevice(benchmark::State& state, AppModel& model, platform::FrameSink& sink, QSize size)
{
    model.Pkg.RainbowTexture = PngBytes(CodedPhoto(QSize(8, 8), 0));
    model.Env.SystemDir = "/nonexistent-system-folder/";
    model.Env.ScreenWidthPx = size.width();
    basDirect3D::InitDirect3D(model, sink);
    if (!model.D3D.IsD3DReady) {
        state.SkipWithError("no device");
        return false;
    }
    model.Settings.PictureFrameNum = 1;
    basDirect3D::CreateFrameTexture(model, PngBytes(BenchFrame(size)));
    return true;
}

// Plays the row each iteration from freshly loaded pictures; counters frames, ms_per_frame,
// budget_ratio (wall time over budgetMs; above 1 the animation stretches) and cpu_budget_ratio.
// paced: on the real clock with its waits, so the time is the animation's length on this machine,
// and off_pct how far it is from budgetMs.
inline void PlayTransitionRow(benchmark::State& state, int listIndex, int counter, QSize size, int budgetMs,
                              const QImage& oldPhoto, const QImage& newPhoto, bool paced = false,
                              bool onCanvas = false)
{
    d3d::ScopedAdapter adapter;
    adapter->RuntimeFiles = {};
    platform::ManualFrameClock manual;
    SkippedWaitClock skipping;
    platform::SystemFrameClock system;
    platform::FrameClock& unpaced = onCanvas ? static_cast<platform::FrameClock&>(skipping) : manual;
    platform::ScopedFrameClock useClock(paced ? static_cast<platform::FrameClock&>(system) : unpaced);
    ScreenRateSink screen(size);
    std::optional<CountedCanvas> widget;
    if (onCanvas)
        widget.emplace(size);
    platform::FrameSink& canvas = onCanvas ? static_cast<platform::FrameSink&>(widget->canvas) : screen;
    AppModel model;
    if (!StartBenchDevice(state, model, canvas, size))
        return;
    TransitionCall call{model, canvas, newPhoto};
    call.FourWay = call.TwoWay = counter;
    call.CellSize = static_cast<int>(std::lround(size.width() / 20.0));
    double ms = 0, cpuMs = 0;
    std::vector<double> runsMs, cpuRunsMs;
    int frames = 0, paints = 0;
    for (auto _ : state) {
        // Some transitions replace a picture texture (page peel, negative).
        basDirect3D::LoadPictureBoxTexture(model, oldPhoto, 1);
        basDirect3D::LoadPictureBoxTexture(model, newPhoto, 2);
        const int presentsBefore = model.D3D.D3DDevice->PresentCount();
        const int paintsBefore = widget ? widget->paints : 0;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        PlayTransition(listIndex, call);
        cpuMs = ThreadCpuMs() - cpuStart;
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frames = model.D3D.D3DDevice->PresentCount() - presentsBefore;
        state.SetIterationTime(ms / 1000.0);
        runsMs.push_back(ms);
        cpuRunsMs.push_back(cpuMs);
        if (widget) {
            // The last frame's paint, held for the end of the screen's refresh, is not timed.
            basPubicSubs::WaitMilliseconds(40);
            paints = widget->paints - paintsBefore;
        }
    }
    ms = Median(runsMs);
    cpuMs = Median(cpuRunsMs);
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames ? ms / frames : 0;
    state.counters["budget_ratio"] = ms / budgetMs;
    state.counters["cpu_budget_ratio"] = cpuMs / budgetMs;
    if (paced)
        state.counters["off_pct"] = (ms - budgetMs) * 100.0 / budgetMs;
    if (widget)
        state.counters["paints"] = paints;
    basDirect3D::ReleaseDirect3D(model);
}
