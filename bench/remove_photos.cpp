// Removing every other photo of 1,000 (500 removals) with the thumbnails of photos 101-1000 as
// files: the list class shifts the 22 arrays and the cache and renames the later files. The floor
// is renaming each surviving file once, the least any program must do on the same folder.
#include "BenchSupport.h"
#include "app/PhotoSongLists.h"
#include "platform/Prompter.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ThumbStrip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 1000;

// Nothing is asked while removing; a prompter that would answer is never consulted.
class SilentPrompter : public platform::Prompter {
public:
    platform::MsgResult Message(const QString&, platform::MsgButtons, platform::MsgIcon, const QString&) override
    {
        return platform::MsgResult::Cancel;
    }
    QStringList OpenFiles(const platform::FileDialogRequest&) override { return {}; }
    QString SaveFile(const platform::FileDialogRequest&) override { return {}; }
    bool OpenWithDesktop(const QString&) override { return false; }
};

void MakeFiles(const AppModel& m)
{
    QDir().mkpath(m.Env.AppDir + "Temp");
    for (int n = ThumbCache::CellCount + 1; n <= kPhotos; ++n) {
        QFile f(ThumbnailFile(m, n));
        if (f.open(QIODevice::WriteOnly))
            f.write("thumbnail");
    }
}

void BM_RemoveEveryOtherPhoto(benchmark::State& state)
{
    QTemporaryDir dir;
    SilentPrompter prompter;
    FloorPairs pairs;
    for (auto _ : state) {
        AppModel m;
        m.Env.AppDir = dir.path() + "/";
        ThumbSurfaces thumbs;
        CreateThumbCache(m, thumbs, 64, 48);
        for (int i = 1; i <= kPhotos; ++i) {
            m.Photos.NowI = i;
            m.Photos.ImgList << QStringLiteral("/photos/%1.jpg").arg(i);
        }
        ResizePhotoArrays(m.Photos, kPhotos);
        for (int n = 1; n <= ThumbCache::CellCount; ++n)
            m.Thumbs.ThumbCellPhoto[n] = n;
        MakeFiles(m);
        QList<int> items;
        for (int i = 0; i < kPhotos; i += 2)
            items << i;
        PhotoSongLists lists(m, thumbs, prompter);
        pairs.Work([&] { lists.RemovePhotos(items); });
        if (m.Photos.NowI != kPhotos / 2) {
            state.SkipWithError("wrong count");
            return;
        }
        // Floor: the same folder, each survivor's file renamed once.
        QDir(m.Env.AppDir + "Temp").removeRecursively();
        MakeFiles(m);
        pairs.Floor([&] {
            for (int n = ThumbCache::CellCount + 2; n <= kPhotos; n += 2)
                QFile::rename(ThumbnailFile(m, n), ThumbnailFile(m, n / 2 + 1000));
        });
        QDir(m.Env.AppDir + "Temp").removeRecursively();
        pairs.EndPair(state);
    }
    pairs.Report(state);
}

BENCHMARK(BM_RemoveEveryOtherPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
