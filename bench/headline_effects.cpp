// The nine headline effects on the software device. Unpaced (a clock that never waits): what the
// frames of a whole effect cost against the effect's nominal length, which must be a small
// fraction so that the effect does not stretch. Paced (the real clock): the wall time against the
// nominal length (within 5 %), and the processor time spent, which shows the waits idle. The
// device presents to the editor's canvas as the transition benchmarks model it (each frame let go
// before the next draw), so no draw pays for copying a frame someone still holds. Wait cost: the
// paced run's waits per frame beside plain sleeps of the same lengths, each timed alike (the
// floor: what any wait costs), the screen's paints apart, and what else a paced frame costs
// over an unpaced one, beside frames paced by plain sleeps and plain work after sleeps.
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
#include <utility>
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

// The processor time of all the process's threads (the raster workers with the calling one).
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A plain sleep, without events.
void SleepMs(int ms)
{
    if (ms <= 0)
        return;
    const timespec t{ms / 1000, (ms % 1000) * 1000000L};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
}

// The times the calling thread gave up the processor of its own accord (went to sleep).
long ThreadSleeps()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// A clock with the processor time of its waits and of its pumps counted, and the waits' lengths.
class MeteredClock : public platform::FrameClock {
public:
    explicit MeteredClock(platform::FrameClock& clock) : clock_(clock) {}
    int64_t NowMs() override { return clock_.NowMs(); }
    void WaitMs(int ms) override
    {
        const long s0 = ThreadSleeps();
        const double c0 = ThreadCpuMs();
        clock_.WaitMs(ms);
        waitCpuMs += ThreadCpuMs() - c0;
        waitSleeps += ThreadSleeps() - s0;
        waits.push_back(ms);
    }
    void PumpOnce() override
    {
        const double c0 = ThreadCpuMs();
        clock_.PumpOnce();
        pumpCpuMs += ThreadCpuMs() - c0;
        ++pumps;
    }
    double waitCpuMs = 0;
    double pumpCpuMs = 0;
    long waitSleeps = 0;
    std::vector<int> waits;
    int pumps = 0;

private:
    platform::FrameClock& clock_;
};

// The real clock with plain sleeps for waits and no events: paced frames without the editor's
// way of waiting.
class SleepingClock : public platform::SystemFrameClock {
public:
    void WaitMs(int ms) override { SleepMs(ms); }
    void PumpOnce() override {}
};

// The processor time of plain sleeps of the given lengths, each timed as a wait is.
double SleepCpuMs(const std::vector<int>& waits)
{
    double cpu = 0;
    for (int ms : waits) {
        const double c0 = ThreadCpuMs();
        SleepMs(ms);
        cpu += ThreadCpuMs() - c0;
    }
    return cpu;
}

// Work of any program after a sleep: one pass over as many bytes as a frame touches (back
// buffer, photo, overlay), timed after each of the given sleeps and then as often back to back.
// Gives the processor time per pass after a sleep and back to back.
std::pair<double, double> AfterSleepWorkMs(const std::vector<int>& waits, QSize size)
{
    std::vector<uint32_t> bytes(static_cast<size_t>(size.width()) * size.height() * 3, 1);
    const auto pass = [&] {
        const double c0 = ThreadCpuMs();
        for (uint32_t& v : bytes)
            v = v * 3 + 1;
        benchmark::DoNotOptimize(bytes.data());
        return ThreadCpuMs() - c0;
    };
    pass();
    double slept = 0, warm = 0;
    for (int ms : waits) {
        SleepMs(ms);
        slept += pass();
    }
    for (size_t i = 0; i < waits.size(); ++i)
        warm += pass();
    const double n = static_cast<double>(std::max<size_t>(1, waits.size()));
    return {slept / n, warm / n};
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
        const double c0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        cpu += ProcessCpuMs() - c0;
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
    const double median = Median(wall);
    state.counters["nominal_ms"] = NominalMs[index];
    state.counters[paced ? "off_pct" : "length_ratio"] =
        paced ? (median - NominalMs[index]) * 100.0 / NominalMs[index] : median / NominalMs[index];
    state.counters["paints"] = benchmark::Counter(widget.paints, benchmark::Counter::kAvgIterations);
    state.SetLabel(paced ? "paced" : "unpaced");
}

