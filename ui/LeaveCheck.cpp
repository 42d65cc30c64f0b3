#include "ui/LeaveCheck.h"

#include <QEvent>
#include <QWidget>

LeaveCheck::LeaveCheck(QWidget* box, std::function<void()> check)
    : QObject(box), check_(std::move(check)), boxType_(box->metaObject())
{
    box->installEventFilter(this);
}

void LeaveCheck::Run()
{
    if (check_)
        check_();
}

void LeaveCheck::RunFocused(const QWidget* window)
{
    const QWidget* top = window ? window->window() : nullptr;
    QWidget* focused = top ? top->focusWidget() : nullptr;
    if (!focused)
        return;
    for (LeaveCheck* check : focused->findChildren<LeaveCheck*>(Qt::FindDirectChildrenOnly))
        check->Run();
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event)
{
    // A box losing the focus as it is destroyed is only a QWidget by then: nothing to check.
    if (event->type() == QEvent::FocusOut && watched->metaObject() == boxType_)
        Run();
    return false;
}
