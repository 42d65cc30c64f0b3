#pragma once
// Adding photos and songs to the model, without widgets: which paths are accepted and in which
// order they are checked, the defaults of a new photo, songs measured with their lyric files.
#include <QString>
#include <QStringList>
#include <functional>

struct AppModel;

namespace MediaAdder {

// The picture extensions the editor takes: the name ends in a dot and one of BMP, JPG, GIF, PNG,
// TIF, TGA, PCX (any letter case). A name without an extension is not a picture.
bool HasPictureExtension(const QString& path);
bool HasMusicExtension(const QString& path); // .MP3, .WAV, .MID, .WMA

enum class PhotoCheck { Accepted, Duplicate, Extension, NotAPicture };
// The checks in order: already in the list (compared as the file system does, case-sensitive
// here), the extension, then the header probe.
PhotoCheck CheckPhoto(const AppModel& model, const QString& path);

// Appends every accepted candidate as a new photo (the 22 arrays grown with a new photo's
// defaults; fontListIndex is the headline effect selected now). Returns how many were added.
// keepAlive runs between candidates so that the window stays responsive during a long batch.
int AddPhotos(AppModel& model, const QStringList& candidates, int fontListIndex,
              const std::function<void()>& keepAlive = {});

// The plain files of a folder with a picture extension, sorted by name without regard to case;
// hidden files and sub-folders are skipped, nothing is entered recursively.
QStringList PictureFilesInFolder(const QString& folder);

// Of dropped paths, the pictures (or songs) by extension, in the order dropped; a dropped folder
// gives its pictures as PictureFilesInFolder lists them.
QStringList PictureDrops(const QStringList& paths);
QStringList MusicDrops(const QStringList& paths);

struct SongBatch {
    int Added = 0;
    QString LastRejected; // the last existing file that could not be measured
};
// Measures each candidate and appends the songs that play, with their durations and lyric files.
// progress(j, n) follows each candidate of a batch of more than one.
SongBatch AddSongs(AppModel& model, const QStringList& candidates,
                   const std::function<void(int j, int n)>& progress = {});

// The folder a path lies in, with a trailing separator.
QString FolderOf(const QString& path);

} // namespace MediaAdder
