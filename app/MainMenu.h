#pragma once
// The menu bar: four menus and the top-level new-version command, every item named as the
// program knows it (mnuNewProject, munLyric, HowToCaption, ...) with its shortcut. A triggered
// item reports its name; the window runs the item's handler.
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenuBar;

class MainMenu : public QObject {
    Q_OBJECT
public:
    MainMenu(QMenuBar* bar, std::function<void(const QString& name)> triggered);

    QAction* Item(const QString& name) const;
    // Every command item's name in menu order (no separators, no menu titles).
    QStringList ItemNames() const { return names_; }
    // The check mark of "显示提示信息".
    void SetTooltipsChecked(bool on);
    // The menu bar and its menus on the button-face colour.
    void SetMenuBackground();

private:
    QMenuBar* bar_;
    QStringList names_;
};
