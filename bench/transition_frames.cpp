// Unpaced cost of the slide, wipe, fade, blinds, zoom, scale, rectangle, curtain, squares and
// lines transitions on the software device: every frame drawn and presented back to back (the
// clock is a manual one, so the pacing waits cost nothing), with a photo frame chosen so that the
// "with frame" draws do their work. A transition stretches its animation when this time exceeds
// its budget (1000 ms); "budget_ratio" is the wall time over the budget, "cpu_budget_ratio" the
// thread's CPU time over it (less sensitive to other work on a shared machine).
#include "BenchSupport.h"
#include "effects/TransitionTable.h"
#include "effects/basDirect3D.h"
#include "platform/FrameClock.h"
#include "platform/FrameSink.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <ctime>

namespace {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QByteArray Png(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

QImage Photo(QSize size, QColor a, QColor b)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    return img;
}

QImage Frame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setPen(QPen(QColor(200, 160, 40, 220), size.width() / 40.0));
    p.drawRect(QRectF(frame.rect()).adjusted(10, 10, -10, -10));
    return frame;
}

struct Row {
    const char* name;
    int listIndex;
    int counter;
};

const Row Rows[] = {
    {"RandomLines0", 0, 0},     {"RandomLines1", 0, 1},     {"ScrollSoftWipe0", 1, 0},
    {"ScrollSoftWipe1", 1, 1},  {"Rectangle0", 3, 0},       {"Rectangle1", 3, 1},
    {"FancySquares", 4, 0},     {"Blinds0", 6, 0},          {"Blinds1", 6, 1},
    {"RollCurtainBands0", 9, 0}, {"RollCurtainBands1", 9, 1}, {"RollCurtainRings0", 10, 0},
    {"RollCurtainRings1", 10, 1}, {"SlideIn0", 11, 0},      {"SlideIn1", 11, 1},
    {"DiagonalSlideIn0", 12, 0}, {"PushPull0", 13, 0},      {"PushPull1", 13, 1},
    {"Alternate0", 14, 0},      {"Alternate1", 14, 1},      {"CrossFade", 15, 0},
    {"Scale0", 16, 0},          {"Scale1", 16, 1},          {"FocusZoomClear", 17, 0},
    {"FocusZoom", 17, 1},
};

// paced: the real clock with its waits, so the time is the animation's length on this machine.
void BM_TransitionFrames(benchmark::State& state, Row row, QSize size, bool paced)
{
    d3d::ScopedAdapter adapter;
    adapter->RuntimeFiles = {};
    platform::ManualFrameClock manual;
    platform::SystemFrameClock system;
    platform::ScopedFrameClock useClock(paced ? static_cast<platform::FrameClock&>(system) : manual);
    platform::RecordingSink canvas(size);
    AppModel model;
    model.Pkg.RainbowTexture = Png(Photo(QSize(8, 8), Qt::red, Qt::blue));
    model.Env.SystemDir = "/nonexistent-system-folder/";
    model.Env.ScreenWidthPx = size.width();
    basDirect3D::InitDirect3D(model, canvas);
    if (!model.D3D.IsD3DReady) {
        state.SkipWithError("no device");
        return;
    }
    const QImage oldPhoto = Photo(size, QColor(30, 60, 90), QColor(220, 180, 40));
    const QImage newPhoto = Photo(size, QColor(200, 40, 40), QColor(20, 160, 200));
    basDirect3D::LoadPictureBoxTexture(model, oldPhoto, 1);
    basDirect3D::LoadPictureBoxTexture(model, newPhoto, 2);
    model.Settings.PictureFrameNum = 1;
    basDirect3D::CreateFrameTexture(model, Png(Frame(size)));
    TransitionCall call{model, canvas, newPhoto};
    call.FourWay = call.TwoWay = row.counter;
    call.CellSize = static_cast<int>(std::lround(size.width() / 20.0));
    double ms = 0, cpuMs = 0;
    int frames = 0;
    for (auto _ : state) {
        canvas.ClearFrames();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        PlayTransition(row.listIndex, call);
        cpuMs = ThreadCpuMs() - cpuStart;
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frames = canvas.PresentCount();
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["frames"] = frames;
    state.counters["ms_per_frame"] = frames ? ms / frames : 0;
    state.counters["budget_ratio"] = ms / model.Editor.TransitionDuration;
    state.counters["cpu_budget_ratio"] = cpuMs / model.Editor.TransitionDuration;
    basDirect3D::ReleaseDirect3D(model);
}

const bool Registered = [] {
    for (QSize size : {QSize(700, 525), QSize(1024, 768), QSize(1920, 1080)})
        for (const Row& row : Rows)
            benchmark::RegisterBenchmark(
                (std::string("BM_TransitionFrames/") + row.name + "/" + std::to_string(size.width())).c_str(),
                BM_TransitionFrames, row, size, false)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
    // The length of the animation with real pacing at the preview's usual size.
    for (const Row& row : Rows)
        benchmark::RegisterBenchmark((std::string("BM_TransitionPaced/") + row.name + "/1024").c_str(),
                                     BM_TransitionFrames, row, QSize(1024, 768), true)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