// What one play of an effect cost: processor time of the calling thread and of the whole
// process, and the frames presented and painted (with the paints' own processor time).
struct PlayCost {
    double threadCpuMs = 0, processCpuMs = 0, wallMs = 0, paintCpuMs = 0;
    int frames = 0, paints = 0;
    void Add(const PlayCost& o)
    {
        threadCpuMs += o.threadCpuMs, processCpuMs += o.processCpuMs, wallMs += o.wallMs;
        paintCpuMs += o.paintCpuMs, frames += o.frames, paints += o.paints;
    }
};

PlayCost PlayMetered(Stage& stage, int index, platform::FrameClock& clock)
{
    platform::ScopedFrameClock use(clock);
    PlayCost c;
    const int frames0 = stage.canvas.PresentCount(), paints0 = stage.canvas.Paints();
    const double paint0 = stage.canvas.PaintCpuMs();
    const double t0 = ThreadCpuMs(), p0 = ProcessCpuMs();
    const auto w0 = std::chrono::steady_clock::now();
    basFontEffectD3D::PlayHeadlineEffect(stage.model, index, stage.text, 0);
    c.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
    c.threadCpuMs = ThreadCpuMs() - t0;
    c.processCpuMs = ProcessCpuMs() - p0;
    c.frames = stage.canvas.PresentCount() - frames0;
    c.paints = stage.canvas.Paints() - paints0;
    c.paintCpuMs = stage.canvas.PaintCpuMs() - paint0;
    return c;
}

