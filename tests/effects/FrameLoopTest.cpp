// The frame loop with an injected clock: budgets are kept, slow frames are never skipped, a
// budget of 0 never waits, a lost device keeps the timing.
#include "EffectFixture.h"

#include <stdexcept>

using namespace fxtest;

namespace {

class FrameLoop : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        basDirect3D::LoadPictureBoxTexture(model, CodedImage(W(), H()), 1);
        canvas.ClearFrames();
    }
    // n frames of progress k/n over budget; drawCost: clock time each draw takes.
    std::vector<int64_t> Play(int n, int budget, int drawCost)
    {
        std::vector<int64_t> shownAt;
        const int64_t start = clock.NowMs();
        for (int k = 1; k <= n; ++k) {
            basDirect3D::PlayFrame(model, start, budget, double(k) / n, [&] {
                basDirect3D::DrawPicture(model, 0, 0, W(), H(), 1, 255, 0, 0, 0, 0, false);
                clock.Advance(drawCost);
            });
            shownAt.push_back(clock.NowMs() - start);
        }
        return shownAt;
    }
};

struct LoopCase {
    const char* Name;
    int Frames, Budget, DrawCost;
    int64_t Total;    // clock time the whole loop takes
    int64_t Waited;   // of which waiting
};

class FrameLoopPacing : public FrameLoop, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(FrameLoopPacing, TimeAndFrames)
{
    const LoopCase& c = GetParam();
    const std::vector<int64_t> at = Play(c.Frames, c.Budget, c.DrawCost);
    EXPECT_EQ(canvas.PresentCount(), c.Frames) << "no frame is skipped";
    EXPECT_EQ(at.back(), c.Total);
    EXPECT_EQ(clock.WaitedMs(), c.Waited);
    EXPECT_EQ(clock.Pumps(), c.Frames) << "events pumped once per frame";
    // Never ahead: frame k is released no earlier than k/n of the budget.
    for (size_t k = 0; k < at.size(); ++k)
        EXPECT_GE(at[k] * c.Frames, static_cast<int64_t>(k + 1) * c.Budget) << k;
}

const LoopCase LoopCases[] = {
    {"BudgetKept", 10, 500, 0, 500, 500},
    {"BudgetKeptWithDrawCost", 10, 500, 20, 500, 300},
    {"BudgetNotDivisible", 3, 100, 0, 100, 100},
    {"SlowDrawTakesLongerButDrawsAll", 10, 500, 80, 800, 0},
    {"ZeroBudgetNeverWaits", 26, 0, 0, 0, 0},
    {"ZeroBudgetSlowDraw", 5, 0, 7, 35, 0},
};

INSTANTIATE_TEST_SUITE_P(Pacing, FrameLoopPacing, ::testing::ValuesIn(LoopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FrameLoop, LostDeviceDrawsNothingButKeepsTime)
{
    model.D3D.IsDeviceLost = true;
    const auto at = Play(10, 400, 0);
    EXPECT_EQ(canvas.PresentCount(), 0);
    EXPECT_EQ(at.back(), 400);
    EXPECT_EQ(clock.Pumps(), 10);
}

TEST_F(FrameLoop, ErrorFlagDrawsNothingButKeepsTime)
{
    model.D3D.HasD3DError = true;
    const auto at = Play(4, 200, 0);
    EXPECT_EQ(canvas.PresentCount(), 0);
    EXPECT_EQ(at.back(), 200);
}

TEST_F(FrameLoop, AFailingStepEndsItsFrameAndTheDeviceCanStillBeReset)
{
    const int64_t start = clock.NowMs();
    EXPECT_NO_THROW(basDirect3D::PlayFrame(model, start, 100, 0.5, [&] {
        basDirect3D::DrawPicture(model, 0, 0, W(), H(), 1, 255, 0, 0, 0, 0, false);
        throw std::out_of_range("a step of the effect");
    }));
    EXPECT_FALSE(Device().InScene());
    EXPECT_EQ(canvas.PresentCount(), 1) << "what was drawn is shown";
    EXPECT_EQ(clock.NowMs() - start, 50) << "and the timing goes on";
    // A scene left open would make every reset fail: the device would stay lost.
    canvas.SetCanvasSize(QSize(70, 50));
    basDirect3D::CheckDevice(model);
    EXPECT_FALSE(model.D3D.IsDeviceLost);
    EXPECT_EQ(Device().BackBuffer().size(), QSize(70, 50));
}

TEST_F(FrameLoop, ProgressPastOneWaitsPastTheBudget)
{
    // A phase whose divisor is smaller than its frame count (6 frames over 5) ends at 6/5.
    const int64_t start = clock.NowMs();
    for (int n = 1; n <= 6; ++n)
        basDirect3D::PlayFrame(model, start, 150, n / 5.0, [] {});
    EXPECT_EQ(clock.NowMs() - start, 180);
}

TEST_F(FrameLoop, LateStartNeverWaits)
{
    const int64_t start = clock.NowMs() - 10000; // a phase start far in the past
    basDirect3D::PaceFrame(start, 500, 1.0);
    EXPECT_EQ(clock.WaitedMs(), 0);
    EXPECT_EQ(clock.Pumps(), 1);
}

TEST_F(FrameLoop, ClockJumpWithinAWaitEndsIt)
{
    clock.OnWait = [&](int) { clock.Advance(1000); }; // a slow machine: a wait overshoots
    const int64_t start = clock.NowMs();
    basDirect3D::PaceFrame(start, 100, 1.0);
    EXPECT_EQ(clock.WaitCalls(), 1);
}

} // namespace
