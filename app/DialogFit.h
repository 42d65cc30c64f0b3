#pragma once
// Windows that fit the desktop's free area. A dialog is fitted as it is shown, before it has a
// frame of its own: the main window's frame stands for it.
#include <QMargins>
#include <QObject>

class QWidget;

// Shrinks the window (not below its minimum size) until its frame fits the free area of its
// screen, and moves it inside when it was placed (a dialog not placed yet is centred by Qt, which
// keeps it on the screen once it fits).
void FitWindowIntoDesktop(QWidget& window, const QMargins& frame);

// The frame the window manager draws around the window (none before it is shown).
QMargins FrameMargins(const QWidget& window);

// Installed on the application: every dialog is fitted when it is shown.
class DialogFit : public QObject {
public:
    // mainWindow lends its frame to dialogs not shown before; the filter is its child.
    explicit DialogFit(QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
};
