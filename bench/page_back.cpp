// The page peel's preparation before its timed phase (the page back made from the presented
// still and loaded as picture texture 1), whose time makes the transition end late, against a
// plain copy of the same picture between two buffers as the floor; with the still drawn and
// presented just before it (not part of the work) and the share of a 1000-ms transition.
#include "TransitionBench.h"
#include "effects/PageBack.h"

#include <QApplication>
#include <cstring>

namespace {

void PageBackPrep(benchmark::State& state, QSize size, bool upsideDown)
{
    d3d::ScopedAdapter adapter;
    adapter->RuntimeFiles = {};
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock(clock);
    ScreenRateSink screen(size);
    AppModel model;
    if (!StartBenchDevice(state, model, screen, size))
        return;
    const QImage photo = CodedPhoto(size, 0);
    QImage copy(size, QImage::Format_RGB32);
    FloorPairs pairs;
    std::vector<double> stills;
    for (auto _ : state) {
        basDirect3D::LoadPictureBoxTexture(model, photo, 1);
        const auto start = std::chrono::steady_clock::now();
        basDirect3D::RenderStill(model);
        stills.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        pairs.Work([&] {
            QByteArray back;
            basTransitionD3D::PageBackToBmpBytes(model, basDirect3D::ScreenContent(model), upsideDown, size.width(),
                                                 size.height(), back);
            basDirect3D::CreatePictureTexture(model, back, 1);
        });
        pairs.Floor([&] {
            const QImage shown = basDirect3D::ScreenContent(model);
            std::memcpy(copy.bits(), shown.constBits(), static_cast<size_t>(shown.sizeInBytes()));
        });
        pairs.EndPair(state);
    }
    pairs.Report(state);
    state.counters["still_ms"] = Median(stills);
    state.counters["budget_pct"] = state.counters["work_ms"] / 10.0;
    basDirect3D::ReleaseDirect3D(model);
}

const bool Registered = [] {
    for (QSize size : {QSize(1024, 768), QSize(1920, 1080)})
        for (int variant : {0, 1})
            benchmark::RegisterBenchmark(
                ("BM_PageBackPrep/" + std::to_string(variant) + "/" + std::to_string(size.width())).c_str(),
                [size, variant](benchmark::State& state) { PageBackPrep(state, size, variant == 1); })
                ->UseManualTime()
                ->Iterations(21)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
