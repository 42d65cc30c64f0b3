// The one reader of project and settings files. Everything is read into copies first, so that a
// set that fails is refused before anything in the model changes.
#include "project/ProjectFiles.h"

#include "audio/MediaDuration.h"
#include "project/ProjectFilesKeys.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

using platform::PropValue;
using projectkeys::ReadAs;
using projectkeys::WriteWhen;
using projectvalues::Indexed;

namespace {

// Reads keys of one set; the first failing required key makes the whole read fail.
class BagReader {
public:
    explicit BagReader(platform::PropertySet& bag) : bag_(bag) {}

    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }
    std::optional<PropValue> Value(const QString& key) { return bag_.Read(key); }
    // The value as text, "" when missing (how GetPackValue answers).
    QString TextOf(const QString& key)
    {
        const auto v = bag_.Read(key);
        return v ? projectvalues::ToText(*v) : QString();
    }

    template <class T, class Convert>
    void Field(const QString& key, T& field, ReadAs how, Convert convert, T missing)
    {
        if (how == ReadAs::NotRead)
            return;
        const auto v = bag_.Read(key);
        std::optional<T> converted;
        if (v)
            converted = convert(*v);
        switch (how) {
        case ReadAs::Required:
            if (converted)
                field = *converted;
            else
                failed_ = true;
            break;
        case ReadAs::DefaultWhenMissing: field = converted.value_or(missing); break;
        case ReadAs::KeepWhenEmpty:
            if (v && converted && !projectvalues::ToText(*v).isEmpty())
                field = *converted;
            break;
        case ReadAs::NotRead: break;
        }
    }
    template <class T, class Convert>
    T Required(const QString& key, Convert convert)
    {
        T value{};
        Field<T>(key, value, ReadAs::Required, convert, T{});
        return value;
    }

    // Visitor entries of the key table.
    void Path(const QString& key, QString& path) { path = TextOf(key); }
    void Text(const QString& key, QString& text, WriteWhen, ReadAs how)
    {
        Field<QString>(key, text, how, [](const PropValue& v) { return std::optional<QString>(projectvalues::ToText(v)); },
                       QString());
    }
    void BackGroundSet(const QString& key, QString& text)
    {
        const auto v = bag_.Read(key);
        const QString t = v ? projectvalues::ToText(*v) : QString();
        if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3"))
            text = t;
        else
            failed_ = true;
    }
    void Bool(const QString& key, bool& value, ReadAs how) { Field<bool>(key, value, how, projectvalues::ToBool, false); }
    void Long(const QString& key, int32_t& value, ReadAs how) { Field<int32_t>(key, value, how, projectvalues::ToLong, 0); }
    void Color(const QString& key, uint32_t& value, ReadAs how)
    {
        Field<uint32_t>(key, value, how, ToColor, 0u);
    }
    void Single(const QString& key, float& value, ReadAs how) { Field<float>(key, value, how, projectvalues::ToSingle, 0.0f); }

    static std::optional<uint32_t> ToColor(const PropValue& v)
    {
        const auto l = projectvalues::ToLong(v);
        return l ? std::optional<uint32_t>(static_cast<uint32_t>(*l)) : std::nullopt;
    }

private:
    platform::PropertySet& bag_;
    bool failed_ = false;
};

// A list count: non-negative and not more than the set could hold (each entry writes a key).
std::optional<int32_t> ReadCount(BagReader& reader, const QString& key, int entries)
{
    const auto v = reader.Value(key);
    const auto n = v ? projectvalues::ToLong(*v) : std::nullopt;
    if (!n || *n < 0 || *n > entries)
        return std::nullopt;
    return n;
}

struct StagedLists {
    SongEntry Songs;
    PhotoEntry Photos;
    qsizetype FirstSongItem = 0; // MusicList item of song 1
};

