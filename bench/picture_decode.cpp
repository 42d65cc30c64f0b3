// Decoding a 24-megapixel JPEG and drawing it at canvas size (scale mode 3), beside the full
// decode and djpeg's scaled decode (libjpeg alone, plus starting a process) as the floor. The
// paired benchmark times the 1920 x 1080 drawing and djpeg -scale 1/2 alternately in one run;
// its "ratio" is the figure to read.
#include "BenchSupport.h"
#include "render/PictureDraw.h"
#include "render/PictureLoad.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString& BigJpeg()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage img(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = qRgb((x / 7) % 256, (y / 5) % 256, ((x ^ y) >> 3) % 256);
        }
        const QString p = dir.filePath("photo24mp.jpg");
        img.save(p, "JPG", 90);
        return p;
    }();
    return path;
}

void BM_DrawFitToCanvas(benchmark::State& state)
{
    const QString& path = BigJpeg();
    QImage canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    for (auto _ : state) {
        basGdiPlus::DrawImageFileByMode(canvas, path, 3, 0, 0);
        benchmark::DoNotOptimize(canvas.bits());
    }
}
BENCHMARK(BM_DrawFitToCanvas)->Args({700, 525})->Args({1366, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// djpeg's path, or "" with the benchmark marked as skipped.
QString Djpeg(benchmark::State& state)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty())
        state.SkipWithError("djpeg not installed (libjpeg-turbo-progs)");
    return djpeg;
}

bool RunDjpeg(const QString& djpeg, const QString& scale, const QString& path)
{
    QProcess p;
    p.start(djpeg, {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

void BM_DrawFullHdBesideDjpegHalf(benchmark::State& state)
{
    const QString djpeg = Djpeg(state);
    if (djpeg.isEmpty())
        return;
    const QString& path = BigJpeg();
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    FloorPairs pairs;
    for (auto _ : state) {
        pairs.Work([&] {
            basGdiPlus::DrawImageFileByMode(canvas, path, 3, 0, 0);
            benchmark::DoNotOptimize(canvas.bits());
        });
        bool ok = false;
        pairs.Floor([&] { ok = RunDjpeg(djpeg, QStringLiteral("1/2"), path); });
        if (!ok)
            state.SkipWithError("djpeg failed");
        pairs.EndPair(state);
    }
    pairs.Report(state);
}
BENCHMARK(BM_DrawFullHdBesideDjpegHalf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_FullDecode(benchmark::State& state)
{
    const QString& path = BigJpeg();
    for (auto _ : state) {
        const render::CodecImage img = render::DecodeCodecFile(path);
        benchmark::DoNotOptimize(img.Image.constBits());
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

void BM_DjpegScaled(benchmark::State& state)
{
    const QString djpeg = Djpeg(state);
    if (djpeg.isEmpty())
        return;
    const QString& path = BigJpeg();
    const QString scale = QStringLiteral("1/%1").arg(state.range(0));
    for (auto _ : state)
        if (!RunDjpeg(djpeg, scale, path))
            state.SkipWithError("djpeg failed");
}
BENCHMARK(BM_DjpegScaled)->Arg(8)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
