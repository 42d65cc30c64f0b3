// Unpaced cost of the rolling, centre scroll, page peel, gather-scatter, negative, falling
// curtain, rotating squares, strip curtain and rotate-fly transitions at canvas sizes against
// their budgets (see TransitionBench.h); at 1024 x 768 also presented to the canvas widget,
// unpaced and paced against their length (pauses included); paced on the device at 1920 x 1080.
#include "TransitionBench.h"

#include <QApplication>

namespace {

struct Row {
    const char* name;
    int listIndex;
    int counter;
    int budgetMs; // the paced phases' on a duration of 1000 ms (pauses cost nothing here)
    int lengthMs; // pauses included
};

const Row Rows[] = {
    {"Rolling0", 7, 0, 1000, 1000},          {"Rolling1", 7, 1, 1000, 1000},
    {"ScrollFromCentre0", 2, 0, 1000, 1000}, {"ScrollFromCentre1", 2, 1, 1000, 1000},
    {"PagePeel0", 18, 0, 1000, 1000},        {"PagePeel1", 18, 1, 1000, 1000},
    {"Gather", 5, 0, 1000, 1000},            {"Scatter", 5, 1, 1000, 1000},
    {"Negative", 19, 0, 1500, 2000},         {"FallingCurtain", 20, 0, 1500, 1500},
    {"RotatingSquares0", 21, 0, 1200, 1200}, {"RotatingSquares1", 21, 1, 1200, 1200},
    {"RollCurtainStrips", 22, 0, 1000, 1000}, {"RotateFly", 8, 0, 1000, 1300},
};

void RegisterOnCanvas(const Row& row, bool paced)
{
    const QSize size(1024, 768);
    benchmark::RegisterBenchmark((std::string(paced ? "BM_PiecePacedOnCanvas/" : "BM_PieceOnCanvas/") + row.name +
                                  "/" + std::to_string(size.width()))
                                     .c_str(),
                                 [row, size, paced](benchmark::State& state) {
                                     PlayTransitionRow(state, row.listIndex, row.counter, size,
                                                       paced ? row.lengthMs : row.budgetMs, CodedPhoto(size, 0),
                                                       CodedPhoto(size, 255), paced, true);
                                 })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

const bool Registered = [] {
    for (QSize size : {QSize(700, 525), QSize(1024, 768), QSize(1920, 1080)})
        for (const Row& row : Rows)
            benchmark::RegisterBenchmark(
                (std::string("BM_PieceTransition/") + row.name + "/" + std::to_string(size.width())).c_str(),
                [row, size](benchmark::State& state) {
                    PlayTransitionRow(state, row.listIndex, row.counter, size, row.budgetMs, CodedPhoto(size, 0),
                                      CodedPhoto(size, 255));
                })
                ->UseManualTime()
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
    for (bool paced : {false, true})
        for (const Row& row : Rows)
            RegisterOnCanvas(row, paced);
    // Paced on the device alone at the largest size: its length against the row's.
    for (const Row& row : Rows) {
        const QSize size(1920, 1080);
        benchmark::RegisterBenchmark((std::string("BM_PiecePaced/") + row.name + "/" + std::to_string(size.width())).c_str(),
                                     [row, size](benchmark::State& state) {
                                         PlayTransitionRow(state, row.listIndex, row.counter, size, row.lengthMs,
                                                           CodedPhoto(size, 0), CodedPhoto(size, 255), true);
                                     })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
