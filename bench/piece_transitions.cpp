// What the band, strip and tile transitions cost without pacing: each plays once per iteration
// on a manual clock (its waits take no time), on the software device at canvas sizes. The time
// per run against the transition's budget tells whether the frames fit: a ratio below 1 leaves
// the pacing waits to fill the budget, above 1 the animation would stretch.
#include "BenchPictures.h"
#include "BenchSupport.h"
#include "effects/TransitionTable.h"
#include "effects/basDirect3D.h"
#include "platform/FrameClock.h"
#include "platform/FrameSink.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QElapsedTimer>
#include <QImage>

namespace {

const QSize Sizes[] = {QSize(700, 525), QSize(1024, 768), QSize(1920, 1080)};

struct Row {
    const char* name;
    int listIndex;
    int counter;
    int budgetMs; // the whole transition's, on a duration of 1000 ms
};

const Row Rows[] = {
    {"Rolling0", 7, 0, 1000},          {"Rolling1", 7, 1, 1000},          {"ScrollFromCentre0", 2, 0, 1000},
    {"ScrollFromCentre1", 2, 1, 1000}, {"PagePeel0", 18, 0, 1000},        {"PagePeel1", 18, 1, 1000},
    {"Gather", 5, 0, 1000},            {"Scatter", 5, 1, 1000},           {"Negative", 19, 0, 1500},
    {"FallingCurtain", 20, 0, 1500},   {"RotatingSquares0", 21, 0, 1200}, {"RotatingSquares1", 21, 1, 1200},
    {"RollCurtainStrips", 22, 0, 1000}, {"RotateFly", 8, 0, 1300},
};

void BM_Transition(benchmark::State& state)
{
    const Row& row = Rows[state.range(0)];
    const QSize size = Sizes[state.range(1)];
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock(clock);
    platform::RecordingSink sink(size);
    AppModel model;
    model.Pkg.RainbowTexture = PngBytes(CodedPhoto(QSize(8, 8), 0));
    d3d::Adapter().RuntimeFiles = {};
    basDirect3D::InitDirect3D(model, sink);
    const QImage oldPicture = CodedPhoto(size, 0);
    const QImage newPicture = CodedPhoto(size, 255);
    int presents = 0;
    double worstMs = 0;
    for (auto _ : state) {
        // The page peel and the negative replace a texture; each run starts from the two pictures.
        basDirect3D::LoadPictureBoxTexture(model, oldPicture, 1);
        basDirect3D::LoadPictureBoxTexture(model, newPicture, 2);
        sink.ClearFrames();
        TransitionCall call{model, sink, newPicture};
        call.FourWay = call.TwoWay = row.counter;
        QElapsedTimer timer;
        timer.start();
        PlayTransition(row.listIndex, call);
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        presents = sink.PresentCount();
    }
    basDirect3D::ReleaseDirect3D(model);
    state.counters["frames"] = presents;
    state.counters["ms_per_frame"] = presents ? worstMs / presents : 0;
    state.counters["of_budget"] = worstMs / row.budgetMs;
    state.SetLabel(std::string(row.name) + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

BENCHMARK(BM_Transition)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(Rows)) - 1, 1), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QGuiApplication>(argc, argv); }
