// The tool buttons' handlers without a window: painted looks, the busy lock, the re-entry guard
// and the early release of button 0.
#include "TestPrinters.h"
#include "app/CommandDispatcher.h"
#include "project/model/EditorState.h"
#include "project/model/ProjectSettings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One call of the paint callback. The tests read state 0 as the normal look, 1 as hovered and 2 as
// selected; the defaulted equality lets whole sequences be compared, so the order of painting
// counts too.
struct Painted {
    int index;
    int state;
    bool operator==(const Painted&) const = default;
};

// The view callbacks only record, and every index up to ButtonCount gets a command that notes its
// number. The dispatcher works on ed_ and st_ themselves, so a test steers it by changing them.
// The callbacks touch members declared after d_, so they may run only once the fixture is built.
class Dispatcher : public ::testing::Test {
protected:
    Dispatcher()
        : d_(ed_, st_,
             CommandDispatcher::View{[this](int i, int s) { painted_.push_back({i, s}); },
                                     [this](const QString& t) { armed_ << t; }, [this] { ++cleared_; }})
    {
        // -1 stands for no hovered button; HoverRules sets it again after each reset.
        ed_.HoveredToolButton = -1;
        for (int i = 0; i < CommandDispatcher::ButtonCount; ++i)
            d_.SetCommand(i, [this, i] { ran_.push_back(i); });
    }

    EditorState ed_;
    ProjectSettings st_;
    CommandDispatcher d_;
    std::vector<Painted> painted_;
    QStringList armed_;
    int cleared_ = 0;
    std::vector<int> ran_;
};

TEST_F(Dispatcher, PanelButtonBecomesSelectedAndThePreviousIsDrawnNormal)
{
    // Button 1 is selected at the start, so it is the one drawn normal before 3 is drawn selected.
    d_.MouseUp(3);
    EXPECT_EQ(ed_.SelectedToolButton, 3);
    EXPECT_EQ(painted_, (std::vector<Painted>{{1, 0}, {3, 2}}));
    EXPECT_EQ(ran_, std::vector<int>{3});
    painted_.clear();
    d_.MouseUp(3); // again: stays pressed, runs again
    EXPECT_EQ(painted_, (std::vector<Painted>{{3, 2}}));
    EXPECT_EQ(ran_, (std::vector<int>{3, 3}));
    painted_.clear();
    d_.MouseUp(13); // a command button keeps the panel selection
    EXPECT_EQ(ed_.SelectedToolButton, 3);
    EXPECT_EQ(painted_, (std::vector<Painted>{{13, 0}}));
    EXPECT_EQ(ed_.HoveredToolButton, -1);
    // One clearing for each of the three releases, whichever kind of button it was.
    EXPECT_EQ(cleared_, 3);
}

TEST_F(Dispatcher, BusyRefusesEveryHandler)
{
    ed_.IsBusy = true;
    d_.MouseDown(4);
    d_.MouseMove(4);
    d_.MouseUp(4);
    EXPECT_TRUE(painted_.empty());
    EXPECT_TRUE(armed_.isEmpty());
    EXPECT_TRUE(ran_.empty());
    EXPECT_EQ(ed_.SelectedToolButton, 1);
}

TEST_F(Dispatcher, ACommandCannotStartAnotherButButtonZeroReleasesTheGuardFirst)
{
    // The nested release is refused while 12 runs, so button 1's recorder adds nothing to ran_.
    d_.SetCommand(12, [this] {
        ran_.push_back(12);
        d_.MouseUp(1); // e.g. the two-photo guide pressing button 1 from inside a command
    });
    d_.MouseUp(12);
    EXPECT_EQ(ran_, std::vector<int>{12});
    EXPECT_EQ(ed_.SelectedToolButton, 1);

    ran_.clear();
    d_.SetCommand(0, [this] {
        // Has to come before the nested release, or button 2 would be refused like button 1 above.
        d_.ReleaseGuard();
        ran_.push_back(0);
        d_.MouseUp(2);
    });
    d_.MouseUp(0);
    EXPECT_EQ(ran_, (std::vector<int>{0, 2}));
    EXPECT_EQ(ed_.SelectedToolButton, 2);
    EXPECT_FALSE(d_.IsInToolCommand());
}

TEST_F(Dispatcher, HoverRules)
{
    const struct {
        const char* name;
        std::vector<int> moves;
        bool clickFirst;
        std::vector<Painted> painted;
    } rows[] = {
        {"hoverThenNext", {5, 6}, false, {{5, 1}, {5, 0}, {6, 1}}},
        {"sameButtonTwice", {5, 5}, false, {{5, 1}}},
        {"selectedNeverHovers", {1}, false, {}},
        {"firstMoveAfterAClickPaintsNothing", {5, 6}, true, {{6, 1}}},
    };
    for (const auto& r : rows) {
        // Assigned in place because d_ keeps working on this object; d_ itself is not rebuilt
        // between rows.
        ed_ = EditorState{};
        ed_.HoveredToolButton = -1;
        if (r.clickFirst)
            d_.MouseUp(1);
        // Drops what the optional click painted, so that only the moves are compared. In the last
        // row the move to 5 is swallowed, and 6 is then painted without a {5, 0} before it.
        painted_.clear();
        for (int i : r.moves)
            d_.MouseMove(i);
        EXPECT_EQ(painted_, r.painted) << r.name;
    }
}

TEST_F(Dispatcher, MovesArmTheButtonsTipOnlyWhenTipsAreOn)
{
    d_.MouseMove(20);
    EXPECT_EQ(armed_, QStringList({QStringLiteral("添加图片到屏幕保护中 ")}));
    st_.IsShowTip = false;
    painted_.clear();
    d_.MouseMove(21);
    EXPECT_EQ(armed_.size(), 1);
    EXPECT_EQ(painted_, (std::vector<Painted>{{20, 0}, {21, 1}})); // hover still painted
}

TEST(DispatcherTable, EveryExistingButtonHasATipEndingInABlank)
{
    // Indices below ButtonCount have gaps; a gap must give an empty tip.
    int existing = 0;
    for (int i = 0; i < CommandDispatcher::ButtonCount; ++i) {
        if (!CommandDispatcher::Exists(i)) {
            EXPECT_TRUE(CommandDispatcher::TipText(i).isEmpty()) << i;
            continue;
        }
        ++existing;
        EXPECT_TRUE(CommandDispatcher::TipText(i).endsWith(' ')) << i;
    }
    EXPECT_EQ(existing, 42);
}

} // namespace
