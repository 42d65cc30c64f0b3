/*
 * Locates the folder of the loaded C library and builds slash-terminated folder paths with
 * fallbacks.
 */
#include "platform/SystemFolder.h"

#include <QFileInfo>
#include <cstdio>
#include <dlfcn.h>

namespace platform {

QString SharedLibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&std::fopen), &info) == 0 || !info.dli_fname)
        return {};
    // Symlinks are resolved here; a file that no longer exists gives an empty path.
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
    return folder.isEmpty() ? QString() : folder + "/";
}

QString SystemFolderFrom(const QString& first, const QString& fallback)
{
    QString dir = first.size() < 4 ? fallback : first;
    // Trimming comes before the slash test, so "/lib " becomes "/lib/" and an all-blank path
    // becomes "/".
    while (!dir.isEmpty() && dir.back().isSpace())
        dir.chop(1);
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

QString FallbackLibraryFolder()
{
    for (const char* candidate : {"/usr/lib/", "/lib/"})
        if (QFileInfo(QString::fromLatin1(candidate)).isDir())
            return QString::fromLatin1(candidate);
    return QStringLiteral("/");
}

} // namespace platform