bool ReadLists(AppModel& m, BagReader& reader, const TextStyle& styles, int entries, StagedLists& out)
{
    const auto nowI = ReadCount(reader, QStringLiteral("NowI"), entries);
    const auto nowM = ReadCount(reader, QStringLiteral("NowM"), entries);
    const auto lyricCount = ReadCount(reader, QStringLiteral("LyricFilesCount"), entries);
    if (!nowI || !nowM || !lyricCount)
        return false;

    SongEntry& songs = out.Songs;
    out.FirstSongItem = songs.MusicList.size();
    songs.NowM = *nowM;
    songs.LyricFilesCount = *lyricCount;
    if (songs.NowM > 0) {
        songs.SongDuration.ReDim(1, songs.NowM);
        for (int32_t i = 1; i <= songs.NowM; ++i) {
            const QString path = reader.TextOf(Indexed(QStringLiteral("MusicNames"), i));
            songs.MusicList.append(path);
            float duration = 0.0f;
            reader.Single(Indexed(QStringLiteral("SongDuration"), i), duration, ReadAs::DefaultWhenMissing);
            songs.SongDuration[i] = duration;
        }
    }
    if (songs.LyricFilesCount > 0) {
        songs.LyricFiles.ReDim(1, songs.LyricFilesCount);
        for (int32_t i = 1; i <= songs.LyricFilesCount; ++i) {
            songs.LyricFiles[i] = reader.TextOf(Indexed(QStringLiteral("LyricFiles"), i));
            songs.ListLyricFile.append(songs.LyricFiles[i]);
        }
    }

    PhotoEntry& p = out.Photos;
    p.NowI = *nowI;
    if (p.NowI > 0)
        GrowPhotoArrays(p, m.Env, styles, m.Settings.FontListIndex);
    const int w = m.Env.ScreenWidthPx;
    const int h = m.Env.ScreenHeightPx;
    auto longOf = [&](const char* name, int32_t i) {
        return reader.Required<int32_t>(Indexed(QLatin1String(name), i), projectvalues::ToLong);
    };
    auto colorOf = [&](const char* name, int32_t i) {
        return reader.Required<uint32_t>(Indexed(QLatin1String(name), i), BagReader::ToColor);
    };
    for (int32_t i = 1; i <= p.NowI; ++i) {
        p.ImgNames[i] = reader.TextOf(Indexed(QStringLiteral("ImgNames"), i));
        p.ImgList.append(p.ImgNames[i]);
        reader.Single(Indexed(QStringLiteral("SlideDuration"), i), p.SlideDuration[i], ReadAs::DefaultWhenMissing);
        reader.Long(Indexed(QStringLiteral("ImgPosX"), i), p.ImgPosX[i], ReadAs::DefaultWhenMissing);
        reader.Long(Indexed(QStringLiteral("ImgPosY"), i), p.ImgPosY[i], ReadAs::DefaultWhenMissing);

        p.ImgCaption[i] = reader.TextOf(Indexed(QStringLiteral("ImgCaption"), i));
        if (!p.ImgCaption[i].isEmpty()) {
            p.CapPosX[i] = longOf("CapPosX", i);
            p.CapPosY[i] = longOf("CapPosY", i);
            p.CapPosW[i] = longOf("CapPosW", i);
            p.CapPosH[i] = longOf("CapPosH", i);
        } else {
            p.CapPosX[i] = ScreenFraction(0.02, w);
            p.CapPosY[i] = ScreenFraction(0.02, h);
            p.CapPosW[i] = ScreenFraction(0.96, w);
            p.CapPosH[i] = ScreenFraction(0.96, h);
        }

        p.ImgHeadline[i] = reader.TextOf(Indexed(QStringLiteral("ImgHeadline"), i));
        if (!p.ImgHeadline[i].isEmpty()) {
            p.HeadPosX[i] = longOf("HeadPosX", i);
            p.HeadPosY[i] = longOf("HeadPosY", i);
            p.HeadPosW[i] = longOf("HeadPosW", i);
            p.HeadPosH[i] = longOf("HeadPosH", i);
            p.HeadDynamicStyle[i] = longOf("HeadDynamicStyle", i);
            p.HeadSize[i] = longOf("HeadSize", i);
            p.HeadPattern[i] = longOf("HeadPattern", i);
            p.HeadBorder[i] = longOf("HeadBorder", i);
            p.HeadStyle[i] = longOf("HeadStyle", i);
            p.HeadStartColor[i] = colorOf("HeadStartColor", i);
            p.HeadEndColor[i] = colorOf("HeadEndColor", i);
            p.HeadBorderColor[i] = colorOf("HeadBorderColor", i);
            if (p.HeadPattern[i] == 2) // the rainbow is no longer offered for headlines
                p.HeadPattern[i] = 0;
        } else {
            SetNewHeadlineDefaults(p, i, m.Env, styles, m.Settings.FontListIndex);
        }
        if (reader.Failed())
            return false;
    }
    return !reader.Failed();
}

} // namespace

