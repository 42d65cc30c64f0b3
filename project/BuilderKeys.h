#pragma once
// The keys a build adds to the settings block after the project's own.
struct AppModel;

// "MusicLyricFiles(j)" for each lyric file matching song j (list order), "SongDurationTotal"
// and "ResFileSize", written into PropBag.
void WriteBuildKeys(AppModel& model);
