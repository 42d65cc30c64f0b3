#pragma once
// The 500 ms tick of the main window without widgets: the device check, the tool tips, the screen
// size, re-theming after a colour change and the autosave every 60 ticks. The window supplies
// what each duty needs; tests call Tick directly.
#include <cstdint>
#include <functional>

struct AppModel;
class ToolTipController;

class MainTimer {
public:
    struct Hooks {
        std::function<void()> CheckDevice;            // the effect device's cooperative-level check
        std::function<void()> ShowTip;                // the armed tip's box beside the cursor
        std::function<void()> HideTip;
        std::function<int()> ScreenWidthNow;          // the screen's width in pixels now
        std::function<void()> RereadScreen;           // the screen metrics again, nothing laid out
        std::function<uint32_t()> HighlightColorNow;  // the system highlight colour (0x00BBGGRR)
        std::function<void()> Retheme;                // LastHighlightColor is already the new colour
        std::function<bool()> WriteAutoSave;
        // True while another operation pumps events (a project being opened, a command running):
        // the autosave and the re-theme wait for a quiet tick then.
        std::function<bool()> InsideOperation;
    };

    MainTimer(AppModel& model, ToolTipController& tips, Hooks hooks);

    // Timer1_Timer.
    void Tick();
    int TickCount() const { return tickCount_; }

private:
    AppModel& model_;
    ToolTipController& tips_;
    Hooks hooks_;
    int tickCount_ = 0;
    bool inTick_ = false;
};
