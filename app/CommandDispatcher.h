#pragma once
// The tool buttons' mouse handlers and the command dispatcher: hover and press looks, the tip a
// button arms, the busy lock and the re-entry guard. No widgets: the window paints the buttons
// and runs the commands through the callbacks it gives.
#include <QString>
#include <array>
#include <functional>

struct EditorState;
struct ProjectSettings;

class CommandDispatcher {
public:
    static constexpr int ButtonCount = 51; // PicBtn indices 0..50 (some do not exist)
    enum State { Normal = 0, Hovered = 1, Pressed = 2 };

    struct View {
        std::function<void(int index, int state)> DrawButton;
        std::function<void(const QString& text)> ArmTip; // the tip protocol decides whether it takes
        std::function<void()> ClearTip;                  // empties the tip text and hides the box
        std::function<void()> FinishEditing;             // the focused box's check, before a command acts
    };

    CommandDispatcher(EditorState& editor, const ProjectSettings& settings, View view);

    void SetCommand(int index, std::function<void()> command);

    // PicBtn_MouseDown / Move / Up. Up is the dispatcher; PressPanelButton calls it too.
    void MouseDown(int index);
    void MouseMove(int index);
    void MouseUp(int index);

    // Button 0 releases the guard before its two-photo check so that the guide can press button 1
    // from inside it.
    void ReleaseGuard() { inCommand_ = false; }
    bool IsInToolCommand() const { return inCommand_; }
    bool SkipNextHover() const { return skipNextHover_; }

    // The tip each button arms ("" for an index without one).
    static QString TipText(int index);
    // Whether a PicBtn of this index exists.
    static bool Exists(int index);
    static bool IsPanelButton(int index) { return index >= 1 && index <= 10; }

private:
    void Draw(int index, int state);

    EditorState& editor_;
    const ProjectSettings& settings_;
    View view_;
    std::array<std::function<void()>, ButtonCount> commands_{};
    bool inCommand_ = false;
    bool skipNextHover_ = false;
};
