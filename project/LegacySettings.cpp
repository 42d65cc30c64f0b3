#include "project/LegacySettings.h"

#include "audio/MediaDuration.h"
#include "platform/FileBytes.h"
#include "platform/MessagePump.h"
#include "project/model/AppModel.h"
#include "project/ProjectFilesNumbers.h"
#include "project/ProjectFilesValues.h"
#include "project/model/ModelDefaults.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <optional>

namespace {

constexpr int64_t RecordLength = 128;
constexpr int RetriesInAll = 3;

// How one statement of the read ended.
enum class Step {
    Done,
    Retry, // the runtime's type mismatch or bad record length: tried again, three times in all
    Skip,  // any other failure: the read goes on with the next statement
};

// The records are read from the open file a block at a time, so that a large file that is no
// record file costs a few reads, not a copy of itself.
class RecordFile {
public:
    explicit RecordFile(QFile& file) : file_(file), size_(file.size()) {}

    int64_t RecordCount() const { return (size_ + RecordLength - 1) / RecordLength; }

    // Record n's text; "" beyond the end of the file; nullopt when its length does not fit the
    // record or the file, or the file cannot be read.
    std::optional<QByteArray> Record(int64_t n)
    {
        if (n < 1)
            return std::nullopt;
        const int64_t start = (n - 1) * RecordLength;
        if (start >= size_)
            return QByteArray();
        const char* p = At(start);
        if (!p || start + 2 > size_)
            return std::nullopt;
        const int64_t length = uint8_t(p[0]) | (uint8_t(p[1]) << 8);
        if (2 + length > RecordLength || start + 2 + length > size_)
            return std::nullopt;
        return QByteArray(p + 2, static_cast<qsizetype>(length));
    }

private:
    // Blocks hold whole records, so a record never straddles two of them.
    static constexpr int64_t BlockBytes = 512 * RecordLength;

    const char* At(int64_t offset)
    {
        const int64_t block = offset / BlockBytes * BlockBytes;
        if (block != blockStart_ || block_.isEmpty()) {
            const int64_t want = std::min(BlockBytes, size_ - block);
            block_.clear();
            if (basPubicSubs::ReadFileBytes(block_, QString(), block, want, &file_) != want) {
                block_.clear();
                return nullptr;
            }
            blockStart_ = block;
        }
        return block_.constData() + (offset - block);
    }

    QFile& file_;
    const int64_t size_;
    QByteArray block_;
    int64_t blockStart_ = -1;
};

std::optional<int32_t> ToLong(const QString& text) { return projectvalues::ToLong(platform::PropValue(text)); }

class LegacyReader {
public:
    explicit LegacyReader(RecordFile& file) : file_(file) {}

    // Runs one statement under the error rule; false once the read has stopped.
    bool Run(const std::function<Step()>& statement)
    {
        if (stopped_)
            return false;
        for (;;) {
            const Step step = statement();
            if (step == Step::Retry) {
                if (++failures_ > RetriesInAll) {
                    stopped_ = true;
                    return false;
                }
                platform::PumpMessages();
                continue;
            }
            if (step == Step::Done)
                applied_ = true;
            return true;
        }
    }

    // Statement helpers: read record n and hand its text to `use`.
    bool Text(int64_t n, const std::function<void(const QString&)>& use)
    {
        return Run([&] {
            const auto record = file_.Record(n);
            if (!record)
                return Step::Retry;
            use(DecodeAnsiText(*record));
            return Step::Done;
        });
    }
    bool Number(int64_t n, const std::function<Step(int32_t)>& use)
    {
        return Run([&] {
            const auto record = file_.Record(n);
            if (!record)
                return Step::Retry;
            const auto v = ToLong(DecodeAnsiText(*record));
            if (!v)
                return Step::Retry;
            return use(*v);
        });
    }
    bool Flag(const QString& flags, int character, bool& field)
    {
        return Run([&] {
            const QString c = flags.mid(character - 1, 1);
            if (c.isEmpty() || !c[0].isDigit())
                return Step::Retry;
            field = c != QLatin1String("0");
            return Step::Done;
        });
    }

    bool Stopped() const { return stopped_; }
    void ResetApplied() { applied_ = false; }
    bool Applied() const { return applied_; }

private:
    RecordFile& file_;
    int failures_ = 0;
    bool stopped_ = false;
    bool applied_ = false;
};

QString NoneWhenBlank(const QString& path) { return path == QLatin1String(" ") ? QString() : path; }

// A file the bag loader refused although it carries the property-set marker is a damaged
// project file, never a record file (whose first record cannot begin with these bytes).
bool HasBagMarker(QFile& file, int64_t at)
{
    QByteArray bytes;
    return basPubicSubs::ReadFileBytes(bytes, QString(), at, 2, &file) == 2 && uint8_t(bytes[0]) == 0x93 &&
           uint8_t(bytes[1]) == 0xB2;
}

} // namespace

QString DecodeAnsiText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);
    QByteArray out;
    out.resize(bytes.size() * 4 + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen: four output bytes per input byte always suffice
        // An invalid or cut-off sequence: one replacement character for its first byte.
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        memcpy(dst, replacement, 3);
        dst += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.truncate(dst - out.data());
    return QString::fromUtf8(out);
}

