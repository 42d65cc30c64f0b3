#pragma once
// What a panel may ask of the main window. Panels own their controls and reach the rest of the
// editor only through the model and this interface.
#include <QString>
#include <functional>

struct AppModel;
class PicBtn;
namespace platform {
class Prompter;
}

class MainContext {
public:
    virtual ~MainContext() = default;
    virtual AppModel& Model() = 0;
    virtual platform::Prompter& Prompter() = 0;
    // FrmMain.DrawPreview of the current photo (nothing when none is selected).
    virtual void DrawCurrentPreview() = 0;
    // The tool-tip arming protocol (tips off or one armed already: nothing).
    virtual void ArmTip(const QString& text) = 0;
    // A hover-reset area was touched (panels, containers).
    virtual void ResetHover() = 0;
    // A panel's small tool button joins the PicBtn array: painted, hovered and dispatched with it.
    virtual void RegisterButton(PicBtn* button) = 0;
    // Runs the dispatcher as a click on that button would.
    virtual void PressPanelButton(int index) = 0;
    // The command a tool button runs (the panel that owns the button supplies it).
    virtual void SetCommand(int index, std::function<void()> command) = 0;
};
