// The one reader of project and settings files. Everything is read into copies first, so that a
// set that fails is refused before anything in the model changes.
#include "project/ProjectFiles.h"

#include "audio/MediaDuration.h"
#include "project/ProjectFilesKeys.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QHash>
#include <algorithm>
#include <array>

using platform::PropValue;
using projectkeys::ReadAs;
using projectkeys::WriteWhen;

namespace {

std::optional<QString> AsText(const PropValue& v) { return projectvalues::ToText(v); }
std::optional<uint32_t> ToColor(const PropValue& v)
{
    const auto l = projectvalues::ToLong(v);
    return l ? std::optional<uint32_t>(static_cast<uint32_t>(*l)) : std::nullopt;
}

// Sizes and outlines as the text-style dialog offers them: a file may hold any Long, and a size
// beyond the dialog's overflows the text drawing.
int32_t HeldSize(int32_t size, int slot) { return std::clamp(size, TextStyle::SmallestSize, TextStyle::LargestSize(slot)); }
int32_t HeldOutline(int32_t width) { return std::clamp(width, 0, TextStyle::WidestOutline); }

// Applies one stored value (null: the key is missing) to its field by the key's read rule.
// False when a required value is missing or does not convert.
template <class T, class Convert>
bool Apply(const PropValue* v, T& field, ReadAs how, Convert convert, T missing)
{
    if (how == ReadAs::NotRead)
        return true;
    std::optional<T> converted;
    if (v)
        converted = convert(*v);
    switch (how) {
    case ReadAs::Required:
        if (!converted)
            return false;
        field = *converted;
        break;
    case ReadAs::DefaultWhenMissing: field = converted.value_or(missing); break;
    case ReadAs::KeepWhenEmpty:
        if (converted && !projectvalues::ToText(*v).isEmpty())
            field = *converted;
        break;
    case ReadAs::NotRead: break;
    }
    return true;
}

// The list keys "Name(i)" of the table below: a project of thousands of photos holds hundreds of
// thousands of them, so they are found by walking the set once instead of one lookup per key.
constexpr int ListNameCount = 25;
constexpr QLatin1StringView kListNames[ListNameCount] = {
    QLatin1StringView("MusicNames"), QLatin1StringView("SongDuration"), QLatin1StringView("LyricFiles"),
    QLatin1StringView("ImgNames"), QLatin1StringView("SlideDuration"), QLatin1StringView("ImgPosX"),
    QLatin1StringView("ImgPosY"), QLatin1StringView("ImgCaption"), QLatin1StringView("CapPosX"),
    QLatin1StringView("CapPosY"), QLatin1StringView("CapPosW"), QLatin1StringView("CapPosH"),
    QLatin1StringView("ImgHeadline"), QLatin1StringView("HeadPosX"), QLatin1StringView("HeadPosY"),
    QLatin1StringView("HeadPosW"), QLatin1StringView("HeadPosH"), QLatin1StringView("HeadDynamicStyle"),
    QLatin1StringView("HeadSize"), QLatin1StringView("HeadPattern"), QLatin1StringView("HeadBorder"),
    QLatin1StringView("HeadStyle"), QLatin1StringView("HeadStartColor"), QLatin1StringView("HeadEndColor"),
    QLatin1StringView("HeadBorderColor")};

// The names of each length, ended by -1, so that a key is compared with few of them.
constexpr int ListNameLengthLimit = 20;
constexpr auto kListNamesByLength = [] {
    std::array<std::array<int8_t, ListNameCount + 1>, ListNameLengthLimit> byLength{};
    for (auto& names : byLength)
        names.fill(-1);
    for (int n = 0; n < ListNameCount; ++n) {
        auto& names = byLength[static_cast<size_t>(kListNames[n].size())];
        size_t at = 0;
        while (names[at] >= 0)
            ++at;
        names[at] = static_cast<int8_t>(n);
    }
    return byLength;
}();

// Splits key as exactly the text Indexed(name, i) gives for a name of the table and i >= 1.
bool ParseListKey(QByteArrayView key, int& name, int64_t& index)
{
    const char* k = key.data();
    const qsizetype size = key.size();
    if (size < 4 || k[size - 1] != ')')
        return false;
    qsizetype open = size - 2;
    int64_t value = 0;
    int64_t scale = 1;
    for (; open > 0 && k[open] >= '0' && k[open] <= '9'; --open) {
        if (scale > 1000000000)
            return false; // more than ten digits: beyond any count
        value += (k[open] - '0') * scale;
        scale *= 10;
    }
    if (open <= 0 || k[open] != '(' || open == size - 2 || k[open + 1] == '0' || value > 0x7FFFFFFF)
        return false;
    if (open >= ListNameLengthLimit)
        return false;
    for (const int8_t* n = kListNamesByLength[open].data(); *n >= 0; ++n) {
        const QLatin1StringView candidate = kListNames[*n];
        if (candidate.back() == k[open - 1] && std::equal(k, k + open, candidate.data())) {
            name = *n;
            index = value;
            return true;
        }
    }
    return false;
}

// One walk over the set instead of a lookup per key. A list key Name(i) answers its first
// entry; every other key (a project holds about two hundred) keeps its entries in stored order
// and is read one entry per read, the way PropertySet::Read answers it.
class SetIndex {
public:
    enum Name {
        MusicNames, SongDuration, LyricFiles,
        ImgNames, SlideDuration, ImgPosX, ImgPosY, ImgCaption, CapPosX, CapPosY, CapPosW, CapPosH,
        ImgHeadline, HeadPosX, HeadPosY, HeadPosW, HeadPosH, HeadDynamicStyle, HeadSize, HeadPattern,
        HeadBorder, HeadStyle, HeadStartColor, HeadEndColor, HeadBorderColor,
        NameCount
    };
    static_assert(NameCount == ListNameCount);

