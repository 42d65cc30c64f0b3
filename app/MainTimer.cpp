/*
 * Spreads the main window's periodic duties over the timer's ticks. Each tick that is not skipped
 * checks a ready device and advances the tool tips, every fourth looks at the screen width and the
 * highlight colour, and the autosave comes after 59 ticks. The work itself is done by hooks, and a
 * duty whose hook is empty is left out.
 */
#include "app/MainTimer.h"

#include "app/ToolTipController.h"
#include "project/model/AppModel.h"

MainTimer::MainTimer(AppModel& model, ToolTipController& tips, Hooks hooks)
    : model_(model), tips_(tips), hooks_(std::move(hooks))
{
}

void MainTimer::Tick()
{
    // A tick that pumps events (re-theme, autosave) must not run a second tick inside itself.
    if (model_.Editor.IsBusy || inTick_)
        return;
    inTick_ = true;
    if (model_.D3D.IsD3DReady && hooks_.CheckDevice)
        hooks_.CheckDevice();

    ++tickCount_;
    const bool showTips = model_.Settings.IsShowTip;
    switch (tips_.Tick(showTips)) {
    case ToolTipController::TickAction::Show:
        if (hooks_.ShowTip)
            hooks_.ShowTip();
        break;
    case ToolTipController::TickAction::Hide:
        if (hooks_.HideTip)
            hooks_.HideTip();
        break;
    case ToolTipController::TickAction::None:
        break;
    }

    const bool quiet = !model_.Editor.IsLoading && !(hooks_.InsideOperation && hooks_.InsideOperation());
    if (tickCount_ % 4 == 0) {
        if (hooks_.ScreenWidthNow && hooks_.RereadScreen && hooks_.ScreenWidthNow() != model_.Env.ScreenWidthPx)
            hooks_.RereadScreen();
        if (quiet && !model_.Editor.IsFullScreenView && hooks_.HighlightColorNow) {
            const uint32_t now = hooks_.HighlightColorNow();
            if (now != model_.Env.LastHighlightColor) {
                // Stored before the hook runs, so the next comparison finds no difference.
                model_.Env.LastHighlightColor = now;
                if (hooks_.Retheme)
                    hooks_.Retheme();
            }
        }
    }

    // With fewer than two photos the count keeps growing: the save follows the second photo.
    if (quiet && tickCount_ > 59 && model_.Photos.NowI > 1) {
        // A save that falls due at a bad moment waits: with loading from tick 58 to 75, it runs at
        // tick 76.
        if (hooks_.WriteAutoSave)
            hooks_.WriteAutoSave();
        tickCount_ = 0;
    }
    inTick_ = false;
}
