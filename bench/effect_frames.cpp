// What one preview frame costs on the software device: a full-canvas sprite draw (1:1 and
// scaled), a 64-pixel tile, against a plain copy of the back buffer as the floor, and a present
// to the canvas widget. The per-frame cost bounds the frame rate the effects can reach: a
// transition of 100 frames in 1000 ms needs well under 10 ms per frame.
#include "BenchSupport.h"
#include "app/PreviewCanvas.h"
#include "effects/basDirect3D.h"
#include "platform/FrameSink.h"
#include "platform/SoftD3D.h"
#include "project/model/AppModel.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <cstring>

namespace {

const QSize Sizes[] = {QSize(700, 525), QSize(1024, 768)};

QImage Photo(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return img;
}

// The canvas widget as the device's window.
class CanvasSink : public platform::FrameSink {
public:
    explicit CanvasSink(QSize size) : canvas(nullptr) { canvas.SetCanvasSize(size), canvas.show(); }
    QSize CanvasSize() const override { return canvas.CanvasSize(); }
    void PresentFrame(const QImage& frame) override { canvas.ShowFrame(frame); }
    PreviewCanvas canvas;
};

struct Engine {
    explicit Engine(QSize size, platform::FrameSink* sink = nullptr) : recorder(size)
    {
        model.Pkg.RainbowTexture = PngBytes(Photo(QSize(8, 8)));
        d3d::Adapter().RuntimeFiles = {};
        basDirect3D::InitDirect3D(model, sink ? *sink : recorder);
        basDirect3D::LoadPictureBoxTexture(model, Photo(size), 1);
    }
    ~Engine() { basDirect3D::ReleaseDirect3D(model); }
    platform::RecordingSink recorder;
    AppModel model;
};

void Report(benchmark::State& state, const FloorPairs& pairs, QSize size)
{
    pairs.Report(state);
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

// One sprite draw of picture 1 into (x, y, w, h) from the source (0, 0, sw, sh), with the
// back-buffer copy as the floor.
void DrawAgainstFloor(benchmark::State& state, float w, float h, float sw, float sh)
{
    const QSize size = Sizes[state.range(0)];
    Engine e(size);
    QImage& back = e.model.D3D.D3DDevice->BackBuffer();
    std::vector<uchar> copy(static_cast<size_t>(back.sizeInBytes()));
    FloorPairs pairs;
    for (auto _ : state) {
        pairs.Work([&] {
            e.model.D3D.D3DDevice->BeginScene();
            basDirect3D::DrawPicture(e.model, 0, 0, w < 0 ? size.width() : w, h < 0 ? size.height() : h, 1, 255, 0, 0,
                                     sw, sh, false);
            e.model.D3D.D3DDevice->EndScene();
        });
        pairs.Floor([&] {
            std::memcpy(copy.data(), back.constBits(), copy.size());
            benchmark::DoNotOptimize(copy.data());
        });
        pairs.EndPair(state);
    }
    Report(state, pairs, size);
}

void BM_SpriteFullCanvasOneToOne(benchmark::State& state) { DrawAgainstFloor(state, -1, -1, 0, 0); }
void BM_SpriteFullCanvasScaled(benchmark::State& state)
{
    const QSize size = Sizes[state.range(0)];
    DrawAgainstFloor(state, size.width() * 1.1f, size.height() * 1.1f, 0, 0);
}
void BM_SpriteFullCanvasHalfAlpha(benchmark::State& state)
{
    const QSize size = Sizes[state.range(0)];
    Engine e(size);
    FloorPairs pairs;
    std::vector<uchar> copy(static_cast<size_t>(e.model.D3D.D3DDevice->BackBuffer().sizeInBytes()));
    for (auto _ : state) {
        pairs.Work([&] {
            e.model.D3D.D3DDevice->BeginScene();
            basDirect3D::DrawPicture(e.model, 0, 0, size.width(), size.height(), 1, 128, 0, 0, 0, 0, false);
            e.model.D3D.D3DDevice->EndScene();
        });
        pairs.Floor([&] { std::memcpy(copy.data(), e.model.D3D.D3DDevice->BackBuffer().constBits(), copy.size()); });
        pairs.EndPair(state);
    }
    Report(state, pairs, size);
}
void BM_SpriteTile64(benchmark::State& state) { DrawAgainstFloor(state, 64, 64, 64, 64); }

void BM_PresentToCanvasWidget(benchmark::State& state)
{
    const QSize size = Sizes[state.range(0)];
    CanvasSink sink(size);
    Engine e(size, &sink);
    FloorPairs pairs;
    std::vector<uchar> copy(static_cast<size_t>(e.model.D3D.D3DDevice->BackBuffer().sizeInBytes()));
    for (auto _ : state) {
        pairs.Work([&] {
            // A frame changes the back buffer, so each present copies it once (implicit sharing).
            basDirect3D::RenderStill(e.model);
        });
        pairs.Floor([&] { std::memcpy(copy.data(), e.model.D3D.D3DDevice->BackBuffer().constBits(), copy.size()); });
        pairs.EndPair(state);
    }
    Report(state, pairs, size);
}

BENCHMARK(BM_SpriteFullCanvasOneToOne)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SpriteFullCanvasScaled)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SpriteFullCanvasHalfAlpha)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SpriteTile64)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PresentToCanvasWidget)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) { return RunBenchmarks<QApplication>(argc, argv); }
