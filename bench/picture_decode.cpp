// Decoding a 24-megapixel JPEG and drawing it at canvas size (scale mode 3), beside libjpeg's own
// decode at the same scale in this process as the floor. The canvas is cleared to one colour
// before each drawing, untimed, as the editor clears its boxes. The paired benchmarks time the
// drawing and the floor alternately in one run; their "ratio" is the figure to read.
#include "BenchSupport.h"
#include "render/PictureDraw.h"
#include "render/PictureLoad.h"

#include <QGuiApplication>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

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
        state.PauseTiming();
        canvas.fill(qRgb(240, 240, 240)); // cleared before each drawing, as the editor's boxes are
        state.ResumeTiming();
        basGdiPlus::DrawImageFileByMode(canvas, path, 3, 0, 0);
        benchmark::DoNotOptimize(canvas.bits());
    }
}
BENCHMARK(BM_DrawFitToCanvas)->Args({700, 525})->Args({1366, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The floor: libjpeg alone in this process decoding the file at scale/8 into one reused row of
// RGB, as djpeg does before writing anything. False when libjpeg reported an error.
struct FloorErrors : jpeg_error_mgr {
    std::jmp_buf jump;
};

bool LibjpegDecode(const QString& path, int scale)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info{};
    FloorErrors errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr c) { std::longjmp(static_cast<FloorErrors*>(c->err)->jump, 1); };
    std::vector<JSAMPLE> row;
    volatile bool ok = false;
    if (!setjmp(errors.jump)) {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.scale_num = static_cast<unsigned>(scale);
        info.scale_denom = 8;
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        row.resize(size_t(info.output_width) * size_t(info.output_components));
        JSAMPROW rows[1] = {row.data()};
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        ok = true;
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return ok;
}

// Drawing at canvas size beside libjpeg's decode at the scale the drawing decodes at, in pairs.
void BM_DrawBesideLibjpeg(benchmark::State& state)
{
    const QString& path = BigJpeg();
    const int scale = static_cast<int>(state.range(2));
    QImage canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), QImage::Format_RGB32);
    FloorPairs pairs;
    for (auto _ : state) {
        // Cleared before each drawing, as the editor's boxes are; not timed.
        canvas.fill(qRgb(240, 240, 240));
        pairs.Work([&] {
            basGdiPlus::DrawImageFileByMode(canvas, path, 3, 0, 0);
            benchmark::DoNotOptimize(canvas.bits());
        });
        bool ok = false;
        pairs.Floor([&] { ok = LibjpegDecode(path, scale); });
        if (!ok)
            state.SkipWithError("libjpeg failed");
        pairs.EndPair(state);
    }
    pairs.Report(state);
    state.SetLabel(QStringLiteral("%1x%2 beside libjpeg at %3/8").arg(canvas.width()).arg(canvas.height()).arg(scale).toStdString());
}
BENCHMARK(BM_DrawBesideLibjpeg)
    ->Args({700, 525, 1})
    ->Args({1366, 768, 2})
    ->Args({1920, 1080, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

void BM_FullDecode(benchmark::State& state)
{
    const QString& path = BigJpeg();
    for (auto _ : state) {
        const render::CodecImage img = render::DecodeCodecFile(path);
        benchmark::DoNotOptimize(img.Image.constBits());
    }
}
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond);

void BM_LibjpegScaled(benchmark::State& state)
{
    const QString& path = BigJpeg();
    for (auto _ : state)
        if (!LibjpegDecode(path, static_cast<int>(state.range(0))))
            state.SkipWithError("libjpeg failed");
}
BENCHMARK(BM_LibjpegScaled)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
