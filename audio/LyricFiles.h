#pragma once
// The lyric files (.lrc) that belong to the songs: beside a song or in the user's lyric folder.
#include <QString>

struct AppModel;

// The lyric file of a song: "<song path less its 3-letter extension>lrc" beside it, else
// "<LyricFolder><song's file title>.lrc" when LyricFolder is an absolute path; the extension
// may be in any letter case. Empty when neither exists.
QString FindLyricFile(const AppModel& model, const QString& songPath);

// Appends the lyric files of the songs that are not listed yet (by path or, against the
// entries present at the start, by file title); recounts LyricFilesCount. Never removes.
void RescanLyricFiles(AppModel& model);

// Removes the last lyric entry whose file title is the song's (ignoring case); at most one.
void RemoveLyricOfSong(AppModel& model, const QString& songPath);
