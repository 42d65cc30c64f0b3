/*
 * Cuts '/'-separated paths into folder, name and title, deletes the files directly in a folder,
 * and finds the earliest of several patterns in a text.
 */
#include "platform/PathRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace basPubicSubs {

QString GetFolderPath(const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return path.endsWith('/') ? path : path + '/';
    // Without a slash lastIndexOf gives -1, so the result is empty; "a/b.txt" gives "a/" when it
    // is no folder.
    return path.left(path.lastIndexOf('/') + 1);
}

QString GetFileName(const QString& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

QString GetFileTitle(const QString& path)
{
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

void DeleteFolderFiles(const QString& folder)
{
    // An empty path would make QDir list the current directory, whose files would then be deleted.
    if (folder.isEmpty())
        return;
    QString dir = folder.endsWith('/') ? folder.chopped(1) : folder;
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    const QString prefix = dir.endsWith('/') ? dir : dir + '/';
    // The whole listing is taken before the first deletion.
    QStringList paths;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot))
        paths << prefix + name;
    for (const QString& p : paths)
        QFile::remove(p);
}

} // namespace basPubicSubs

int64_t FindFirstOfAny(const QString& text, const VbArray<QString>& patterns, int64_t start, CompareMode mode,
                       int64_t& foundIndex)
{
    if (start < 1 || start > text.size() + 1)
        return 0;
    const Qt::CaseSensitivity cs = mode == CompareMode::Text ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int64_t best = 0;
    for (int64_t i = patterns.Lower(); i <= patterns.Upper(); ++i) {
        const qsizetype at = text.indexOf(patterns[i], static_cast<qsizetype>(start - 1), cs);
        // Positions are 1-based, so 0 can mean no match, which leaves foundIndex untouched. On a
        // tie the lower index stays. For "a,b;c" with ";" then ",", best goes from 4 to 2.
        if (at >= 0 && (best == 0 || at + 1 < best)) {
            best = at + 1;
            foundIndex = i;
        }
    }
    return best;
}
