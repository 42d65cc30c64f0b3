// The nine headline effects on the software device. Unpaced (a clock that never waits): what the
// frames of a whole effect cost against the effect's nominal length, which must be a small
// fraction so that the effect does not stretch. Paced (the real clock): the wall time against the
// nominal length (within 5 %), and the processor time spent, which shows the waits idle. The
// device presents to the editor's canvas as the transition benchmarks model it (each frame let go
// before the next draw), so no draw pays for copying a frame someone still holds. Wait cost: the
// processor time of a paced frame over an unpaced one, and of the paced run's waits per frame
// beside that of plain sleeps of the same lengths, each timed alike (the floor: what any wait
// costs); the frames' own turns of events after their waits are counted apart.
#include "BenchSupport.h"
#include "CanvasBench.h"
#include "TransitionBench.h"
#include "effects/basDirect3D.h"
#include "effects/basFontEffectD3D.h"
#include "platform/FrameClock.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>
#include <sys/resource.h>

namespace {

const QSize Sizes[] = {QSize(700, 525), QSize(1024, 768)};
// Nominal lengths of the nine effects (budgets and pauses), in list order.
const int NominalMs[] = {900, 800, 900, 900, 900, 870, 877, 1000, 920};

// A clock whose waits return at once: only the frames' own work takes time.
class InstantClock : public platform::FrameClock {
public:
    int64_t NowMs() override { return now_; }
    void WaitMs(int ms) override { now_ += std::max(ms, 0); }
    void PumpOnce() override {}

private:
    int64_t now_ = 0;
};

double CpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The real clock, with the processor time of its waits and of its pumps, and the waits' lengths.
class MeteredClock : public platform::SystemFrameClock {
public:
    void WaitMs(int ms) override
    {
        const double c0 = ThreadCpuMs();
        SystemFrameClock::WaitMs(ms);
        waitCpuMs += ThreadCpuMs() - c0;
        waits.push_back(ms);
    }
    void PumpOnce() override
    {
        const double c0 = ThreadCpuMs();
        SystemFrameClock::PumpOnce();
        pumpCpuMs += ThreadCpuMs() - c0;
        ++pumps;
    }
    double waitCpuMs = 0;
    double pumpCpuMs = 0;
    std::vector<int> waits;
    int pumps = 0;
};

// The processor time of plain sleeps of the given lengths, each timed as a wait is.
double SleepCpuMs(const std::vector<int>& waits)
{
    double cpu = 0;
    for (int ms : waits) {
        const double c0 = ThreadCpuMs();
        const timespec t{ms / 1000, (ms % 1000) * 1000000L};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
        cpu += ThreadCpuMs() - c0;
    }
    return cpu;
}

struct Stage {
    // sink: the window presented to (null: the recorder).
    explicit Stage(QSize size, platform::FrameSink* sink = nullptr) : canvas(size)
    {
        d3d::Adapter().RuntimeFiles = {};
        model.Pkg.RainbowTexture = PngBytes(QImage(8, 8, QImage::Format_RGB32));
        basDirect3D::InitDirect3D(model, sink ? *sink : canvas);
        QImage photo(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                photo.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 90));
        basDirect3D::LoadPictureBoxTexture(model, photo, 1);
        model.Styles.fFontName[HeadlineSlot] = "DejaVu Sans";
        text.Text = QStringLiteral("屏幕保护制作 Kovex");
        text.Rect = QRectF(size.width() * 0.25, size.height() * 0.4, size.width() * 0.5, size.height() * 0.15);
        text.Scale = static_cast<float>(size.width()) / 1024.0f;
        text.StartColour = 0xFFFF0000u;
        text.EndColour = 0xFFFFFF00u;
        text.BorderColour = 0xAA000000u;
    }
    ~Stage() { basDirect3D::ReleaseDirect3D(model); }
    ScreenRateSink canvas;
    AppModel model;
    basFontEffectD3D::HeadlineText text;
};

void BM_HeadlineUnpaced(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const QSize size = Sizes[state.range(1)];
    Stage stage(size);
    InstantClock clock;
    platform::ScopedFrameClock use(clock);
    for (auto _ : state)
        basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
    state.counters["nominal_ms"] = NominalMs[index];
    state.counters["frames"] = benchmark::Counter(stage.canvas.PresentCount(), benchmark::Counter::kAvgIterations);
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

void BM_HeadlinePaced(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const QSize size = Sizes[state.range(1)];
    Stage stage(size);
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = CpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        cpu += CpuMs() - c0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["nominal_ms"] = NominalMs[index];
    state.counters["wall_ms"] = wall / n;
    state.counters["off_pct"] = (wall / n - NominalMs[index]) * 100.0 / NominalMs[index];
    state.counters["cpu_ms"] = cpu / n;
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

// At 1024 x 768 presented to the canvas widget, which paints as in the editor: unpaced (waits
// skipped, events run) against the nominal length, and paced.
void BM_HeadlineOnCanvas(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const bool paced = state.range(1) != 0;
    const QSize size(1024, 768);
    CountedCanvas widget(size);
    Stage stage(size, &widget.canvas);
    SkippedWaitClock skipping;
    platform::SystemFrameClock system;
    platform::ScopedFrameClock use(paced ? static_cast<platform::FrameClock&>(system) : skipping);
    std::vector<double> wall;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.SetIterationTime(wall.back() / 1000.0);
    }
    std::sort(wall.begin(), wall.end());
    const double median = wall[wall.size() / 2];
    state.counters["nominal_ms"] = NominalMs[index];
    state.counters[paced ? "off_pct" : "length_ratio"] =
        paced ? (median - NominalMs[index]) * 100.0 / NominalMs[index] : median / NominalMs[index];
    state.counters["paints"] = benchmark::Counter(widget.paints, benchmark::Counter::kAvgIterations);
    state.SetLabel(paced ? "paced" : "unpaced");
}

void BM_HeadlineWaitCpu(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const QSize size = Sizes[state.range(1)];
    Stage stage(size);
    MeteredClock clock;
    double floor = 0, pacedCpu = 0, unpacedCpu = 0;
    int unpacedFrames = 0;
    for (auto _ : state) {
        {
            InstantClock instant;
            platform::ScopedFrameClock use(instant);
            const int before = stage.canvas.PresentCount();
            const double c0 = ThreadCpuMs();
            basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
            unpacedCpu += ThreadCpuMs() - c0;
            unpacedFrames += stage.canvas.PresentCount() - before;
        }
        platform::ScopedFrameClock use(clock);
        const double c0 = ThreadCpuMs();
        basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
        pacedCpu += ThreadCpuMs() - c0;
        floor += SleepCpuMs(clock.waits);
    }
    const double frames = std::max(1, clock.pumps);
    // Paced frames against unpaced ones: what the waits cost, and what the frames' own work
    // costs more after a sleep.
    state.counters["paced_extra_cpu_ms_per_frame"] = pacedCpu / frames - unpacedCpu / std::max(1, unpacedFrames);
    state.counters["wait_cpu_ms_per_frame"] = clock.waitCpuMs / frames;
    state.counters["floor_cpu_ms_per_frame"] = floor / frames;
    state.counters["wait_floor_ratio"] = floor > 0 ? clock.waitCpuMs / floor : 0.0;
    // The frame's own turn of events after its wait, which any paced frame takes.
    state.counters["pump_cpu_ms_per_frame"] = clock.pumpCpuMs / frames;
    state.counters["waits_per_frame"] = static_cast<double>(clock.waits.size()) / frames;
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

BENCHMARK(BM_HeadlineUnpaced)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlinePaced)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlineOnCanvas)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeadlineWaitCpu)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
