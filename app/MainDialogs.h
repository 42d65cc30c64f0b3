#pragma once
// The dialogs the main window opens, as callbacks the dialog code provides. One not yet provided
// is an empty function: the command that needs it then does nothing (tests record the calls).
#include "app/Choosers.h"
#include "platform/Prompter.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

struct MainDialogs {
    std::function<void()> ShowBuild;                 // FrmBuild, modal
    std::function<void(int slot)> ShowFont;          // FrmFont for text-style slot 1..5, modal
    std::function<void()> ShowSlideTime;             // FrmSetSlideTime, modal
    std::function<void()> ShowAbout;                 // FrmAbout, modal
    std::function<void()> ShowNewVersion;            // FrmPrompt, modal
    std::function<void()> OpenWebSite;               // the About dialog's web-site action
    std::function<void()> OpenEmail;                 // the About dialog's support e-mail action
    std::function<void(const QString& topic)> ShowHelpTopic;
    std::function<void()> ShowFullScreen;            // the full-screen view of the current photo
    // The picture open dialog with its preview panel: the chosen paths, empty when cancelled.
    std::function<QStringList(const platform::FileDialogRequest& request)> OpenPictures;
    // The folder browser: the chosen folder, "" when cancelled.
    std::function<QString(const QString& start, const QString& title)> BrowseForFolder;
    // The single-picture and icon choosers: the chosen path, "" when cancelled. Empty: the
    // open dialog with its preview panel.
    std::function<QString(const choosers::FileChooserRequest& request)> ChooseFile;
    // The colour dialog: 0x00BBGGRR, -1 when cancelled. Empty: the shared colour dialog.
    std::function<int32_t(uint32_t initial)> PickColor;
};