bool LoadProjectFromBag(AppModel& m)
{
    m.Editor.IsLoading = true;
    BagReader reader(m.PropBag);
    const int entries = static_cast<int>(m.PropBag.Entries().size());

    ProjectSettings settings = m.Settings;
    TextStyle styles = m.Styles;
    TextRects rects = m.Rects;
    QString lyricFolder = m.Songs.LyricFolder;
    QString appVersion = m.Env.AppVersion;
    projectkeys::VisitSettingsKeys({settings, styles, rects, lyricFolder, appVersion}, reader);
    projectkeys::VisitPicturePathKeys(settings, reader);
    settings.EnableFloating = false;
    if (styles.fFontPattern[HeadlineSlot] == 2) // the rainbow is no longer offered for headlines
        styles.fFontPattern[HeadlineSlot] = 6;

    if (const auto v = reader.Value(QStringLiteral("StyleSelect"))) {
        QString select = projectvalues::ToText(*v).left(ProjectSettings::StyleSelectLength);
        settings.StyleSelect = select.leftJustified(ProjectSettings::StyleSelectLength, QLatin1Char(' '));
    } else {
        settings.StyleSelect = QString(ProjectSettings::StyleSelectLength, QLatin1Char(' '));
    }
    for (int k = 0; k < ProjectSettings::StyleListCount; ++k)
        settings.StyleListSelected[static_cast<size_t>(k)] = settings.StyleSelect[k] == QLatin1Char('1');

    const bool readLists = !m.Editor.IsSettingsOnlyLoad && !reader.TextOf(QStringLiteral("NowI")).isEmpty();
    StagedLists lists;
    if (readLists) {
        lists.Songs = m.Songs;
        lists.Photos = m.Photos;
        if (!ReadLists(m, reader, styles, entries, lists))
            reader.Fail();
    }

    if (reader.Failed()) {
        m.PropBag.Clear();
        m.Editor.IsLoading = false;
        return false;
    }

    m.Settings = std::move(settings);
    m.Styles = std::move(styles);
    m.Rects = rects;
    m.Songs.LyricFolder = lyricFolder;

    if (m.Editor.IsSettingsOnlyLoad) {
        m.Photos.NowI = 0;
        m.Songs.NowM = 0;
        m.Songs.LyricFilesCount = 0;
        m.Editor.CurrentProjectFile.clear();
    } else if (readLists) {
        lists.Songs.LyricFolder = m.Songs.LyricFolder;
        // Songs stored without a length are measured again.
        for (int32_t i = 1; i <= lists.Songs.NowM; ++i)
            if (!(lists.Songs.SongDuration[i] > 0.0f))
                lists.Songs.SongDuration[i] =
                    basPubicSubs::GetMediaDuration(lists.Songs.MusicList.value(lists.FirstSongItem + i - 1), 0.0f);
        m.Songs = std::move(lists.Songs);
        m.Photos = std::move(lists.Photos);
    }

    m.Editor.IsLoading = false;
    m.PropBag.Clear();
    return true;
}
