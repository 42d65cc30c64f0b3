// Writes the seeds that the tests build in code rather than keep as files: saved projects and
// settings (bare and behind a 12-byte prefix), packages, lyric-lookup inputs and MPEG audio of
// the smallest frames.
// Usage: fuzz_make_seeds OUTDIR (one folder per target below it).
#include "platform/PropertySet.h"
#include "project/ProjectFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "tools/PackageWriter.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

bool Put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void AddSong(AppModel& m, const char* path, float duration, const char* lyric)
{
    SongEntry& s = m.Songs;
    ++s.NowM;
    s.SongDuration.ReDimPreserve(s.NowM, 1);
    s.SongDuration[s.NowM] = duration;
    s.MusicList.append(QString::fromUtf8(path));
    s.ListLyricFile.append(QString::fromUtf8(lyric));
}

AppModel Project()
{
    AppModel m;
    m.Env.ScreenWidthPx = 1024;
    m.Env.ScreenHeightPx = 768;
    ApplyModelDefaults(m);
    for (const char* photo : {"/照片/一.jpg", "/照片/二.png", "/照片/三.tga"}) {
        ++m.Photos.NowI;
        GrowPhotoArrays(m);
        m.Photos.ImgNames[m.Photos.NowI] = QString::fromUtf8(photo);
        m.Photos.ImgList.append(QString::fromUtf8(photo));
        m.Photos.ImgCaption[m.Photos.NowI] = QStringLiteral("标题");
    }
    AddSong(m, "/音乐/歌.mp3", 183.5f, "/音乐/歌.lrc");
    return m;
}

// Every list key in use: headlines beside captions, positions and slide times, songs stored
// with and without a length (the reader measures the latter), two lyric files.
AppModel FullLists()
{
    AppModel m = Project();
    PhotoEntry& p = m.Photos;
    p.ImgHeadline[2] = QStringLiteral("大标题");
    p.HeadPattern[2] = 2;
    p.SlideDuration[1] = 7.5f;
    p.ImgPosX[3] = -12;
    p.ImgPosY[3] = 40;
    p.ImgCaption[3].clear();
    AddSong(m, "/音乐/没有长度.wav", 0.0f, "/音乐/没有长度.lrc");
    return m;
}

// The set with every number replaced: Singles by single, Longs and Integers by whole (when
// given) but the list counts, which stay so that the lists are read. Text and flags stay too.
QByteArray WithNumbers(const QByteArray& image, float single, std::optional<int32_t> whole)
{
    platform::PropertySet in;
    platform::PropertySet out;
    if (!in.SetContents(image))
        return {};
    for (size_t i = 0; i < in.Count(); ++i) {
        const QString key = QString::fromUtf8(in.KeyAt(i));
        const bool count = key == "NowI" || key == "NowM" || key == "LyricFilesCount";
        const platform::PropType type = in.TypeAt(i);
        if (type == platform::PropType::Single)
            out.Write(key, single);
        else if (type == platform::PropType::Long && whole && !count)
            out.Write(key, *whole);
        else if (type == platform::PropType::Integer && whole && !count)
            out.Write(key, static_cast<int16_t>(*whole > 0 ? INT16_MAX : INT16_MIN));
        else
            out.Write(key, in.ValueAt(i));
    }
    return out.Contents();
}

