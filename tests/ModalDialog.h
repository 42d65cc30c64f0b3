#pragma once
// Driving modal dialogs from a test: an action runs on the dialog once it is the active modal
// window, so that the exec() the code under test is in can return.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <type_traits>

// Runs action on the first active modal dialog of type T whose object name is name (any name when
// empty) once it is up; gives up after 3 s, and the test then fails on what it checks.
template <typename T = QDialog>
void WhenShown(const QString& name, std::function<void(std::type_identity_t<T>&)> action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, name, action, tries] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (d && (name.isEmpty() || d->objectName() == name)) {
            poll->stop();
            poll->deleteLater();
            action(*d);
        } else if (++*tries > 300) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}
