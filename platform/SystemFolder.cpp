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
    const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
    return folder.isEmpty() ? QString() : folder + "/";
}

} // namespace platform
