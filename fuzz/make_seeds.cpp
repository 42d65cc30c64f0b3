// Writes the seeds that the tests build in code rather than keep as files: saved projects and
// settings (bare and behind a 12-byte prefix), packages, and lyric-lookup inputs.
// Usage: fuzz_make_seeds OUTDIR (one folder per target below it).
#include "platform/PropertySet.h"
#include "project/ProjectFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "tools/PackageWriter.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

bool Put(const QString& dir, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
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
    m.Songs.NowM = 1;
    m.Songs.SongDuration.ReDimPreserve(1, 1);
    m.Songs.SongDuration[1] = 183.5f;
    m.Songs.MusicList.append(QStringLiteral("/音乐/歌.mp3"));
    m.Songs.ListLyricFile.append(QStringLiteral("/音乐/歌.lrc"));
    return m;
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
    for (const char* target : {"property_set", "project_file"}) {
        const QString dir = out + QLatin1Char('/') + QLatin1String(target);
        ok &= Put(dir, "project.kvx", projectImage);
        ok &= Put(dir, "settings.ini", settingsImage);
        ok &= Put(dir, "prefixed.kvx", QByteArray(12, 'p') + projectImage);
    }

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
