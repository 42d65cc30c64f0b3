#pragma once
// Windows that fit the desktop's free area. A dialog is fitted as it is shown, before it has a
// frame of its own: the main window's frame stands for it.
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Shrinks the window (not below its minimum size) until frame, the rectangle its frame takes or
// is to take, fits the free area of its screen, and puts the frame there, inside.
void FitWindowIntoDesktop(QWidget& window, const QRect& frame);

// The frame the window manager draws around the window (none before it is shown).
QMargins FrameMargins(const QWidget& window);

// Installed on the application: every dialog is fitted when it is shown, centred over its owner
// (as Qt would place it) when it has not been placed.
class DialogFit : public QObject {
public:
    // mainWindow lends its frame to dialogs not shown before; the filter is its child.
    explicit DialogFit(QWidget& mainWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& mainWindow_;
};
