/*
 * Passes global screen coordinates straight between the callers and Qt's QCursor.
 */
#include "app/CursorMover.h"

#include <QCursor>

QPoint DesktopCursorMover::Pos() const
{
    return QCursor::pos();
}

void DesktopCursorMover::SetPos(QPoint screenPos)
{
    QCursor::setPos(screenPos);
}
