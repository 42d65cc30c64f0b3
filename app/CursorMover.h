#pragma once
// Moving the mouse cursor for the guide demos. The desktop one works where the platform lets a
// program move the cursor (not under Wayland or offscreen); tests record the moves instead.
#include <QPoint>

class CursorMover {
public:
    virtual ~CursorMover() = default;
    virtual QPoint Pos() const = 0;
    virtual void SetPos(QPoint screenPos) = 0;
};

class DesktopCursorMover : public CursorMover {
public:
    QPoint Pos() const override;
    void SetPos(QPoint screenPos) override;
};
