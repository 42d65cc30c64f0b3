#pragma once
// A sink that keeps what a script asks for, frame by frame, without drawing.
#include "effects/TransitionScript.h"

#include <stdexcept>
#include <vector>

struct RecordedFrame {
    int phase = 0;
    std::vector<transitions::SpriteDraw> draws;
    int overlays = 0;
    int clears = 0;
    bool paced = true;
    double progress = 0;
};

class ScriptRecorder : public transitions::TransSink {
public:
    // A script that loops for ever fails here instead of hanging the test.
    static constexpr size_t FrameLimit = 200000;

    int stills = 0;
    std::vector<int> budgets;
    std::vector<RecordedFrame> frames;

    void RenderStill() override { ++stills; }
    void StartPhase(int budgetMs) override { budgets.push_back(budgetMs); }
    void Picture(const transitions::SpriteDraw& d) override { current_.draws.push_back(d); }
    void OverlayWhole() override { ++current_.overlays; }
    void ClearBlack() override { ++current_.clears; }
    void EndFrame(double progress) override { Close(true, progress); }
    void EndFrameUnpaced() override { Close(false, 0); }

private:
    void Close(bool paced, double progress)
    {
        current_.phase = static_cast<int>(budgets.size());
        current_.paced = paced;
        current_.progress = progress;
        frames.push_back(current_);
        current_ = {};
        if (frames.size() > FrameLimit)
            throw std::runtime_error("script does not end");
    }
    RecordedFrame current_;
};