// A paced play against an unpaced one of the same frames, every figure per presented frame.
// The waits' own cost beside the floor; the paints (the screen copies, up to 60 a second, so
// many more in the longer paced play) apart; then what a paced frame costs more with the paints
// taken out, on the calling thread and over all threads, and that less the waits and pumps: the
// frame's own drawing costing more after a sleep. A play paced by plain sleeps splits that: what
// any sleep between frames costs them, and what the editor's waits cost beyond. Third argument:
// the device's raster threads (0 its default, 1 the calling thread alone), since a worker that
// wakes late from a sleep leaves its rows to the calling thread. Fourth: 0 for no paints at all,
// to tell a paint's evictions from the cache apart from the sleep's. Last, plain work after the
// same sleeps against back to back: what a sleep costs the next work of any program.
void BM_HeadlineWaitCpu(benchmark::State& state)
{
    const int index = static_cast<int>(state.range(0));
    const QSize size = Sizes[state.range(1)];
    d3d::ScopedAdapter adapter;
    adapter->RasterThreads = static_cast<int>(state.range(2));
    Stage stage(size);
    stage.canvas.CopiesToScreen = state.range(3) != 0;
    InstantClock instant;
    platform::SystemFrameClock system;
    SleepingClock sleeping;
    MeteredClock unpacedClock(instant), pacedClock(system), sleptClock(sleeping);
    PlayCost unpaced, paced, slept;
    double floor = 0, workSlept = 0, workWarm = 0;
    for (auto _ : state) {
        unpaced.Add(PlayMetered(stage, index, unpacedClock));
        slept.Add(PlayMetered(stage, index, sleptClock));
        const size_t waitsBefore = pacedClock.waits.size();
        paced.Add(PlayMetered(stage, index, pacedClock));
        const std::vector<int> waits(pacedClock.waits.begin() + static_cast<std::ptrdiff_t>(waitsBefore),
                                     pacedClock.waits.end());
        floor += SleepCpuMs(waits);
        const auto [afterSleep, backToBack] = AfterSleepWorkMs(waits, size);
        workSlept += afterSleep;
        workWarm += backToBack;
    }
    const double frames = std::max(1, paced.frames);
    const double unpacedFrames = std::max(1, unpaced.frames);
    const double waitMs = pacedClock.waitCpuMs / frames, pumpMs = pacedClock.pumpCpuMs / frames;
    const double waits = std::max<size_t>(1, pacedClock.waits.size());
    state.counters["frames"] = benchmark::Counter(paced.frames, benchmark::Counter::kAvgIterations);
    state.counters["waits_per_frame"] = static_cast<double>(pacedClock.waits.size()) / frames;
    state.counters["pumps_per_frame"] = pacedClock.pumps / frames;
    state.counters["wait_cpu_ms_per_frame"] = waitMs;
    state.counters["floor_cpu_ms_per_frame"] = floor / frames;
    state.counters["wait_floor_ratio"] = floor > 0 ? pacedClock.waitCpuMs / floor : 0.0;
    state.counters["sleeps_per_wait"] = static_cast<double>(pacedClock.waitSleeps) / waits;
    state.counters["pump_cpu_ms_per_frame"] = pumpMs;
    state.counters["paced_paints_per_s"] = paced.paints * 1000.0 / std::max(1.0, paced.wallMs);
    state.counters["unpaced_paints_per_s"] = unpaced.paints * 1000.0 / std::max(1.0, unpaced.wallMs);
    state.counters["paint_cpu_ms"] =
        (paced.paintCpuMs + unpaced.paintCpuMs) / std::max(1, paced.paints + unpaced.paints);
    state.counters["paint_extra_cpu_ms_per_frame"] = paced.paintCpuMs / frames - unpaced.paintCpuMs / unpacedFrames;
    // A play's processor time per frame with its paints taken out: the calling thread's or all.
    const auto unpainted = [](const PlayCost& c, bool allThreads) {
        return ((allThreads ? c.processCpuMs : c.threadCpuMs) - c.paintCpuMs) / std::max(1, c.frames);
    };
    const double extra = unpainted(paced, false) - unpainted(unpaced, false);
    const double extraAll = unpainted(paced, true) - unpainted(unpaced, true);
    // The unpaced frame's own cost over all threads, to read the extra against.
    state.counters["unpaced_frame_cpu_ms"] = unpainted(unpaced, true);
    state.counters["extra_cpu_ms_per_frame"] = extra;
    state.counters["extra_rest_cpu_ms_per_frame"] = extra - waitMs - pumpMs;
    state.counters["extra_all_threads_cpu_ms_per_frame"] = extraAll;
    state.counters["extra_all_threads_rest_cpu_ms_per_frame"] = extraAll - waitMs - pumpMs;
    // Paced by plain sleeps over unpaced (the sleeps' own time in), and paced over that.
    state.counters["slept_extra_all_threads_cpu_ms_per_frame"] = unpainted(slept, true) - unpainted(unpaced, true);
    state.counters["slept_sleep_cpu_ms_per_frame"] = sleptClock.waitCpuMs / std::max(1, slept.frames);
    state.counters["paced_over_slept_cpu_ms_per_frame"] = unpainted(paced, true) - unpainted(slept, true);
    // The same for plain work: a pass over a frame's bytes after a sleep over one back to back.
    state.counters["work_after_sleep_ratio"] = workWarm > 0 ? workSlept / workWarm : 0.0;
    state.counters["work_after_sleep_extra_ms"] = (workSlept - workWarm) / static_cast<double>(state.iterations());
    state.SetLabel(QStringLiteral("%1x%2%3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(paced.frames == unpaced.frames ? QString() : QStringLiteral(" frames differ"))
                       .toStdString());
}

BENCHMARK(BM_HeadlineUnpaced)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlinePaced)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlineOnCanvas)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HeadlineWaitCpu)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1}, {0, 1}, {1}})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlineWaitCpu)->ArgsProduct({benchmark::CreateDenseRange(0, 8, 1), {1}, {1}, {0}})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
