// The one writer of project, autosave and settings files and of the settings block of a build.
#include "project/ProjectFiles.h"

#include "project/ProjectFilesKeys.h"
#include "project/ProjectFilesNumbers.h"
#include "project/model/AppModel.h"

#include <cmath>
#include <limits>

using projectkeys::ReadAs;
using projectkeys::WriteWhen;
using projectvalues::IndexedKey;
using projectvalues::IndexSuffix;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int SetPathLength = 7; // a path counts as set only when longer than this

// The writing counterpart of BagReader: both are handed to the same key visitors, so their method
// names and parameters must stay in step. The fields come as non-const references because the
// reader fills them; the writer only reads them and ignores the read rule.
struct BagWriter {
    platform::PropertySet& bag;

    void Path(const QString& key, QString& path)
    {
        // A path of seven characters or fewer leaves no key, and BagReader::Path turns a missing
        // key into an empty path.
        if (path.size() > SetPathLength)
            bag.Write(key, path);
    }
    void Text(const QString& key, QString& text, WriteWhen when, ReadAs)
    {
        // Under any rule but Always an empty text leaves no key, so on loading the key's read rule
        // decides what the field gets.
        if (when == WriteWhen::Always || !text.isEmpty())
            bag.Write(key, text);
    }
    // BagReader fails the whole load unless this text is "1", "2" or "3", so the model must hold
    // one of them by now.
    void BackGroundSet(const QString& key, QString& text) { bag.Write(key, text); }
    void Bool(const QString& key, bool& value, ReadAs) { bag.Write(key, value); }
    void Long(const QString& key, int32_t& value, ReadAs) { bag.Write(key, value); }
    // The same 32 bits are kept as a signed Long: 0xFFFFFFFF is stored as -1, and ToColor casts it
    // back.
    void Color(const QString& key, uint32_t& value, ReadAs) { bag.Write(key, static_cast<int32_t>(value)); }
    void Single(const QString& key, float& value, ReadAs) { bag.Write(key, value); }
};

// The number a time box holds, or nullopt when it holds none.
std::optional<float> BoxNumber(const QString& text)
{
    const auto v = projectvalues::ParseNumericText(text);
    // "1e39" parses as a double but is beyond a single, so it counts as no number instead of
    // reaching the cast.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*v);
}

// Brings the settings into the state to be stored. It changes the model itself, not a copy, so
// these corrections stay after the save.
void CopyBoxesIntoModel(AppModel& m)
{
    ProjectSettings& s = m.Settings;
    // "0.5" begins with "0" and so becomes "10", while "2" passes here and is raised to 3.5 below.
    s.TxtTime = basPubicSubs::ValidateNumberText(s.TxtTime, QStringLiteral("10"));
    float interval = BoxNumber(s.TxtTime).value_or(10.0f);
    // Text and number are raised together, so that TxtTime and TimeInterval keep agreeing.
    if (interval < 3.5f) {
        s.TxtTime = QStringLiteral("3.5");
        interval = 3.5f;
    }
    s.TimeInterval = interval;
    // The boxes keep their own text valid; one that holds no number leaves the stored time.
    if (const auto v = BoxNumber(s.TxtOpeningTime))
        s.OpeningDurationTime = *v;
    if (const auto v = BoxNumber(s.TxtEndingTime))
        s.EndingDurationTime = *v;
    // The flags are the source here and overwrite the text; loading goes the other way, where a
    // "1" at place k sets flag k.
    s.StyleSelect = ProjectSettings::StyleSelectFrom(s.StyleListSelected);
    s.EnableFloating = false;
    // A frame number without loaded frame bytes is reset, so no frame is stored that the model
    // does not hold.
    if (s.PictureFrameNum != 0 && m.Frames.FrameFileBytes.isEmpty())
        s.PictureFrameNum = 0;
}