    explicit SetIndex(const platform::PropertySet& bag) : bag_(bag)
    {
        int name = 0;
        int64_t index = 0;
        // No list is longer than the set has entries (ReadCount refuses such counts).
        const auto longest = static_cast<int64_t>(bag.Count());
        for (size_t e = 0; e < bag.Count(); ++e) {
            const QByteArrayView key = bag.KeyAt(e);
            if (ParseListKey(key, name, index)) {
                std::vector<uint32_t>& list = at_[name];
                if (index > longest)
                    continue;
                if (index >= static_cast<int64_t>(list.size()))
                    list.resize(static_cast<size_t>(index) + 1, NoEntry);
                if (list[static_cast<size_t>(index)] == NoEntry) // a repeated key answers its first entry first
                    list[static_cast<size_t>(index)] = static_cast<uint32_t>(e);
                continue;
            }
            const auto ordinal = static_cast<uint32_t>(others_.size());
            others_.push_back(static_cast<uint32_t>(e));
            next_.push_back(NoEntry);
            auto it = chains_.find(key);
            if (it == chains_.end()) {
                chains_.insert(key, {ordinal, ordinal});
            } else {
                next_[it->last] = ordinal;
                it->last = ordinal;
            }
        }
    }

    // The next entry of a key that is not a list key.
    std::optional<PropValue> Read(const QString& key)
    {
        const QByteArray utf8 = key.toUtf8();
        auto it = chains_.find(QByteArrayView(utf8));
        if (it == chains_.end())
            return std::nullopt;
        const uint32_t at = it->cursor;
        if (next_[at] != NoEntry)
            it->cursor = next_[at];
        return bag_.ValueAt(others_[at]);
    }

    // The value of Name(i), or nullopt when the set has no such key.
    std::optional<PropValue> Value(Name name, int32_t i) const
    {
        const std::vector<uint32_t>& list = at_[name];
        const uint32_t e = i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : NoEntry;
        return e == NoEntry ? std::nullopt : std::optional<PropValue>(bag_.ValueAt(e));
    }
    QString Text(Name name, int32_t i) const
    {
        const auto v = Value(name, i);
        return v ? projectvalues::ToText(*v) : QString();
    }

private:
    static constexpr uint32_t NoEntry = 0xFFFFFFFF;
    struct Chain {
        uint32_t cursor;
        uint32_t last;
    };
    const platform::PropertySet& bag_;
    std::vector<uint32_t> at_[NameCount]; // per list name and index: the first entry
    std::vector<uint32_t> others_;        // per other entry: its place in the set
    std::vector<uint32_t> next_;          // per other entry: the next entry of its key
    QHash<QByteArrayView, Chain> chains_;
};

// Reads the settings keys of one set; the first failing required key makes the whole read fail.
class BagReader {
public:
    explicit BagReader(const platform::PropertySet& bag) : keys_(bag) {}

    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }
    const SetIndex& Keys() const { return keys_; }
    std::optional<PropValue> Value(const QString& key) { return keys_.Read(key); }
    // The value as text, "" when missing (how GetPackValue answers).
    QString TextOf(const QString& key)
    {
        const auto v = keys_.Read(key);
        return v ? projectvalues::ToText(*v) : QString();
    }

