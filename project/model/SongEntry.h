#pragma once
// The music list over 1..NowM with the lyric files found for the songs.
#include "platform/VbArray.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct SongEntry {
    int32_t NowM = 0;             // song count
    QStringList MusicList;        // song paths in list order (item i - 1 is song i)
    VbArray<float> SongDuration;  // seconds, 0 = measure again
    QStringList ListLyricFile;    // full paths of the lyric files, list order
    VbArray<QString> LyricFiles;  // 1..LyricFilesCount, rebuilt from ListLyricFile
    int32_t LyricFilesCount = 0;  // mirrors ListLyricFile's count after each rebuild or add
    QString LyricFolder;          // extra folder searched for lyric files, with a trailing separator
};