LegacyReadResult LoadLegacySettingsFile(AppModel& m, const QString& path)
{
    platform::RegularFile handle(path);
    if (!handle.open(QIODevice::ReadOnly) || handle.size() <= 0)
        return LegacyReadResult::Refused;
    if (HasBagMarker(handle, 0) || HasBagMarker(handle, 12))
        return LegacyReadResult::Refused;
    RecordFile file(handle);

    LoadingGuard loading(m.Editor); // a load inside another keeps the outer flag
    LegacyReader r(file);
    ProjectSettings& s = m.Settings;

    QString flags;
    r.Text(4, [&](const QString& t) { flags = t; });
    r.ResetApplied(); // only the flags themselves change the model
    r.Flag(flags, 1, s.PlayPhotoInRamdomOrder);
    r.Flag(flags, 2, s.IgnoreMouseMove);
    r.Flag(flags, 3, s.ShowCursor);
    r.Flag(flags, 4, s.MuteSound);
    r.Flag(flags, 7, s.EnableTransition);
    r.Flag(flags, 8, s.EnableHeadlineEffect);
    if (flags.size() > 16)
        r.Flag(flags, 17, s.FilenameAsCaption);
    if (flags.size() > 17)
        r.Flag(flags, 18, s.IsPackage);
    if (flags.size() > 18)
        r.Flag(flags, 19, s.EnableCaption);
    if (flags.size() > 19)
        r.Flag(flags, 20, s.EnableExport);
    if (r.Stopped() && !r.Applied()) {
        // Its very first records do not read: not a record file at all.
        return LegacyReadResult::Refused;
    }

    auto color = [](uint32_t& field) {
        return [&field](int32_t v) {
            field = static_cast<uint32_t>(v);
            return Step::Done;
        };
    };
    r.Text(5, [&](const QString& t) {
        s.TxtTime = t;
        // The controls are shown from TimeInterval afterwards: a valid time must reach it too.
        const QString number = basPubicSubs::ValidateNumberText(t, QString());
        if (const auto v = projectvalues::ParseNumericText(number))
            s.TimeInterval = std::max(static_cast<float>(*v), 3.5f);
    });
    r.Number(6, color(s.SolidColor));
    r.Number(7, color(s.BeginColor));
    r.Number(8, color(s.EndColor));
    r.Text(9, [&](const QString& t) { s.BackGroundPicture = NoneWhenBlank(t); });

    // The counts take effect only with their lists, so that a stopped read never leaves a count
    // without its entries. Every list entry needs a record of its own.
    const int64_t records = file.RecordCount();
    int32_t n = 0, songCount = 0, base = 0;
    auto count = [records](int32_t& field) {
        return [&field, records](int32_t v) {
            if (v < 0 || v > records)
                return Step::Retry;
            field = v;
            return Step::Done;
        };
    };
    r.Number(11, count(n));
    r.Number(12, count(songCount));
    r.Number(21, [&](int32_t v) {
        if (v < -records || v > records)
            return Step::Retry;
        base = v;
        return Step::Done;
    });
    r.Text(30, [&](const QString& t) {
        if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3"))
            s.BackGroundSet = t;
    });
    for (int k = 0; k < 4; ++k)
        r.Text(32 + k, [&](const QString& t) { s.TxtSetting[static_cast<size_t>(k)] = t; });
    r.Text(36, [&](const QString& t) { s.TxtSetting[5] = t; });
    r.Text(44, [&](const QString& t) { s.LogoImage = NoneWhenBlank(t); });
    r.Text(48, [&](const QString& t) { s.TxtExportPW = t; });

    const int64_t first = 50 + static_cast<int64_t>(base);
    if (!r.Stopped() && songCount > 0) {
        SongEntry& songs = m.Songs;
        const int32_t before = songs.NowM;
        for (int32_t i = 1; i <= songCount; ++i) {
            if (!r.Text(first + i, [&](const QString& t) { songs.MusicList.append(t); }))
                break;
            songs.NowM = before + i;
        }
        // The format holds no lengths: measure the songs as a project stored without them.
        songs.SongDuration.ReDimPreserve(songs.NowM, 1);
        for (int32_t i = before + 1; i <= songs.NowM; ++i)
            songs.SongDuration[i] = basPubicSubs::GetMediaDuration(songs.MusicList.value(i - 1), 0.0f);
    }

    if (!r.Stopped() && n > 0) {
        PhotoEntry& p = m.Photos;
        const int64_t photos = first + songCount;
        for (int32_t i = 1; i <= n; ++i) {
            p.NowI = i;
            GrowPhotoArrays(m);
        }
        int32_t listed = 0;
        for (int32_t i = 1; i <= n && !r.Stopped(); ++i) {
            if (!r.Text(photos + i, [&](const QString& t) {
                    p.ImgNames[i] = t;
                    p.ImgList.append(t);
                }))
                break;
            listed = i;
            auto number = [&](VbArray<int32_t>& arr) {
                return [&arr, i](int32_t v) {
                    arr[i] = v;
                    return Step::Done;
                };
            };
            r.Number(photos + n + i, number(p.ImgPosX));
            r.Number(photos + 2 * int64_t(n) + i, number(p.ImgPosY));
            r.Text(photos + 3 * int64_t(n) + i, [&](const QString& t) { p.ImgCaption[i] = t; });
            r.Number(photos + 4 * int64_t(n) + i, number(p.CapPosX));
            r.Number(photos + 5 * int64_t(n) + i, number(p.CapPosY));
        }
        if (listed < n) {
            // Photos whose path was never read are not part of the list.
            p.NowI = listed;
            ResizePhotoArrays(p, listed);
        }
    }

    if (r.Stopped())
        return LegacyReadResult::Partial;
    return LegacyReadResult::Complete;
}