    template <class T, class Convert>
    void Field(const QString& key, T& field, ReadAs how, Convert convert, T missing)
    {
        if (how == ReadAs::NotRead)
            return;
        const auto v = keys_.Read(key);
        if (!Apply(v ? &*v : nullptr, field, how, convert, missing))
            failed_ = true;
    }

    // Visitor entries of the key table.
    void Path(const QString& key, QString& path) { path = TextOf(key); }
    void Text(const QString& key, QString& text, WriteWhen, ReadAs how) { Field<QString>(key, text, how, AsText, {}); }
    void BackGroundSet(const QString& key, QString& text)
    {
        const QString t = TextOf(key);
        if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3"))
            text = t;
        else
            failed_ = true;
    }
    void Bool(const QString& key, bool& value, ReadAs how) { Field<bool>(key, value, how, projectvalues::ToBool, false); }
    void Long(const QString& key, int32_t& value, ReadAs how) { Field<int32_t>(key, value, how, projectvalues::ToLong, 0); }
    void Color(const QString& key, uint32_t& value, ReadAs how) { Field<uint32_t>(key, value, how, ToColor, 0u); }
    void Single(const QString& key, float& value, ReadAs how) { Field<float>(key, value, how, projectvalues::ToSingle, 0.0f); }

private:
    SetIndex keys_;
    bool failed_ = false;
};

template <class T, class Convert>
bool Apply(const std::optional<PropValue>& v, T& field, ReadAs how, Convert convert, T missing)
{
    return Apply(v ? &*v : nullptr, field, how, convert, missing);
}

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

