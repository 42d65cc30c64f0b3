#pragma once
// Showing a file in the desktop's file manager: asked over D-Bus to show it selected
// (org.freedesktop.FileManager1.ShowItems), and otherwise its folder opened. The path goes as a
// file URL in a message argument; no command line is ever made of it.
#include <QDBusMessage>
#include <QString>
#include <QUrl>

class FileManagerLauncher {
public:
    virtual ~FileManagerLauncher() = default;
    // Asks the file manager to show these file URLs selected; false when nobody answered.
    virtual bool ShowItems(const QList<QUrl>& files) = 0;
    // Opens a folder with the desktop; false when it could not.
    virtual bool OpenFolder(const QUrl& folder) = 0;
};

// The session bus and the desktop's URL handling.
class DesktopFileManager : public FileManagerLauncher {
public:
    bool ShowItems(const QList<QUrl>& files) override;
    bool OpenFolder(const QUrl& folder) override;
};

// The D-Bus call ShowItems makes.
QDBusMessage ShowItemsCall(const QList<QUrl>& files);

// Shows path in its folder: selected by the file manager when one answers, else the folder opened.
// False when neither worked.
bool ShowFileInFolder(const QString& path, FileManagerLauncher& launcher);
