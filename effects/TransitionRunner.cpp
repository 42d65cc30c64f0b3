/*
 * Turns a transition script's calls into paced frames on the device. Draws, overlays and clears
 * are only queued; ending a frame replays the queue in call order inside one frame of the loop and
 * then empties it. The still bypasses the queue and is presented at once. A phase has to be
 * started before paced frames, since it sets both the start time in the model and the budget that
 * progress is measured against.
 */
#include "effects/TransitionRunner.h"

#include "effects/basDirect3D.h"

namespace transitions {

TransGeometry GeometryOf(const AppModel& model)
{
    TransGeometry g;
    g.width = model.D3D.D3DTargetWidth;
    g.height = model.D3D.D3DTargetHeight;
    g.stepX = model.D3D.TransitionStepX;
    g.stepY = model.D3D.TransitionStepY;
    g.screenWidthPx = model.Env.ScreenWidthPx;
    g.durationMs = model.Editor.TransitionDuration;
    return g;
}

void DeviceSink::RenderStill() { basDirect3D::RenderStill(model_); }

void DeviceSink::StartPhase(int budgetMs)
{
    model_.D3D.TransitionStart = basDirect3D::timeGetTime();
    budgetMs_ = budgetMs;
}

void DeviceSink::Picture(const SpriteDraw& d) { steps_.push_back({Op::Picture, d}); }

void DeviceSink::OverlayWhole() { steps_.push_back({Op::Overlay, {}}); }

void DeviceSink::ClearBlack() { steps_.push_back({Op::Clear, {}}); }

void DeviceSink::EndFrame(double progress) { Play(budgetMs_, progress); }

// Zero budget and zero progress put the frame's due time at the phase start, so there is nothing
// left to wait for.
void DeviceSink::EndFrameUnpaced() { Play(0, 0); }

void DeviceSink::Play(int budgetMs, double progress)
{
    basDirect3D::PlayFrame(model_, model_.D3D.TransitionStart, budgetMs, progress, [&] {
        for (const Step& s : steps_) {
            switch (s.op) {
            case Op::Picture: {
                const SpriteDraw& d = s.draw;
                basDirect3D::DrawPicture(model_, d.x, d.y, d.w, d.h, d.which, d.alpha, d.srcX, d.srcY, d.srcW, d.srcH,
                                         d.withFrame);
                break;
            }
            case Op::Overlay:
                basDirect3D::DrawFrameOverlay(model_, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge);
                break;
            case Op::Clear:
                if (model_.D3D.D3DDevice)
                    model_.D3D.D3DDevice->Clear(0, nullptr, d3d::D3DCLEAR_TARGET, 0, 1.0f, 0);
                break;
            }
        }
    });
    // Cleared outside the callback, so a frame whose drawing was skipped does not leak its steps
    // into the next one.
    steps_.clear();
}

} // namespace transitions
