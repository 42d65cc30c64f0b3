#include "project/Builder.h"

#include "platform/FileBytes.h"
#include "platform/FileReplace.h"
#include "platform/MessagePump.h"
#include "platform/PathRoutines.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>

namespace builder {

QString LibraryBrokenText(const QString& libraryPath)
{
    return libraryPath + QStringLiteral(" 丢失或损坏，请重新安装程序");
}

QString PlayerFilesMissingText(const QStringList& missingPaths, const QString& appDir)
{
    return QStringLiteral("缺少播放程序的文件：\r") + missingPaths.join(QLatin1Char('\r')) +
           QStringLiteral("\r\r预览和创建屏幕保护需要播放程序的两个文件 Kovex.bfq 和 d3dx9_42.dll，"
                          "请把它们放到程序文件夹：\r") +
           appDir;
}

QString PreviewNotStartedText(const QString& previewPath)
{
    return QStringLiteral("无法启动预览文件：\r") + previewPath;
}

QString ReplaceQuestionText(const QString& fileName)
{
    return QStringLiteral("文件 '") + fileName + QStringLiteral("' 已经存在，要替换为新的文件吗？");
}

QString CannotReplaceText(const QString& fileName)
{
    return QStringLiteral("无法替换 '") + fileName + QStringLiteral("'，文件可能正在使用中");
}

QString WriteFailedText(const QString& path)
{
    return QStringLiteral("无法写入屏幕保护程序：") + QChar(13) + QDir::toNativeSeparators(path) + QChar(13) +
           QStringLiteral("请检查磁盘空间和写入权限。");
}

QString IconFailedText()
{
    return QStringLiteral("替换图标失败");
}

QString ProposedFileName(const QString& screenSaverName)
{
    QString name = screenSaverName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    if (!name.isEmpty() && name.count(QLatin1Char('.')) == name.size())
        name.fill(QLatin1Char('_'));
    return name;
}

} // namespace builder

namespace {

// The read-only attribute: POSIX lets a writable folder's files go whatever their mode, so a file
// its owner may not write is kept as the other system keeps it.
bool IsReadOnly(const QString& path)
{
    return !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

// A file another holder keeps a lock on is in use, and the other system would not delete it.
// Opened as a regular file only, without waiting: a named pipe would hold the window.
bool IsLocked(const QString& path)
{
    platform::RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(file.handle(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool FileIsThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// A replacement renames a new file over the old one: the file must be a regular file (a pipe or
// a device is no project or screensaver to replace), not read-only or in use, and its folder must
// let the name be replaced.
bool CanReplace(const QString& path)
{
    const platform::FileReplacement replacement(path);
    const QString& target = replacement.Target();
    return platform::IsRegularFile(target) && !IsReadOnly(target) && !IsLocked(target) &&
           ::access(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), W_OK | X_OK) == 0;
}

} // namespace

bool ConfirmReplaceFile(const QString& path, platform::Prompter& prompter)
{
    if (!FileIsThere(path))
        return true;
    const QString name = basPubicSubs::GetFileName(path);
    if (prompter.Message(builder::ReplaceQuestionText(name), platform::MsgButtons::YesNo, platform::MsgIcon::Exclamation,
                         QString()) != platform::MsgResult::Yes)
        return false;
    // The old file stays until its replacement is whole; here it is only checked.
    platform::PumpMessages();
    if (FileIsThere(path) && !CanReplace(path)) {
        prompter.Message(builder::CannotReplaceText(name), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                         QString());
        return false;
    }
    return true;
}
