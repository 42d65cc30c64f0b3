#pragma once
// What several benchmarks share: a meter of the longest gap between event-loop turns while work
// runs on the window's thread, timing of work beside its floor, and a main with a Qt application
// object.
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A picture as PNG file bytes (the encoded inputs of the texture and frame benchmarks).
inline QByteArray PngBytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Counts the longest time between two turns of the event loop from Start() to Stop().
class EventLoopGapMeter {
public:
    EventLoopGapMeter()
    {
        turn_.setInterval(0);
        QObject::connect(&turn_, &QTimer::timeout, [this] { Mark(); });
    }
    void Start()
    {
        gap_ = 0;
        clock_.start();
        last_ = 0;
        turn_.start();
    }
    void Stop()
    {
        Mark();
        turn_.stop();
    }
    double MaxGapMs() const { return gap_ / 1e6; }
    double ElapsedMs() const { return clock_.nsecsElapsed() / 1e6; }

private:
    void Mark()
    {
        const qint64 now = clock_.nsecsElapsed();
        gap_ = std::max(gap_, now - last_);
        last_ = now;
    }
    QTimer turn_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 gap_ = 0;
};

// The median of the values (the mean of the middle two for an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times a piece of work and its floor (the least any program spends on the same bytes) in
// alternating pairs within one run, so that the ratio holds on a machine shared with other work.
// Each benchmark iteration is one pair; the iteration time is the work's.
class FloorPairs {
public:
    template <typename F>
    double Work(F&& f)
    {
        work_.push_back(TimeMs(f));
        return work_.back();
    }
    template <typename F>
    double Floor(F&& f)
    {
        floor_.push_back(TimeMs(f));
        return floor_.back();
    }
    // One pair done: the work's time is the iteration's.
    void EndPair(benchmark::State& state) const { state.SetIterationTime(work_.back() / 1000.0); }
    // "work_ms" and "floor_ms" are medians, "ratio" the median of the pairs' ratios.
    void Report(benchmark::State& state) const
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(work_.size(), floor_.size()); ++i)
            ratios.push_back(floor_[i] > 0 ? work_[i] / floor_[i] : 0.0);
        state.counters["work_ms"] = Median(work_);
        state.counters["floor_ms"] = Median(floor_);
        state.counters["ratio"] = Median(ratios);
    }

private:
    template <typename F>
    static double TimeMs(F& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::vector<double> work_;
    std::vector<double> floor_;
};

// Runs the registered benchmarks with App as the application object (offscreen unless told).
template <typename App = QGuiApplication>
int RunBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
