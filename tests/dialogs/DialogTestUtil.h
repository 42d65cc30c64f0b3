#pragma once
// Driving the dialogs' real controls from tests.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The user clicks a row of a list (with Ctrl or Shift held when given).
inline void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = {})
{
    QListWidgetItem* item = list->item(row);
    ASSERT_TRUE(item) << "row " << row;
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(item).center());
}

inline QStringList ItemTexts(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Runs drive on the modal dialog of type T once the event loop has shown it; the caller then
// runs the modal road that shows it. drive must close the dialog.
template <typename T>
void WhenModal(std::function<void(T&)> drive)
{
    QTimer::singleShot(0, [drive] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d) << "no modal dialog of the expected type";
        drive(*d);
    });
}
