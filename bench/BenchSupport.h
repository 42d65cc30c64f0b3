#pragma once
// What several benchmarks share: a meter of the longest gap between event-loop turns while work
// runs on the window's thread, and a main with a Qt application object.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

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
