// Project files: a property set (bare or behind a 12-byte prefix) read into the model with its
// photo, song and lyric lists, as opening a project reads it. What was read writes back to an
// image that reads into the same lists and writes back to the same bytes again.
#include "FuzzInput.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

namespace {

void Prepare(AppModel& m)
{
    m.Env.AppDir = fuzz::Folder().path() + QLatin1Char('/');
    m.Env.ScreenWidthPx = 1024;
    m.Env.ScreenHeightPx = 768;
    ApplyModelDefaults(m);
    m.Editor.IsSettingsOnlyLoad = false; // a project is opened, not the settings file at start-up
}

// Every list has as many entries as its count says.
void CheckCounts(const AppModel& m)
{
    const PhotoEntry& p = m.Photos;
    const SongEntry& s = m.Songs;
    FUZZ_CHECK(p.NowI >= 0 && p.ImgList.size() == p.NowI);
    FUZZ_CHECK(p.ImgNames.Count() == p.NowI && p.ImgCaption.Count() == p.NowI && p.HeadBorderColor.Count() == p.NowI);
    FUZZ_CHECK(s.NowM >= 0 && s.MusicList.size() == s.NowM && s.SongDuration.Count() == s.NowM);
    FUZZ_CHECK(s.LyricFilesCount >= 0 && s.ListLyricFile.size() == s.LyricFilesCount);
}

// A slide time not above 0 means the main interval and is not written: it comes back as 0.
bool SameSlideTimes(const VbArray<float>& a, const VbArray<float>& b)
{
    if (a.Lower() != b.Lower() || a.Upper() != b.Upper())
        return false;
    for (int64_t i = a.Lower(); i <= a.Upper(); ++i)
        if ((a[i] > 0.0f ? a[i] : 0.0f) != b[i])
            return false;
    return true;
}

bool SameLists(const AppModel& a, const AppModel& b)
{
    const PhotoEntry& p = a.Photos;
    const PhotoEntry& q = b.Photos;
    return p.NowI == q.NowI && p.ImgList == q.ImgList && p.ImgNames == q.ImgNames &&
           SameSlideTimes(p.SlideDuration, q.SlideDuration) &&
           p.ImgPosX == q.ImgPosX && p.ImgPosY == q.ImgPosY && p.ImgCaption == q.ImgCaption && p.CapPosX == q.CapPosX &&
           p.CapPosY == q.CapPosY && p.CapPosW == q.CapPosW && p.CapPosH == q.CapPosH && p.ImgHeadline == q.ImgHeadline &&
           p.HeadPosX == q.HeadPosX && p.HeadPosY == q.HeadPosY && p.HeadPosW == q.HeadPosW && p.HeadPosH == q.HeadPosH &&
           p.HeadDynamicStyle == q.HeadDynamicStyle && p.HeadSize == q.HeadSize && p.HeadPattern == q.HeadPattern &&
           p.HeadBorder == q.HeadBorder && p.HeadStyle == q.HeadStyle && p.HeadStartColor == q.HeadStartColor &&
           p.HeadEndColor == q.HeadEndColor && p.HeadBorderColor == q.HeadBorderColor &&
           a.Songs.NowM == b.Songs.NowM && a.Songs.MusicList == b.Songs.MusicList &&
           a.Songs.SongDuration == b.Songs.SongDuration && a.Songs.ListLyricFile == b.Songs.ListLyricFile &&
           a.Songs.LyricFilesCount == b.Songs.LyricFilesCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    AppModel model;
    Prepare(model);
    const QString path = fuzz::WriteFile(QStringLiteral("project.kvx"), fuzz::Bytes(data, size));
    const bool loaded = basPropertyBag::LoadBagFromFile(model, path) && LoadProjectFromBag(model);
    FUZZ_CHECK(model.PropBag.IsEmpty());
    if (!loaded)
        return 0;
    CheckCounts(model);

    StoreProjectToBag(model);
    const QByteArray written = model.PropBag.Contents();
    model.PropBag.Clear();
    if (written.size() <= 8)
        return 0; // a project without photos writes nothing
    AppModel again;
    Prepare(again);
    FUZZ_CHECK(again.PropBag.SetContents(written));
    FUZZ_CHECK(LoadProjectFromBag(again));
    CheckCounts(again);
    FUZZ_CHECK(SameLists(model, again));
    StoreProjectToBag(again);
    FUZZ_CHECK(again.PropBag.Contents() == written);
    return 0;
}
