#pragma once
// A box's check "when it loses the focus". Tool buttons and menus take no focus, so a command
// runs the focused box's check first (RunFocused), as a click on another control would.
#include <QObject>
#include <functional>

class QWidget;

class LeaveCheck : public QObject {
    Q_OBJECT
public:
    // The check runs on every focus-out of box; it is owned by the box.
    LeaveCheck(QWidget* box, std::function<void()> check);
    void Run();

    // Runs the check of the control that has (or last had) the focus in window, if it has one.
    static void RunFocused(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> check_;
    const QMetaObject* boxType_;
};
