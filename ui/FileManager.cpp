/*
 * Shows a file in the desktop's file manager in two tries: a D-Bus request that selects the file,
 * then opening its folder. ShowFileInFolder holds that order and works through the launcher
 * interface, so another launcher can stand in for the desktop. Building the message is separate
 * from sending it and needs no bus.
 */
#include "ui/FileManager.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

QDBusMessage ShowItemsCall(const QList<QUrl>& files)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    QStringList uris;
    // Full encoding makes valid URIs of the paths: a space is sent as %20.
    for (const QUrl& f : files)
        uris << f.toString(QUrl::FullyEncoded);
    call << uris << QString(); // the URIs, and no start-up notification id
    return call;
}

bool DesktopFileManager::ShowItems(const QList<QUrl>& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Blocks the caller for up to five seconds. A timeout or an error comes back as a message of
    // another type and counts as not shown.
    const QDBusMessage reply = bus.call(ShowItemsCall(files), QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool DesktopFileManager::OpenFolder(const QUrl& folder) { return QDesktopServices::openUrl(folder); }

bool ShowFileInFolder(const QString& path, FileManagerLauncher& launcher)
{
    // Made absolute first, since a file URL cannot carry a path relative to the working directory.
    const QFileInfo info(path);
    if (launcher.ShowItems({QUrl::fromLocalFile(info.absoluteFilePath())}))
        return true;
    return launcher.OpenFolder(QUrl::fromLocalFile(info.absolutePath()));
}
