#pragma once
// The guide demos: the cursor glides by itself to the tool button that opens the right panel,
// presses it and glides on to the control to use next. Also the two-photo check's guide. The
// cursor mover and the wait are injected (offscreen and Wayland cannot move the cursor; tests do
// not wait).
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

struct AppModel;
class CursorMover;
class QWidget;

class Guides {
public:
    enum class Demo { AddPhoto, AddMusic, AddLyric, Background, Frame, Caption, Headline, PhotoPos, Build };

    struct Hooks {
        std::function<void(int ms)> Wait;                   // keeps window events running
        std::function<void(int index)> PressPanelButton;
        std::function<QWidget*(const QString& name)> Find;  // a control by its name (PicBtn20, TxtCaption, ...)
        std::function<void()> ReleaseCapture;
        // The centre of the photo's shape on the canvas in screen coordinates (scale mode 1).
        std::function<QPoint()> PhotoShapeCentre;
    };

    Guides(AppModel& model, CursorMover& mover, Hooks hooks);
    void SetCursorMover(CursorMover& mover) { mover_ = &mover; }
    // The wait between glide steps and script steps (tests pass one that returns at once).
    void SetWait(std::function<void(int ms)> wait) { hooks_.Wait = std::move(wait); }

    // The 100 cursor positions of a glide from one point to another, ending exactly on the target.
    static std::vector<QPoint> GlidePath(QPoint from, QPoint to);

    // FrmMain.MoveCursorToControl: glides to the control's centre. Nothing for a missing control.
    void MoveCursorToControl(QWidget* control);
    void MoveCursorToPoint(QPoint target);
    // One demo of the guide menu. Nothing while busy or while another demo runs.
    void Run(Demo demo);
    bool IsRunning() const { return running_; }
    // Ends a running glide at its next step (the window is closing).
    void Abort() { aborted_ = true; }

private:
    void Glide(const QString& name);
    void Wait(int ms);
    void PressAndRelease(int index);

    AppModel& model_;
    CursorMover* mover_;
    Hooks hooks_;
    bool running_ = false;
    bool aborted_ = false;
};
