#pragma once
// The borderless window of two uses: the progress strip docked in the main window while long
// work runs, and the full-screen view of the current slide, closed by a click or a key.
#include "ui/ProgressStrip.h"

#include <QImage>
#include <QWidget>

struct AppEnvironment;
struct AppModel;
struct EditorState;
struct SlidePreviewSurfaces;

class FrmFullScreen : public QWidget {
    Q_OBJECT
public:
    FrmFullScreen(EditorState& editor, AppEnvironment& env, QWidget* parent = nullptr);
    ~FrmFullScreen() override;

    // Where the strip goes in a main window of this inner size: centred, slightly below the middle.
    static QPoint StripPosition(QSize mainWindow);

    // FrmMain.InitProgress: docks the window into mainWindow as the empty strip and shows it.
    void InitProgress(QWidget& mainWindow);
    // basPubicSubs.ShowProgress on the strip, repainted before the message loop runs.
    void ShowProgress(float percent, const QString& caption);
    const ProgressStrip& Strip() const { return strip_; }

    // The view: covers the screen above every window with picture and returns at once; a click or
    // a key closes it, as does the window manager, and IsFullScreenView is then cleared.
    void OpenView(const QImage& picture, const QRect& screen);
    // OpenView, then waits in a nested loop until the view is closed.
    void ShowView(const QImage& picture, const QRect& screen);
    bool IsViewOpen() const { return viewOpen_; }

signals:
    void viewClosed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void EndView();

    EditorState& editor_;
    AppEnvironment& env_;
    ProgressStrip strip_;
    QImage picture_;
    bool viewOpen_ = false;
};

// FrmMain.ShowFullScreenPreview, the window side: composes the current photo at screen size, hides
// the editor, shows the view until it is closed, then restores the canvas (of size canvas) and
// shows the editor again. False, and nothing shown, without a current photo.
bool RunFullScreenView(AppModel& model, SlidePreviewSurfaces& surfaces, QWidget& editor, QSize canvas,
                       const QRect& screen);
