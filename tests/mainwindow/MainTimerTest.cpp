// The 500 ms tick: the device check, the autosave every 60 ticks with two photos, the re-theme
// after a colour change, and nothing of it while busy or inside another operation.
#include "TestPrinters.h"
#include "app/MainTimer.h"
#include "app/ToolTipController.h"
#include "project/model/AppModel.h"

#include <gtest/gtest.h>

namespace {

// Each hook only counts its call or returns a field, so a test drives the timer by changing m_,
// inside_ or highlight_ between calls to Tick and then reads the counters. The timer sees those
// changes at its next tick.
class Ticks : public ::testing::Test {
protected:
    Ticks()
    {
        MainTimer::Hooks h;
        h.CheckDevice = [this] { ++checks_; };
        h.ShowTip = [this] { ++shown_; };
        h.HideTip = [this] { ++hidden_; };
        h.HighlightColorNow = [this] { return highlight_; };
        h.Retheme = [this] { ++rethemes_; };
        h.WriteAutoSave = [this] {
            saves_.push_back(ticks_);
            return true;
        };
        h.InsideOperation = [this] { return inside_; };
        timer_ = std::make_unique<MainTimer>(m_, tips_, h);
    }

    void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Counted before the timer runs, so a save made during the 60th tick is recorded as
            // 60, not 59.
            ++ticks_;
            timer_->Tick();
        }
    }

    AppModel m_;
    ToolTipController tips_;
    std::unique_ptr<MainTimer> timer_;
    int ticks_ = 0, checks_ = 0, shown_ = 0, hidden_ = 0, rethemes_ = 0;
    uint32_t highlight_ = 0;
    bool inside_ = false;
    std::vector<int> saves_;
};

TEST_F(Ticks, AutosaveEverySixtyTicksWithTwoPhotos)
{
    m_.Photos.NowI = 2;
    Tick(130);
    EXPECT_EQ(saves_, (std::vector<int>{60, 120}));
}

TEST_F(Ticks, WithOnePhotoTheCountGrowsAndTheSecondPhotoSavesAtOnce)
{
    m_.Photos.NowI = 1;
    // The count passes 60 without a save and is not reset, so tick 101 saves as soon as the second
    // photo is there.
    Tick(100);
    EXPECT_TRUE(saves_.empty());
    m_.Photos.NowI = 2;
    Tick(1);
    EXPECT_EQ(saves_, std::vector<int>{101});
}

TEST_F(Ticks, NothingWhileBusyAndNoSaveInsideAnotherOperation)
{
    m_.Photos.NowI = 2;
    m_.D3D.IsD3DReady = true;
    m_.Editor.IsBusy = true;
    Tick(200);
    EXPECT_TRUE(saves_.empty());
    EXPECT_EQ(checks_, 0);
    // Busy ticks are not even counted; otherwise these 200 would make a save due at once.
    EXPECT_EQ(timer_->TickCount(), 0);
    m_.Editor.IsBusy = false;

    // Opening a project pumps events: the save waits for the first quiet tick.
    inside_ = true;
    Tick(70);
    EXPECT_TRUE(saves_.empty());
    EXPECT_EQ(checks_, 70);
    inside_ = false;
    // The 70 ticks inside the operation did count, so the save is overdue and comes on the next
    // one.
    Tick(1);
    EXPECT_EQ(saves_.size(), 1u);

    m_.Editor.IsLoading = true;
    // 80 ticks are more than the 60 a save needs, so it is loading that holds it back.
    Tick(80);
    EXPECT_EQ(saves_.size(), 1u);
}

TEST_F(Ticks, DeviceCheckedOnlyWhenReady)
{
    Tick(3);
    EXPECT_EQ(checks_, 0);
    m_.D3D.IsD3DReady = true;
    Tick(3);
    EXPECT_EQ(checks_, 3);
}

TEST_F(Ticks, ReThemedOnAFourthTickAfterTheColourChanged)
{
    m_.Env.LastHighlightColor = 0x123456;
    highlight_ = 0x123456;
    // The colour is compared on ticks 4 and 8 and equals the remembered one.
    Tick(8);
    EXPECT_EQ(rethemes_, 0);
    highlight_ = 0x654321;
    Tick(3); // ticks 9-11
    EXPECT_EQ(rethemes_, 0);
    Tick(1); // tick 12
    EXPECT_EQ(rethemes_, 1);
    EXPECT_EQ(m_.Env.LastHighlightColor, 0x654321u);
    Tick(8);
    EXPECT_EQ(rethemes_, 1);

    highlight_ = 0x111111;
    m_.Editor.IsFullScreenView = true;
    Tick(8);
    EXPECT_EQ(rethemes_, 1);
    m_.Editor.IsFullScreenView = false;
    inside_ = true;
    Tick(8);
    EXPECT_EQ(rethemes_, 1);
    inside_ = false;
    // The blocked ticks left the remembered colour alone, so the change is still found. Four ticks
    // are enough to reach a multiple of four.
    Tick(4);
    EXPECT_EQ(rethemes_, 2);
}

TEST_F(Ticks, TipsShownAndHiddenThroughTheTick)
{
    tips_.Arm(QStringLiteral("tip"), true);
    Tick(12);
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(hidden_, 1);
    // Arm is still passed true below, so it is the setting read during the ticks that keeps shown_
    // at 1.
    m_.Settings.IsShowTip = false;
    tips_.HoverReset();
    tips_.Arm(QStringLiteral("tip"), true); // tips off: not armed
    Tick(12);
    EXPECT_EQ(shown_, 1);
}

} // namespace