// MPEG audio of one version, layer, rate and bit rate: count frames of the given length with
// this header and no padding, the rest of each frame zeros.
QByteArray MpegFrames(uint8_t b1, uint8_t b2, int length, int count)
{
    QByteArray frame(length, '\0');
    frame[0] = '\xFF';
    frame[1] = static_cast<char>(b1);
    frame[2] = static_cast<char>(b2);
    frame[3] = '\xC4'; // mono, original
    return frame.repeated(count);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;

    AppModel project = Project();
    StoreProjectToBag(project);
    const QByteArray projectImage = project.PropBag.Contents();
    AppModel settings = Project();
    WriteSettingsKeys(settings);
    const QByteArray settingsImage = settings.PropBag.Contents();
    AppModel full = FullLists();
    StoreProjectToBag(full);
    const QByteArray fullImage = full.PropBag.Contents();
    for (const char* target : {"property_set", "project_file"}) {
        const QString dir = out + QLatin1Char('/') + QLatin1String(target);
        ok &= Put(dir, "project.kvx", projectImage);
        ok &= Put(dir, "settings.ini", settingsImage);
        ok &= Put(dir, "prefixed.kvx", QByteArray(12, 'p') + projectImage);
        ok &= Put(dir, "lists.kvx", fullImage);
        ok &= Put(dir, "nan_numbers.kvx", WithNumbers(fullImage, std::numeric_limits<float>::quiet_NaN(), std::nullopt));
        ok &= Put(dir, "huge_numbers.kvx", WithNumbers(fullImage, 1e30f, INT32_MAX));
        ok &= Put(dir, "lowest_numbers.kvx", WithNumbers(fullImage, -1e30f, INT32_MIN));
    }

    // Streams of the smallest frames, which last longer than their nominal rate says: frame
    // lengths are whole bytes, cut down from the exact figure.
    const QString mp3 = out + QStringLiteral("/mp3");
    ok &= Put(mp3, "mpeg2_layer3_8k_22050.mp3", MpegFrames(0xF3, 0x10, 26, 2400));
    ok &= Put(mp3, "mpeg25_layer3_8k_11025.mp3", MpegFrames(0xE3, 0x10, 52, 1200));
    ok &= Put(mp3, "mpeg2_layer2_8k_22050.mp3", MpegFrames(0xF5, 0x10, 52, 1200));
    ok &= Put(mp3, "mpeg2_layer1_32k_22050.mp3", MpegFrames(0xF7, 0x10, 68, 900));
    ok &= Put(mp3, "mpeg1_layer1_32k_44100.mp3", MpegFrames(0xFF, 0x10, 32, 1900));
    ok &= Put(mp3, "mpeg1_layer2_32k_44100.mp3", MpegFrames(0xFD, 0x10, 104, 600));
    ok &= Put(mp3, "mpeg1_layer3_32k_44100.mp3", MpegFrames(0xFB, 0x10, 104, 600));
    ok &= Put(mp3, "mpeg25_layer1_32k_11025.mp3", MpegFrames(0xE7, 0x10, 136, 450));
    ok &= Put(mp3, "mpeg25_layer2_8k_11025.mp3", MpegFrames(0xE5, 0x10, 104, 600));

    const auto images = packwriter::BuildPackage(packwriter::ImagePackageKeys,
                                                 {{"1.png", "first"}, {"rainbow.jpg", "rainbow"}, {"TESTFRAME.PNG", "frame"}});
    const auto frames = packwriter::BuildPackage(packwriter::FramePackageKeys, {{"金色边框", "gold"}, {"蓝色边框", "blue"}});
    const auto noFrames = packwriter::BuildPackage(packwriter::FramePackageKeys, {});
    ok &= images && frames && noFrames;
    if (ok) {
        const QString dir = out + QStringLiteral("/packages");
        ok &= Put(dir, "gmi.src", *images) && Put(dir, "1.frame", *frames) && Put(dir, "empty.frame", *noFrames);
        ok &= Put(out + QStringLiteral("/property_set"), "gmi.src", *images);
    }

    const QString lyrics = out + QStringLiteral("/lyric_paths");
    ok &= Put(lyrics, "plain", "/no/such/folder/\na.mp3\nsub/b.MP3\nc.wma\n");
    ok &= Put(lyrics, "titles", "\n歌.mp3\n../歌.mp3\n歌.MP3\nx\n.mp3\n");
    ok &= Put(lyrics, "absolute", "/tmp\n/tmp/a.mp3\nA.mp3\na.mp3\n");
    return ok ? 0 : 1;
}
