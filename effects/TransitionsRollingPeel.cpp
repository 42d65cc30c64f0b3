// Rolling band, soft scroll from the centre, page peel, gather and scatter, negative.
#include "effects/PageBack.h"
#include "effects/TransitionFrame.h"
#include "effects/basTransitionD3D.h"
#include "platform/VbRandom.h"
#include "render/PictureDrawRect.h"

#include <QTime>
#include <array>

namespace basTransitionD3D {

using namespace transframe;

namespace {

// A full-length strip of the new picture across the target, along x (columns) or y (rows):
// destination and source differ only along the strip's axis.
struct Axis {
    AppModel& m;
    bool rows;

    int Extent() const { return rows ? Height(m) : Width(m); }
    void Strip(float at, float length, float srcAt, float srcLength, int alpha = 255) const
    {
        const auto w = static_cast<float>(Width(m));
        const auto h = static_cast<float>(Height(m));
        if (rows)
            PictureFramed(m, 2, 0, at, w, length, 0, srcAt, w, srcLength, alpha);
        else
            PictureFramed(m, 2, at, 0, length, h, srcAt, 0, srcLength, h, alpha);
    }
    // A strip in place; strips wholly outside the target are not drawn.
    void StripInPlace(int at, int length, int alpha = 255) const
    {
        // A strip that ends exactly at 0, such as at = -10 with length 10, is skipped, while one
        // that is partly inside is drawn whole.
        if (at + length > 0 && at < Extent())
            Strip(static_cast<float>(at), static_cast<float>(length), static_cast<float>(at),
                  static_cast<float>(length), alpha);
    }
};

} // namespace

// Each frame draws only the mirrored band and one settled strip. The old still ahead of the band
// and the new picture behind it are not redrawn, so they show only because earlier draws remain in
// the back buffer.
void TransRolling(AppModel& model, int direction)
{
    if (EmptyTarget(model))
        return;
    const Axis axis{model, direction == 1 || direction == 3};
    const int b = std::max(1, Round((axis.rows ? model.D3D.TransitionStepY : model.D3D.TransitionStepX) / 2.0));
    const int band = 40 * b;
    const int extent = axis.Extent();
    // Counted in steps of b, with 40 more so that the band rolls fully out. With an extent of 800
    // and b = 4, the band is 160 long and span is 240, so x ends at 960 and the last visible strip
    // lands at 796.
    const double span = static_cast<double>(extent) / b + 40;
    const int budget = Budget(model);
    // The budget runs from before the still, as in the other transitions that open with it.
    StartPhase(model);
    basDirect3D::RenderStill(model);
    if (direction == 0 || direction == 1) {
        // The band lies before x: screen line x - 1 - t shows picture line x + t.
        const int last = Round(span);
        for (int i = 0; i <= last; ++i) {
            const int x = i * b;
            Frame(model, budget, i / span, [&] {
                if (x + band <= extent)
                    axis.Strip(static_cast<float>(x), static_cast<float>(-band), static_cast<float>(x),
                               static_cast<float>(band));
                else if (x < extent)
                    axis.Strip(static_cast<float>(x), static_cast<float>(x - extent), static_cast<float>(x),
                               static_cast<float>(extent - x));
                // Must follow the band, whose trailing b lines it replaces with the upright
                // picture. The next band starts b further on and leaves this strip alone.
                axis.StripInPlace(x - band, b);
            });
        }
    } else {
        // The band lies after x: screen line x + t shows picture line x - 1 - t.
        int n = 0;
        // Runs down to -40 so that x reaches -band, where the last strip settles at 0.
        for (int i = Round(static_cast<double>(extent) / b); i >= -40; --i) {
            const int x = i * b;
            ++n;
            Frame(model, budget, n / span, [&] {
                if (x >= band && x < extent)
                    axis.Strip(static_cast<float>(x), static_cast<float>(band), static_cast<float>(x),
                               static_cast<float>(-band));
                else if (x >= 0 && x < band)
                    axis.Strip(static_cast<float>(x), static_cast<float>(x), static_cast<float>(x),
                               static_cast<float>(-x));
                // Lies just outside this frame's band, on the b lines that the previous frame's
                // band covered last.
                axis.StripInPlace(x + band, b);
            });
        }
    }
}

// Two edges start at the middle and move apart by two steps a frame: i falls by 2 while i + g
// rises by 2. With an extent of 800 and t = 8, i starts at 50, and the next frame has its edges at
// 48 and 52.
void TransScrollFromCentre(AppModel& model, int variant)
{
    if (EmptyTarget(model))
        return;
    const Axis axis{model, variant == 1};
    const int t = axis.rows ? StepY(model) : StepX(model);
    const double exact = (static_cast<double>(axis.Extent()) / t) / 2; // never 0 on a target of 1 px or more
    const int k = Round(exact);
    const int budget = Budget(model);
    StartPhase(model);
    basDirect3D::RenderStill(model);
    int g = 0;
    for (int i = k; i >= 0; i -= 2) {
        const int e1 = i * t;
        const int e2 = (i + g) * t;
        Frame(model, budget, (exact - i) / exact, [&] {
            // Alpha falls from 255 at m = 1 to 15 at m = 13, ahead of the edge. The strip at m = 1
            // is therefore opaque like the edge itself, and together they fill the two steps moved
            // per frame without a gap.
            for (int m = 13; m >= 1; --m)
                axis.StripInPlace(e1 - m * t, t, 275 - 20 * m);
            axis.StripInPlace(e1, t);
            for (int m = 13; m >= 1; --m)
                axis.StripInPlace(e2 + m * t, t, 275 - 20 * m);
            axis.StripInPlace(e2, t);
        });
        g += 4;
    }
}

void TransPagePeel(AppModel& model, platform::FrameSink&, int variant)
{
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    basDirect3D::RenderStill(model);
    // The page back: the old still just presented, mirrored, under 100/255 of white, made
    // straight into a bitmap's bytes. The screen is let go before the next draw.
    {
        // This must come after the still is presented and before the first frame, because the page
        // back takes the old picture's place in texture 1. From then on the old picture is visible
        // only where the back buffer still holds it.
        const QImage screen = basDirect3D::ScreenContent(model);
        if (!screen.isNull()) {
            QByteArray back;
            PageBackToBmpBytes(model, screen, variant == 1, w, h, back);
            basDirect3D::CreatePictureTexture(model, back, 1);
        }
    }
    StartPhase(model);
    const int budget = Budget(model);
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    if (variant == 1) {
        const int step = StepY(model);
        for (int y = 0; y <= h; y += step) {
            const auto fy = static_cast<float>(y);
            Frame(model, budget, static_cast<double>(y) / h, [&] {
                PictureFramed(model, 1, 0, fy, fw, fy, 0, fh - fy, fw, fy, 155);
                // Uncovers the new picture one step at a time. The next page back starts at y +
                // step, so it never covers this strip again.
                InPlace(model, 2, 0, fy, fw, static_cast<float>(step), true);
            });
        }
    } else {
        const int step = StepX(model);
        for (int x = 0; x <= w; x += step) {
            const auto fx = static_cast<float>(x);
            Frame(model, budget, static_cast<double>(x) / w, [&] {
                PictureFramed(model, 1, fx, 0, fx, fh, fw - fx, 0, fx, fh, 155);
                InPlace(model, 2, fx, 0, static_cast<float>(step), fh, true);
            });
        }
    }
}

void TransGatherScatter(AppModel& model, int variant)
{
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    const TileGrid grid(model, 8);
    const int tw = grid.tw;
    const int th = grid.th;
    std::array<int, 64> outX{}, outY{}, homeX{}, homeY{};
    platform::VbRandom& rnd = platform::SharedRandom();
    rnd.Randomize(static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
    for (int k = 0; k < 64; ++k) {
        homeX[k] = k % 8 * tw;
        homeY[k] = k / 8 * th;
        // Picks the side on which the tile waits or leaves, and r then places it along that side.
        // The outside positions lie a full tile beyond the edge.
        const int side = static_cast<int>(4 * rnd.Next());
        const float r = rnd.Next();
        switch (side) {
        case 0:
            outX[k] = -tw, outY[k] = static_cast<int>(std::floor(h * r));
            break;
        case 1:
            outX[k] = w + tw, outY[k] = static_cast<int>(std::floor(h * r));
            break;
        case 2:
            outX[k] = static_cast<int>(std::floor(w * r)), outY[k] = -th;
            break;
        default:
            outX[k] = static_cast<int>(std::floor(w * r)), outY[k] = h + th;
            break;
        }
    }
    const bool gather = variant == 0;
    const int background = gather ? 1 : 2;
    const int tiles = gather ? 2 : 1;
    // From a to b by s hundredths, the integer product divided as a real number.
    const auto along = [](int a, int b, int s) { return Round(a + static_cast<double>((b - a) * s) / 100); };
    StartPhase(model);
    const int budget = Budget(model);
    for (int s = 0; s <= 100; ++s) {
        Frame(model, budget, s / 100.0, [&] {
            // The whole background is repainted first, otherwise the moving tiles would leave
            // trails.
            Whole(model, background);
            for (int k = 0; k < 64; ++k) {
                // Both variants use the same path in opposite directions. Gathering from -100 to
                // 300 gives 0 at s = 25 and exactly 300 at s = 100, so the tiles end precisely in
                // place.
                const int px = gather ? along(outX[k], homeX[k], s) : along(homeX[k], outX[k], s);
                const int py = gather ? along(outY[k], homeY[k], s) : along(homeY[k], outY[k], s);
                grid.At(homeX[k], homeY[k]).Draw(model, tiles, static_cast<float>(px), static_cast<float>(py), 1, 1);
            }
            OverlayWhole(model);
        });
    }
}

void TransNegative(AppModel& model, platform::FrameSink&, const QImage& picSource)
{
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    // Split as d / 2, d / 4 and d / 4 over the three fades: a budget of 1500 gives 1000, 500 and
    // 500 ms.
    const int d = Budget(model) + 500;
    StartPhase(model);
    // The negative is made from the old still on the screen, so it is presented first.
    basDirect3D::RenderStill(model);
    QImage negative = basDirect3D::ScreenContent(model);
    if (!negative.isNull()) {
        negative = negative.convertToFormat(QImage::Format_RGB32);
        negative.invertPixels();
        const QImage inverted = negative;
        basGdiPlus::DrawBitmapGrayscale(negative, inverted, w, h);
        basDirect3D::LoadBitmapTexture(model, negative, w, h, 2);
    }
    // Read before the next StartPhase, so it covers presenting the still as well as building the
    // negative.
    model.D3D.NegativePrepMs = static_cast<int32_t>(basDirect3D::timeGetTime() - model.D3D.TransitionStart);

    StartPhase(model);
    int n = 0;
    // The negative lies opaque underneath while the old picture fades out above it in 50 frames,
    // and n / 250 rises from 0.02 to 1.
    for (int a = 250; a >= 5; a -= 5) {
        n += 5;
        Frame(model, d / 2, n / 250.0, [&] {
            Whole(model, 2);
            Whole(model, 1, a, true);
        });
    }
    // Tops the preparation up to 500 ms, after the first fade: 120 ms of preparation leads to a
    // wait of 380 ms here.
    if (model.D3D.NegativePrepMs < 500)
        platform::Clock().WaitMs(500 - model.D3D.NegativePrepMs);

    constexpr d3d::D3DCOLOR white = 0xFFFFFF;
    StartPhase(model);
    n = 0;
    for (int a = 250; a >= 5; a -= 5) {
        n += 5;
        Frame(model, d / 4, n / 250.0, [&] {
            Clear(model, white);
            Whole(model, 2, a, true);
        });
    }

    StartPhase(model);
    // Replaces the negative in texture 2, so it can only happen once the negative has faded out.
    // Loading after StartPhase counts its time against this fade.
    basDirect3D::LoadPictureBoxTexture(model, picSource, 2);
    for (int a = 5; a <= 255; a += 5) {
        Frame(model, d / 4, a / 255.0, [&] {
            Clear(model, white);
            Whole(model, 2, a, true);
        });
    }
}

} // namespace basTransitionD3D
