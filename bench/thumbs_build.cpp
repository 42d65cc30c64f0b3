// Thumbnails of 300 photos of 12 megapixels (4000 x 3000 JPEG): the first 100 become cells, the
// other 200 JPEG files in Temp/. The floor is libjpeg alone: one djpeg -scale 1/8 per photo, one
// after the other. While the thumbnails are built a zero-interval timer records every turn of the
// event loop; "max_gap_ms" is the longest time the window would have gone without one, and
// "ratio_to_djpeg" our time over the floor's.
#include "BenchSupport.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ThumbStrip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Compares building thumbnails inside the program with running djpeg once per photo over the same
// files. Both benchmarks share one lazily made photo set. The djpeg run leaves its mean time in
// g_floorMs, and the thumbnail run divides its own mean by it, so the floor has to run first for
// the ratio to appear. Each thumbnail pass starts from a new cache and without the files of the
// pass before.
constexpr int kPhotos = 300;
constexpr int kDistinct = 6; // distinct pictures, copied to 300 files

// A photo-like picture: gradients, shapes and grain, so that the JPEG has real detail to decode.
QImage SamplePicture(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 4000, 3000);
    // Seeds 0 to 5 start at hues 0 to 300 in steps of 60, and the far corner lies 150 degrees
    // further on: seed 4 runs from 240 to 30.
    g.setColorAt(0, QColor::fromHsv((seed * 60) % 360, 180, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 60 + 150) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    // Seeded by the picture's number, so every run draws the same picture and decodes the same
    // detail.
    QRandomGenerator rnd(static_cast<quint32>(seed));
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(rnd.bounded(360), rnd.bounded(256), rnd.bounded(256), 160));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rnd.bounded(4000), rnd.bounded(3000)), rnd.bounded(20, 300), rnd.bounded(20, 300));
    }
    // Painting ends before the pixels are changed directly below.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grain from -8 to 8, the same for all three channels, so it changes brightness more
            // than hue. The clamp matters because qRgb keeps only the low eight bits: 250 + 8 =
            // 258 would become 2, a dark speck.
            const int n = static_cast<int>(rnd.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255), std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

struct PhotoSet {
    QTemporaryDir dir;
    QStringList paths;
    bool ok = false;

    // ok turns true only at the last step; an early return leaves it false, and both benchmarks
    // then skip.
    PhotoSet()
    {
        QStringList originals;
        for (int k = 0; k < kDistinct; ++k) {
            const QString path = dir.filePath(QStringLiteral("original%1.jpg").arg(k));
            if (!SamplePicture(k).save(path, "JPG", 90))
                return;
            originals.append(path);
        }
        for (int n = 1; n <= kPhotos; ++n) {
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(n));
            // Each original is copied 50 times: photo1 comes from original1, photo6 from
            // original0.
            if (!QFile::copy(originals[n % kDistinct], path))
                return;
            paths.append(path);
        }
        // The thumbnail benchmark uses app/ as its AppDir, so the Temp folder has to exist
        // beforehand.
        ok = QDir().mkpath(dir.filePath("app/Temp"));
    }
};

PhotoSet& Photos()
{
    static PhotoSet set;
    return set;
}

double g_floorMs = 0; // mean time of the djpeg floor, once measured

void BM_DjpegScaleEighthSerial(benchmark::State& state)
{
    PhotoSet& set = Photos();
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (!set.ok || djpeg.isEmpty()) {
        state.SkipWithError(set.ok ? "djpeg not installed (libjpeg-turbo-progs)" : "set-up failed");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (const QString& path : set.paths) {
            QProcess p;
            // The output goes to /dev/null, so the floor pays for starting the process and
            // decoding but not for storing a result.
            p.start(djpeg, {QStringLiteral("-scale"), QStringLiteral("1/8"), QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
            if (!p.waitForFinished(30000) || p.exitCode() != 0) {
                state.SkipWithError("djpeg failed");
                return;
            }
        }
        totalMs += clock.nsecsElapsed() / 1e6;
    }
    g_floorMs = totalMs / static_cast<double>(state.iterations());
}

void BM_BuildThumbnails(benchmark::State& state)
{
    PhotoSet& set = Photos();
    if (!set.ok) {
        state.SkipWithError("set-up failed");
        return;
    }
    AppModel model;
    model.Env.AppDir = set.dir.filePath("app") + "/";
    for (const QString& path : set.paths) {
        ++model.Photos.NowI;
        model.Photos.ImgList.append(path);
    }
    ResizePhotoArrays(model.Photos, model.Photos.NowI);
    ThumbSurfaces surfaces;
    double maxGapMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CreateThumbCache(model, surfaces, 96, 72);
        model.Editor.CurrentPhoto = 1;
        // Without this, files left by the previous pass would satisfy the existence check below.
        for (int n = 101; n <= kPhotos; ++n)
            QFile::remove(ThumbnailFile(model, n));
        state.ResumeTiming();

        EventLoopGapMeter meter;
        meter.Start();
        BuildThumbnails(model, surfaces);
        meter.Stop();
        totalMs += meter.ElapsedMs();
        // The gap is the worst over all passes, while the time is averaged.
        maxGapMs = std::max(maxGapMs, meter.MaxGapMs());
        // Checks the last photo of each kind: cell 100 and the file of photo 300.
        if (model.Thumbs.ThumbCellPhoto[100] != 100 || !QFile::exists(ThumbnailFile(model, kPhotos))) {
            state.SkipWithError("thumbnails missing");
            return;
        }
    }
    state.counters["max_gap_ms"] = maxGapMs;
    // Stays out when the floor was filtered out or failed. A mean of 2000 ms against a floor of
    // 4000 ms gives 0.5.
    if (g_floorMs > 0)
        state.counters["ratio_to_djpeg"] = (totalMs / static_cast<double>(state.iterations())) / g_floorMs;
    state.counters["photos"] = kPhotos;
}

// Registered first because benchmarks run in order of registration. Real time is needed here: the
// decoding happens in child processes, whose CPU time is not this process's.
BENCHMARK(BM_DjpegScaleEighthSerial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BuildThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
