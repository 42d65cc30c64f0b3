/*
 * Filters paths and appends the accepted ones to the model's photo and song lists. Photos must be
 * new, have a picture extension and pass a header probe, while a song must be new and have a
 * duration above zero. The folder and drop functions only select paths and leave the model alone;
 * AddPhotos and AddSongs make the changes.
 */
#include "app/MediaAdder.h"

#include "audio/LyricFiles.h"
#include "audio/MediaDuration.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ImageProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace MediaAdder {

namespace {

bool EndsWithDotAndOneOf(const QString& path, std::initializer_list<const char*> extensions)
{
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 5) // at least one character before ".ext"
        return false;
    // The last four characters are compared in upper case, dot included: "trip.jpg" gives ".JPG"
    // and matches, while "trip.jpeg" gives "JPEG" and does not.
    const QString tail = name.right(4).toUpper();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&tail](const char* e) { return tail == QLatin1String(e); });
}

} // namespace

bool HasPictureExtension(const QString& path)
{
    return EndsWithDotAndOneOf(path, {".BMP", ".JPG", ".GIF", ".PNG", ".TIF", ".TGA", ".PCX"});
}

bool HasMusicExtension(const QString& path)
{
    return EndsWithDotAndOneOf(path, {".MP3", ".WAV", ".MID", ".WMA"});
}

PhotoCheck CheckPhoto(const AppModel& model, const QString& path)
{
    if (model.Photos.ImgList.contains(path))
        return PhotoCheck::Duplicate;
    if (!HasPictureExtension(path))
        return PhotoCheck::Extension;
    if (!basGdiPlus::GetImageInfo(path, false).IsKnown())
        return PhotoCheck::NotAPicture;
    return PhotoCheck::Accepted;
}

int AddPhotos(AppModel& model, const QStringList& candidates, int fontListIndex, const std::function<void()>& keepAlive)
{
    PhotoEntry& p = model.Photos;
    // A set beside the list keeps the duplicate test cheap for batches of thousands.
    QSet<QString> listed(p.ImgList.cbegin(), p.ImgList.cend());
    int added = 0;
    for (const QString& path : candidates) {
        if (keepAlive)
            keepAlive();
        // The probe comes last so that files already ruled out by list or name are not opened.
        if (listed.contains(path) || !HasPictureExtension(path) || !basGdiPlus::GetImageInfo(path, false).IsKnown())
            continue;
        // Photo numbers start at 1, so the raised count is also the new photo's index. The arrays
        // must grow before the name is stored there.
        ++p.NowI;
        GrowPhotoArrays(p, model.Env, model.Styles, fontListIndex);
        p.ImgNames[p.NowI] = path;
        p.ImgList << path;
        // Makes a repeat of this path later in the same batch a duplicate.
        listed.insert(path);
        ++added;
    }
    return added;
}

QStringList PictureFilesInFolder(const QString& folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList out;
    for (const QString& name : names)
        if (HasPictureExtension(name))
            out << dir.filePath(name);
    return out;
}

QStringList PictureDrops(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths) {
        // Folders are tested first, so one named "pets.jpg" is listed and not taken for a picture.
        if (QFileInfo(p).isDir())
            out << PictureFilesInFolder(p);
        else if (HasPictureExtension(p))
            out << p;
    }
    return out;
}

QStringList MusicDrops(const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        if (HasMusicExtension(p) && !QFileInfo(p).isDir())
            out << p;
    return out;
}

SongBatch AddSongs(AppModel& model, const QStringList& candidates, const std::function<void(int, int)>& progress)
{
    SongEntry& s = model.Songs;
    SongBatch batch;
    const int n = static_cast<int>(candidates.size());
    for (int j = 1; j <= n; ++j) {
        const QString& path = candidates[j - 1];
        // A path of six characters or fewer is passed over, without a progress call too. The list
        // test also catches songs added earlier in this batch.
        if (path.size() > 6 && !s.MusicList.contains(path)) {
            const float d = GetSongDuration(path);
            if (d > 0) {
                ++s.NowM;
                s.SongDuration.ReDimPreserve(s.NowM, 1);
                s.SongDuration[s.NowM] = basPubicSubs::GetMediaDuration(path, d);
                s.MusicList << path;
                const QString lyric = FindLyricFile(model, path);
                // A song without lyrics adds nothing here, so positions in this list need not
                // match song numbers.
                if (!lyric.isEmpty())
                    s.ListLyricFile << lyric;
                ++batch.Added;
            } else if (const QFileInfo info(path); info.exists() && !info.isDir()) {
                // A missing path or a folder leaves this unchanged, and a later rejected file
                // replaces an earlier one.
                batch.LastRejected = path;
            }
        }
        if (n > 1 && progress && path.size() > 6)
            progress(j, n);
    }
    // Set once after the loop, so progress callbacks still see the old count.
    s.LyricFilesCount = static_cast<int32_t>(s.ListLyricFile.size());
    return batch;
}

QString FolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Only a root folder already ends in a slash: "/a/b.mp3" gives "/a/" and "/b.mp3" gives "/".
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace MediaAdder