// Writes the three counts, then the songs, lyrics and photos under keys that count from 1.
// ReadLists is its counterpart: a key added or left out here must match what that function
// requires.
void WriteListKeys(AppModel& m)
{
    platform::PropertySet& bag = m.PropBag;
    PhotoEntry& p = m.Photos;
    SongEntry& songs = m.Songs;

    // ListLyricFile is the source; the count and the 1-based array are rebuilt from it, so list
    // item 0 becomes LyricFiles[1].
    songs.LyricFilesCount = static_cast<int32_t>(songs.ListLyricFile.size());
    if (songs.LyricFilesCount > 0) {
        songs.LyricFiles.ReDim(1, songs.LyricFilesCount);
        for (int32_t i = 1; i <= songs.LyricFilesCount; ++i)
            songs.LyricFiles[i] = songs.ListLyricFile[i - 1];
    } else {
        songs.LyricFiles.Erase();
    }

    // Room for the lists in one go: at most 22 keys of a photo and 3 of a song, each with its
    // count, tag, about 16 key characters and a number, plus the texts at 3 bytes a character.
    static const QString none;
    // The texts by reference: a project holds tens of thousands of them.
    auto text = [](const VbArray<QString>& a, int32_t i) -> const QString& { return a.InRange(i) ? a[i] : none; };
    qsizetype texts = 0;
    for (int32_t i = 1; i <= p.NowI; ++i)
        texts += text(p.ImgNames, i).size() + text(p.ImgCaption, i).size() + text(p.ImgHeadline, i).size();
    for (const QString& name : songs.MusicList)
        texts += name.size();
    for (const QString& lyric : songs.ListLyricFile)
        texts += lyric.size();
    // The last 3 are the count keys. With 100 photos, 10 songs and 2 lyrics this gives 2200 + 30 +
    // 2 + 3 = 2235 keys. The max calls keep a negative count from turning into a huge unsigned
    // number.
    const size_t keys = 22 * static_cast<size_t>(std::max(p.NowI, 0)) + 3 * static_cast<size_t>(std::max(songs.NowM, 0)) +
                        static_cast<size_t>(songs.LyricFilesCount) + 3;
    bag.Reserve(static_cast<qsizetype>(keys) * 32 + 3 * texts, keys);

    // NowI also decides whether a load reads the lists at all: without its text only the settings
    // are taken.
    bag.WriteLong("NowI"_L1, p.NowI);
    bag.WriteLong("NowM"_L1, songs.NowM);
    bag.WriteLong("LyricFilesCount"_L1, songs.LyricFilesCount);
    for (int32_t i = 1; i <= songs.NowM; ++i) {
        // MusicList counts from 0, so song i is item i - 1; value() gives an empty name when the
        // list is shorter than NowM.
        bag.WriteText(IndexedKey("MusicNames"_L1, i), songs.MusicList.value(i - 1));
        bag.WriteSingle(IndexedKey("SongDuration"_L1, i), songs.SongDuration.Value(i));
    }
    for (int32_t i = 1; i <= songs.LyricFilesCount; ++i)
        bag.WriteText(IndexedKey("LyricFiles"_L1, i), songs.LyricFiles[i]);

    for (int32_t i = 1; i <= p.NowI; ++i) {
        // The index is formatted once here and shared by all keys of this photo.
        const IndexSuffix at(i);
        bag.WriteText(IndexedKey("ImgNames"_L1, at), text(p.ImgNames, i));
        // Zero or negative durations are left out; the reader takes a missing key as 0.
        if (p.SlideDuration.Value(i) > 0.0f)
            bag.WriteSingle(IndexedKey("SlideDuration"_L1, at), p.SlideDuration.Value(i));
        // A zero position is left out as well, since a missing one reads back as 0.
        if (p.ImgPosX.Value(i) != 0)
            bag.WriteLong(IndexedKey("ImgPosX"_L1, at), p.ImgPosX.Value(i));
        if (p.ImgPosY.Value(i) != 0)
            bag.WriteLong(IndexedKey("ImgPosY"_L1, at), p.ImgPosY.Value(i));
        // The reader requires all four position keys once a caption is present, so they are
        // written together. Without a caption it sets the box from the screen size, and the one
        // held here is not kept.
        if (const QString& caption = text(p.ImgCaption, i); !caption.isEmpty()) {
            bag.WriteText(IndexedKey("ImgCaption"_L1, at), caption);
            bag.WriteLong(IndexedKey("CapPosX"_L1, at), p.CapPosX.Value(i));
            bag.WriteLong(IndexedKey("CapPosY"_L1, at), p.CapPosY.Value(i));
            bag.WriteLong(IndexedKey("CapPosW"_L1, at), p.CapPosW.Value(i));
            bag.WriteLong(IndexedKey("CapPosH"_L1, at), p.CapPosH.Value(i));
        }
        // The twelve keys after the text are required as well: leaving one out makes the load of
        // this project fail. Without a headline the reader puts in the defaults of a new one.
        if (const QString& headline = text(p.ImgHeadline, i); !headline.isEmpty()) {
            bag.WriteText(IndexedKey("ImgHeadline"_L1, at), headline);
            bag.WriteLong(IndexedKey("HeadPosX"_L1, at), p.HeadPosX.Value(i));
            bag.WriteLong(IndexedKey("HeadPosY"_L1, at), p.HeadPosY.Value(i));
            bag.WriteLong(IndexedKey("HeadPosW"_L1, at), p.HeadPosW.Value(i));
            bag.WriteLong(IndexedKey("HeadPosH"_L1, at), p.HeadPosH.Value(i));
            bag.WriteLong(IndexedKey("HeadDynamicStyle"_L1, at), p.HeadDynamicStyle.Value(i));
            bag.WriteLong(IndexedKey("HeadSize"_L1, at), p.HeadSize.Value(i));
            bag.WriteLong(IndexedKey("HeadPattern"_L1, at), p.HeadPattern.Value(i));
            bag.WriteLong(IndexedKey("HeadBorder"_L1, at), p.HeadBorder.Value(i));
            bag.WriteLong(IndexedKey("HeadStyle"_L1, at), p.HeadStyle.Value(i));
            bag.WriteLong(IndexedKey("HeadStartColor"_L1, at), static_cast<int32_t>(p.HeadStartColor.Value(i)));
            bag.WriteLong(IndexedKey("HeadEndColor"_L1, at), static_cast<int32_t>(p.HeadEndColor.Value(i)));
            bag.WriteLong(IndexedKey("HeadBorderColor"_L1, at), static_cast<int32_t>(p.HeadBorderColor.Value(i)));
        }
    }
}

} // namespace

void WriteSettingsKeys(AppModel& m)
{
    // Without photos nothing is written and the model stays as it is.
    if (m.Photos.NowI <= 0)
        return;
    // This must come before the visit, which writes the fields it corrects.
    CopyBoxesIntoModel(m);
    BagWriter writer{m.PropBag};
    projectkeys::VisitSettingsKeys({m.Settings, m.Styles, m.Rects, m.Songs.LyricFolder, m.Env.AppVersion}, writer);
}

// Adds the picture paths, the settings and then the lists to the bag. The bag is not cleared here,
// so entries already in it stay.
void StoreProjectToBag(AppModel& m)
{
    if (m.Photos.NowI <= 0)
        return;
    BagWriter writer{m.PropBag};
    projectkeys::VisitPicturePathKeys(m.Settings, writer);
    WriteSettingsKeys(m);
    // While closing, the lists and their counts are left out; a later load that finds no NowI
    // keeps the photos and songs the model has.
    if (!m.Editor.IsClosing)
        WriteListKeys(m);
}
