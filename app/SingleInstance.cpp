#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

SingleInstance::SingleInstance(const QString& appDir)
{
    // The user's runtime folder when the session has one, else the temporary folder.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(appDir).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    lock_ = std::make_unique<QLockFile>(runtime + "/Kovex-" + QString::fromLatin1(key) + ".lock");
    lock_->setStaleLockTime(0); // a crashed instance's lock is stale once its process is gone
}

bool SingleInstance::Acquire()
{
    return lock_->tryLock(0);
}
