/*
 * Matches songs to lyric files on disk and edits the model's list of them. FindLyricFile only
 * looks, first beside the song and then in the lyric folder. RescanLyricFiles calls it for the
 * songs in turn and appends what is new, while RemoveLyricOfSong changes the list alone and
 * touches no file.
 */
#include "audio/LyricFiles.h"

#include "platform/PathRoutines.h"
#include "project/model/AppModel.h"

#include <QDir>
#include <QFileInfo>

using basPubicSubs::GetFileTitle;

namespace {

// stem + "lrc" in the first letter case that names an existing file, lower case first.
QString ExistingLrc(const QString& stem)
{
    static const char* const kCases[] = {"lrc", "LRC", "Lrc", "lRc", "lrC", "LRc", "LrC", "lRC"};
    for (const char* ext : kCases) {
        const QString candidate = stem + QLatin1String(ext);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

} // namespace

QString FindLyricFile(const AppModel& model, const QString& songPath)
{
    if (songPath.size() > 3) {
        // The cut keeps the dot: "a.mp3" becomes "a.", which then gives "a.lrc".
        const QString beside = ExistingLrc(songPath.left(songPath.size() - 3));
        if (!beside.isEmpty())
            return beside;
    }
    QString folder = model.Songs.LyricFolder;
    // An empty or relative folder is skipped, so this lookup never depends on the current
    // directory.
    if (QDir::isAbsolutePath(folder)) {
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return ExistingLrc(folder + GetFileTitle(songPath) + QLatin1Char('.'));
    }
    return {};
}

void RescanLyricFiles(AppModel& model)
{
    SongEntry& songs = model.Songs;
    if (songs.NowM <= 0)
        return;
    // Taken once before the loop, so two songs with the same title in different folders can both
    // add their lyric files in one scan.
    QStringList listedTitles;
    for (const QString& entry : songs.ListLyricFile)
        listedTitles << GetFileTitle(entry);
    const int count = std::min<int>(songs.NowM, static_cast<int>(songs.MusicList.size()));
    for (int i = 0; i < count; ++i) {
        const QString lyric = FindLyricFile(model, songs.MusicList[i]);
        if (lyric.isEmpty() || songs.ListLyricFile.contains(lyric, Qt::CaseInsensitive)
            || listedTitles.contains(GetFileTitle(lyric), Qt::CaseInsensitive))
            continue;
        songs.ListLyricFile << lyric;
    }
    songs.LyricFilesCount = static_cast<int32_t>(songs.ListLyricFile.size());
}

void RemoveLyricOfSong(AppModel& model, const QString& songPath)
{
    QStringList& list = model.Songs.ListLyricFile;
    const QString title = GetFileTitle(songPath);
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (GetFileTitle(list[i]).compare(title, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return;
        }
    }
}
