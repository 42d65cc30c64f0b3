// Saving and opening a project of 10,000 photos, each with a caption and a headline.
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr int kPhotos = 10000;

AppModel BigProject(const QString& appDir)
{
    AppModel m;
    m.Env.AppDir = appDir;
    m.Editor.IsSettingsOnlyLoad = false;
    for (int i = 1; i <= kPhotos; ++i) {
        ++m.Photos.NowI;
        GrowPhotoArrays(m);
        const QString path = QString("/home/user/图片/旅行/2024/IMG_%1.jpg").arg(i, 5, 10, QChar('0'));
        m.Photos.ImgNames[i] = path;
        m.Photos.ImgList.append(path);
        m.Photos.ImgCaption[i] = QString("第%1张：海边的日落，和朋友们一起").arg(i);
        m.Photos.ImgHeadline[i] = QString("美好时光 %1").arg(i);
        m.Photos.SlideDuration[i] = 5.5f;
        m.Photos.ImgPosX[i] = i % 300;
    }
    for (int i = 1; i <= 20; ++i) {
        ++m.Songs.NowM;
        m.Songs.SongDuration.ReDimPreserve(m.Songs.NowM, 1);
        m.Songs.SongDuration[i] = 200.0f;
        m.Songs.MusicList.append(QString("/home/user/音乐/%1.mp3").arg(i));
    }
    return m;
}

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_SaveProject(benchmark::State& state)
{
    QTemporaryDir dir;
    AppModel m = BigProject(dir.path() + "/");
    const QString path = dir.filePath("big.kvx");
    for (auto _ : state) {
        StoreProjectToBag(m);
        benchmark::DoNotOptimize(basPropertyBag::SaveBagToFile(m, path));
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    QTemporaryDir dir;
    AppModel m = BigProject(dir.path() + "/");
    const QString path = dir.filePath("big.kvx");
    StoreProjectToBag(m);
    basPropertyBag::SaveBagToFile(m, path);
    for (auto _ : state) {
        AppModel t;
        t.Editor.IsSettingsOnlyLoad = false;
        if (!basPropertyBag::LoadBagFromFile(t, path) || !LoadProjectFromBag(t) || t.Photos.NowI != kPhotos)
            state.SkipWithError("the project did not load");
        benchmark::DoNotOptimize(t.Photos.NowI);
    }
    state.counters["peak_RSS_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
