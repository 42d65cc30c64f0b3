/*
 * Pairs lyric files with songs by upper-cased file title and sums the song durations into one
 * total, which is written as 0 unless sync is on and the list holds 1 to 20 songs.
 */
#include "project/BuilderKeys.h"

#include "platform/PathRoutines.h"
#include "platform/Rounding.h"
#include "project/Builder.h"
#include "project/model/AppModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int MaxSyncedSongs = 20;

QString TitleKey(const QString& path)
{
    return basPubicSubs::GetFileTitle(path).toUpper();
}

} // namespace

int32_t TotalSongSeconds(const AppModel& model)
{
    // Below 30000 the total goes up to the next whole second: 61.0 and 61.4 both give 62, and no
    // songs give 1.
    double sum = 0;
    for (int32_t i = 1; i <= model.Songs.NowM; ++i)
        sum += model.Songs.SongDuration.Value(i);
    if (std::isnan(sum))
        return 0;
    // Only damaged durations (a project file may hold any Single) get beyond a Long: held there.
    if (sum < 30000)
        return platform::SaturateTo<int32_t>(std::floor(sum) + 1);
    return platform::RoundToInt32(sum);
}

void WriteBuildKeys(AppModel& model)
{
    const SongEntry& songs = model.Songs;
    for (const QString& lyric : songs.ListLyricFile) {
        const QString title = TitleKey(lyric);
        // Keys number songs from 1 while MusicList starts at 0. The first song with the title
        // takes the lyric, and the second bound guards against a NowM larger than the list.
        for (int32_t j = 1; j <= songs.NowM && j <= songs.MusicList.size(); ++j) {
            if (TitleKey(songs.MusicList[j - 1]) == title) {
                model.PropBag.Write(QStringLiteral("MusicLyricFiles(%1)").arg(j), lyric);
                break;
            }
        }
    }
    if (model.Settings.EnableSync && songs.NowM >= 1 && songs.NowM <= MaxSyncedSongs)
        model.PropBag.Write(QStringLiteral("SongDurationTotal"), TotalSongSeconds(model));
    else
        model.PropBag.Write(QStringLiteral("SongDurationTotal"), int16_t{0});
    model.PropBag.Write(QStringLiteral("ResFileSize"), int16_t{0});
}
