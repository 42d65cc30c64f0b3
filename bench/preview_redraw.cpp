// One typed character in the caption box on a 1920 x 1080 screen, the photo already composed in
// the preview cache: the redraw copies the cache, draws the caption's path, the frame and the
// final copy into a 1000 x 563 canvas, for each scale mode. Modes 3 and 4 compose at canvas size
// (plain final copy), modes 0 to 2 at screen size (resampled final copy). The target is well
// under 16 ms of wall time.
#include "BenchSupport.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/SlidePreview.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray FramePng(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    p.setPen(QPen(QColor(200, 160, 40), size.width() / 40.0));
    p.drawRect(QRectF(frame.rect()).adjusted(10, 10, -10, -10));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    return bytes;
}

void BM_RedrawAfterTypedCharacter(benchmark::State& state)
{
    QTemporaryDir dir;
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(QColor(90, 120, 160));
    const QString path = dir.filePath("photo.jpg");
    if (!photo.save(path, "JPG", 90)) {
        state.SkipWithError("set-up failed");
        return;
    }
    AppModel model;
    model.Env.ScreenWidthPx = 1920;
    model.Env.ScreenHeightPx = 1080;
    ApplyModelDefaults(model);
    model.Settings.ImgDrawScale = static_cast<int32_t>(state.range(0));
    model.Settings.BackGroundSet = QStringLiteral("2");
    model.Photos.NowI = 1;
    model.Photos.ImgList = QStringList{path};
    GrowPhotoArrays(model);
    model.Editor.CurrentPhoto = 1;
    model.Editor.EditRectKind = 1;
    for (int k = 1; k <= TextStyle::SlotCount; ++k)
        model.Styles.fFontName[k] = QStringLiteral("WenQuanYi Micro Hei");
    model.Styles.fFontPattern[1] = 6; // vertical gradient
    model.D3D.IsD3DReady = true;
    model.Settings.PictureFrameNum = 1;
    SlidePreviewSurfaces surfaces;
    surfaces.PicDst = QImage(1000, 563, QImage::Format_RGB32);
    model.Frames.FramePngBytes = FramePng(surfaces.PicDst.size());

    const QString typed = QStringLiteral("我们的假期 Summer holiday 2024");
    model.Photos.ImgCaption[1] = typed.left(1);
    DrawPreview(model, surfaces, path); // composes and fills the cache
    int n = 1;
    for (auto _ : state) {
        n = n % typed.size() + 1;
        model.Photos.ImgCaption[1] = typed.left(n);
        DrawPreview(model, surfaces, path);
        benchmark::DoNotOptimize(surfaces.PicDst.constBits());
    }
}

BENCHMARK(BM_RedrawAfterTypedCharacter)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
