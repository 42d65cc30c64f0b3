#pragma once
// Song lengths: what the media layer measures, refined by the file's own headers.
#include <QString>

class MP3Info;

// Seconds of a song the media layer can render, or -1 when it cannot (or it is 0.3 s or shorter).
float GetSongDuration(const QString& path);

// The one MP3 reader of the program, used only by the duration policy.
MP3Info& Mp3InfoReader();

namespace basPubicSubs {
// Duration by the policy of the file's extension, rounded to whole milliseconds; 0 when none
// was found. known: a duration measured just before (0 = measure here).
float GetMediaDuration(const QString& path, float known);
} // namespace basPubicSubs
