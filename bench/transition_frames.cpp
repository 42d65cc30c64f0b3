// Unpaced cost of the slide, wipe, fade, blinds, zoom, scale, rectangle, curtain, squares and
// lines transitions at canvas sizes against their budget of 1000 ms (see TransitionBench.h), and
// their length with real pacing at 1024 x 768 and 1920 x 1080; at 1024 x 768 also presented to the canvas widget,
// unpaced and paced (the device-only run of the same size is the floor of the unpaced one). Variants 2 and 3 of the four-way transitions
// mirror 0 and 1 and cost the same.
#include "TransitionBench.h"

#include <QApplication>

namespace {

struct Row {
    const char* name;
    int listIndex;
    int counter;
};

const Row Rows[] = {
    {"RandomLines0", 0, 0},      {"RandomLines1", 0, 1},      {"ScrollSoftWipe0", 1, 0},
    {"ScrollSoftWipe1", 1, 1},   {"Rectangle0", 3, 0},        {"Rectangle1", 3, 1},
    {"FancySquares", 4, 0},      {"Blinds0", 6, 0},           {"Blinds1", 6, 1},
    {"RollCurtainBands0", 9, 0}, {"RollCurtainBands1", 9, 1}, {"RollCurtainRings0", 10, 0},
    {"RollCurtainRings1", 10, 1}, {"SlideIn0", 11, 0},        {"SlideIn1", 11, 1},
    {"DiagonalSlideIn0", 12, 0}, {"PushPull0", 13, 0},        {"PushPull1", 13, 1},
    {"Alternate0", 14, 0},       {"Alternate1", 14, 1},       {"CrossFade", 15, 0},
    {"Scale0", 16, 0},           {"Scale1", 16, 1},           {"FocusZoomClear", 17, 0},
    {"FocusZoom", 17, 1},
};

void Register(const char* kind, const Row& row, QSize size, bool paced, int iterations, bool onCanvas = false)
{
    benchmark::RegisterBenchmark((std::string(kind) + row.name + "/" + std::to_string(size.width())).c_str(),
                                 [row, size, paced, onCanvas](benchmark::State& state) {
                                     PlayTransitionRow(state, row.listIndex, row.counter, size, 1000,
                                                       CodedPhoto(size, 0), CodedPhoto(size, 255), paced,
                                                       onCanvas);
                                 })
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

const bool Registered = [] {
    for (QSize size : {QSize(700, 525), QSize(1024, 768), QSize(1920, 1080)})
        for (const Row& row : Rows)
            Register("BM_TransitionFrames/", row, size, false, 3);
    for (QSize size : {QSize(1024, 768), QSize(1920, 1080)})
        for (const Row& row : Rows)
            Register("BM_TransitionPaced/", row, size, true, 3);
    for (const Row& row : Rows)
        Register("BM_TransitionOnCanvas/", row, QSize(1024, 768), false, 3, true);
    for (const Row& row : Rows)
        Register("BM_TransitionPacedOnCanvas/", row, QSize(1024, 768), true, 3, true);
    return true;
}();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
