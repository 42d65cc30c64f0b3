#pragma once
// Hooks the build dialog, the About box, the new-version notice and the maker's links into the
// main window's dialog callbacks.
#include <functional>

class MainBuilderHost;
class QWidget;
struct AppModel;
struct MainDialogs;
namespace platform {
class Prompter;
}

// prompter answers the window's current prompter (tests replace it after the window is made).
void ConnectCommonDialogs(MainDialogs& dialogs, AppModel& model, std::function<platform::Prompter&()> prompter,
                          QWidget& window, MainBuilderHost& host);