bool ReadLists(AppModel& m, BagReader& reader, const TextStyle& styles, StagedLists& out)
{
    const int entries = static_cast<int>(m.PropBag.Count());
    const auto nowI = ReadCount(reader, QStringLiteral("NowI"), entries);
    const auto nowM = ReadCount(reader, QStringLiteral("NowM"), entries);
    const auto lyricCount = ReadCount(reader, QStringLiteral("LyricFilesCount"), entries);
    if (!nowI || !nowM || !lyricCount)
        return false;
    using L = SetIndex;
    const SetIndex& keys = reader.Keys();

    SongEntry& songs = out.Songs;
    out.FirstSongItem = songs.MusicList.size();
    songs.NowM = *nowM;
    songs.LyricFilesCount = *lyricCount;
    if (songs.NowM > 0) {
        songs.SongDuration.ReDim(1, songs.NowM);
        for (int32_t i = 1; i <= songs.NowM; ++i) {
            songs.MusicList.append(keys.Text(L::MusicNames, i));
            Apply(keys.Value(L::SongDuration, i), songs.SongDuration[i], ReadAs::DefaultWhenMissing,
                  projectvalues::ToSingle, 0.0f);
        }
    }
    if (songs.LyricFilesCount > 0) {
        songs.LyricFiles.ReDim(1, songs.LyricFilesCount);
        for (int32_t i = 1; i <= songs.LyricFilesCount; ++i) {
            songs.LyricFiles[i] = keys.Text(L::LyricFiles, i);
            songs.ListLyricFile.append(songs.LyricFiles[i]);
        }
    }

    PhotoEntry& p = out.Photos;
    p.NowI = *nowI;
    if (p.NowI > 0)
        GrowPhotoArrays(p, m.Env, styles, m.Settings.FontListIndex);
    p.ImgList.reserve(p.ImgList.size() + p.NowI);
    const int w = m.Env.ScreenWidthPx;
    const int h = m.Env.ScreenHeightPx;
    bool ok = true;
    auto required = [&](L::Name name, int32_t i, auto& arr, auto convert) {
        ok = Apply(keys.Value(name, i), arr[i], ReadAs::Required, convert, arr[i]) && ok;
    };
    for (int32_t i = 1; i <= p.NowI && ok; ++i) {
        p.ImgNames[i] = keys.Text(L::ImgNames, i);
        p.ImgList.append(p.ImgNames[i]);
        Apply(keys.Value(L::SlideDuration, i), p.SlideDuration[i], ReadAs::DefaultWhenMissing, projectvalues::ToSingle,
              0.0f);
        Apply(keys.Value(L::ImgPosX, i), p.ImgPosX[i], ReadAs::DefaultWhenMissing, projectvalues::ToLong, 0);
        Apply(keys.Value(L::ImgPosY, i), p.ImgPosY[i], ReadAs::DefaultWhenMissing, projectvalues::ToLong, 0);

        p.ImgCaption[i] = keys.Text(L::ImgCaption, i);
        if (!p.ImgCaption[i].isEmpty()) {
            required(L::CapPosX, i, p.CapPosX, projectvalues::ToLong);
            required(L::CapPosY, i, p.CapPosY, projectvalues::ToLong);
            required(L::CapPosW, i, p.CapPosW, projectvalues::ToLong);
            required(L::CapPosH, i, p.CapPosH, projectvalues::ToLong);
        } else {
            p.CapPosX[i] = ScreenFraction(0.02, w);
            p.CapPosY[i] = ScreenFraction(0.02, h);
            p.CapPosW[i] = ScreenFraction(0.96, w);
            p.CapPosH[i] = ScreenFraction(0.96, h);
        }

        p.ImgHeadline[i] = keys.Text(L::ImgHeadline, i);
        if (!p.ImgHeadline[i].isEmpty()) {
            required(L::HeadPosX, i, p.HeadPosX, projectvalues::ToLong);
            required(L::HeadPosY, i, p.HeadPosY, projectvalues::ToLong);
            required(L::HeadPosW, i, p.HeadPosW, projectvalues::ToLong);
            required(L::HeadPosH, i, p.HeadPosH, projectvalues::ToLong);
            required(L::HeadDynamicStyle, i, p.HeadDynamicStyle, projectvalues::ToLong);
            required(L::HeadSize, i, p.HeadSize, projectvalues::ToLong);
            required(L::HeadPattern, i, p.HeadPattern, projectvalues::ToLong);
            required(L::HeadBorder, i, p.HeadBorder, projectvalues::ToLong);
            required(L::HeadStyle, i, p.HeadStyle, projectvalues::ToLong);
            required(L::HeadStartColor, i, p.HeadStartColor, ToColor);
            required(L::HeadEndColor, i, p.HeadEndColor, ToColor);
            required(L::HeadBorderColor, i, p.HeadBorderColor, ToColor);
            if (p.HeadPattern[i] == 2) // the rainbow is no longer offered for headlines
                p.HeadPattern[i] = 0;
            p.HeadSize[i] = HeldSize(p.HeadSize[i], HeadlineSlot);
            p.HeadBorder[i] = HeldOutline(p.HeadBorder[i]);
        } else {
            SetNewHeadlineDefaults(p, i, m.Env, styles, m.Settings.FontListIndex);
        }
    }
    return ok;
}

} // namespace

bool LoadProjectFromBag(AppModel& m)
{
    LoadingGuard loading(m.Editor); // a load inside another keeps the outer flag
    BagReader reader(m.PropBag);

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
    for (int slot = 1; slot <= TextStyle::SlotCount; ++slot) {
        styles.fFontSize[slot] = HeldSize(styles.fFontSize[slot], slot);
        styles.fBorderWidth[slot] = HeldOutline(styles.fBorderWidth[slot]);
    }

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
        if (!ReadLists(m, reader, styles, lists))
            reader.Fail();
    }

    if (reader.Failed()) {
        m.PropBag.Clear();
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

    m.PropBag.Clear();
    return true;
}
