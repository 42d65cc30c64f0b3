// Adding 1,000 photos of 12 megapixels (4000 x 3000 JPEG) from a folder through the main window:
// the folder road (listing, the checks, the 22 arrays, the list) and the thumbnails with the
// progress strip, until the strip shows the first photos. The floor is the thumbnail building alone
// on the same files (decoding scaled by the codec on worker threads), timed in alternating pairs.
// "max_gap_ms" is the longest time the window went without a turn of its event loop (goal < 50).
#include "BenchSupport.h"
#include "app/FrmMain.h"
#include "project/model/ModelDefaults.h"
#include "render/ThumbStrip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 1000;
constexpr int kDistinct = 6;

QImage SamplePicture(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor::fromHsv((seed * 60) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 60 + 150) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    QRandomGenerator rnd(static_cast<quint32>(seed));
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(rnd.bounded(360), rnd.bounded(256), rnd.bounded(256), 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rnd.bounded(4000), rnd.bounded(3000)), rnd.bounded(20, 300), rnd.bounded(20, 300));
    }
    return image;
}

struct Folder {
    QTemporaryDir dir;
    QString photos;
    QStringList paths;
    bool ok = false;
    Folder()
    {
        photos = dir.filePath("photos") + "/";
        QDir().mkpath(photos);
        QStringList originals;
        for (int k = 0; k < kDistinct; ++k) {
            const QString path = dir.filePath(QStringLiteral("original%1.jpg").arg(k));
            if (!SamplePicture(k).save(path, "JPG", 90))
                return;
            originals << path;
        }
        for (int n = 1; n <= kPhotos; ++n) {
            const QString path = photos + QStringLiteral("IMG_%1.jpg").arg(n, 4, 10, QChar('0'));
            if (!QFile::copy(originals[n % kDistinct], path))
                return;
            paths << path;
        }
        ok = true;
    }
};

Folder& TheFolder()
{
    static Folder folder;
    return folder;
}

void BM_AddFolderOfPhotos(benchmark::State& state)
{
    Folder& f = TheFolder();
    if (!f.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    FloorPairs pairs;
    double maxGapMs = 0;
    int run = 0;
    for (auto _ : state) {
        // A fresh program folder and window for each pair.
        const QString appDir = f.dir.filePath(QStringLiteral("app%1").arg(++run));
        QDir().mkpath(appDir);
        FrmMain window(appDir);
        if (!window.Form_Load()) {
            state.SkipWithError("start-up failed");
            return;
        }
        window.Dialogs().BrowseForFolder = [&f](const QString&, const QString&) { return f.photos; };
        EventLoopGapMeter meter;
        pairs.Work([&] {
            meter.Start();
            window.AddPhotoFolder();
            meter.Stop();
        });
        maxGapMs = std::max(maxGapMs, meter.MaxGapMs());
        const AppModel& m = window.Model();
        if (m.Photos.NowI != kPhotos || m.Thumbs.StripPhotoMap[6] != 7 || m.Thumbs.ThumbCellPhoto[100] != 100
            || !QFile::exists(ThumbnailFile(m, kPhotos))) {
            state.SkipWithError("photos or thumbnails missing");
            return;
        }

        AppModel floor;
        floor.Env.AppDir = appDir + "/floor/";
        QDir().mkpath(floor.Env.AppDir + "Temp");
        floor.Photos.ImgList = f.paths;
        floor.Photos.NowI = kPhotos;
        ResizePhotoArrays(floor.Photos, kPhotos);
        ThumbSurfaces surfaces;
        CreateThumbCache(floor, surfaces, FrmMain::ThumbSlotWidth, FrmMain::ThumbSlotHeight);
        floor.Editor.CurrentPhoto = 1;
        pairs.Floor([&] { BuildThumbnails(floor, surfaces); });
        pairs.EndPair(state);
    }
    pairs.Report(state);
    state.counters["max_gap_ms"] = maxGapMs;
    state.counters["photos"] = kPhotos;
}

BENCHMARK(BM_AddFolderOfPhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
