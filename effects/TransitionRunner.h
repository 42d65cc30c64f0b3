#pragma once
// Plays transition scripts on the engine's device: each frame's draws go through the frame loop
// (skipped while the device is lost or an error is set, paced all the same).
#include "effects/TransitionScript.h"
#include "project/model/AppModel.h"

#include <vector>

namespace transitions {

// W, H, the strip steps, the screen width and the budget as the engine holds them.
TransGeometry GeometryOf(const AppModel& model);

class DeviceSink : public TransSink {
public:
    explicit DeviceSink(AppModel& model) : model_(model) {}

    void RenderStill() override;
    void StartPhase(int budgetMs) override;
    void Picture(const SpriteDraw& d) override;
    void OverlayWhole() override;
    void ClearBlack() override;
    void EndFrame(double progress) override;
    void EndFrameUnpaced() override;

private:
    enum class Op { Picture, Overlay, Clear };
    struct Step {
        Op op;
        SpriteDraw draw;
    };
    void Play(int budgetMs, double progress);

    AppModel& model_;
    int budgetMs_ = 0;
    std::vector<Step> steps_;
};

// Plays script(geometry, args..., sink) on the model's device.
template <class Script, class... Args>
void PlayOnDevice(AppModel& model, Script script, Args... args)
{
    DeviceSink sink(model);
    script(GeometryOf(model), args..., sink);
}

} // namespace transitions
