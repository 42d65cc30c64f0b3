// Blinds, focus zooms, scale, rectangle rings, the two roll curtains, fancy squares and random
// lines as scripts over a sink.
#include "effects/TransitionGeometry.h"
#include "effects/TransitionRunner.h"
#include "effects/basDirect3D.h"
#include "effects/basTransitionD3D.h"

#include <algorithm>

namespace transitions {

namespace {

// Line thickness of the rectangle and the curtains; a step of 1 px would round it to 0.
int LineThickness(const TransGeometry& g) { return std::max(1, Round(g.stepX / 2.0)); }

// Pitch of the curtains.
int CurtainPitch(const TransGeometry& g) { return 4 * std::max(1, g.stepX); }

// The whole picture into a rectangle of width w centred in the target, with the target's shape.
SpriteDraw Centred(const TransGeometry& g, int which, float w, bool withFrame)
{
    const float W = static_cast<float>(g.width), H = static_cast<float>(g.height);
    const float r = H / W;
    return WholeInto(which, (W - w) / 2, (H - w * r) / 2, w, w * r, withFrame);
}

SpriteDraw Whole(const TransGeometry& g, int which, bool withFrame)
{
    return WholeInto(which, 0, 0, static_cast<float>(g.width), static_cast<float>(g.height), withFrame);
}

// The curtains draw P + 1 lines per frame whose positions advance by P from frame to frame;
// frame indices run from -P to round(extent / P) (or back). Progress counts the frames before the
// current one, held at 1: counting it too, or a rounded-up last index, would wait past the budget.
template <typename DrawLines>
void PlayCurtain(const TransGeometry& g, double extent, bool backwards, DrawLines drawLines, TransSink& out)
{
    const int d = LineThickness(g);
    const int P = CurtainPitch(g);
    const int top = Round(extent / P);
    const double denominator = static_cast<double>(P) * P + extent;
    out.StartPhase(g.durationMs);
    out.RenderStill();
    int n = 0;
    for (int i = backwards ? top : -P; backwards ? i >= -P : i <= top; i += backwards ? -d : d) {
        for (int j = 1; j <= P + 1; ++j)
            drawLines((i + j - 1) * P + j, d);
        out.EndFrame(std::min(1.0, n * P / denominator));
        n += d;
    }
}

} // namespace

void PlayBlinds(const TransGeometry& g, int orientation, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const bool wide = g.width > 960;
    const int pitch = orientation == 0 ? (wide ? 24 : 12) : (wide ? 32 : 16);
    const BandAxis axis{orientation != 0, g.width, g.height};
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int i = 0; i < pitch; ++i) {
        for (int q = i; q <= axis.Extent(); q += pitch)
            out.Picture(axis.Reveal(static_cast<float>(q), 1));
        out.EndFrame(static_cast<double>(i + 1) / pitch);
    }
}

void PlayFocusZoom(const TransGeometry& g, int divisor, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const int n = std::max(1, divisor);
    // Rounding the accumulated inset each frame gives exactly k times the rounded step, also for
    // steps of an exact half (the insets stay even), so phase 2 retraces phase 1.
    int cx = Round(static_cast<double>(g.width) / n);
    int cy = Round(static_cast<double>(g.height) / n);
    if (cx == 0 && cy == 0)
        cx = cy = 1; // both steps round to 0 on small previews: the zoom would never end
    const double halfW = g.width / 2.0, halfH = g.height / 2.0;
    int frames = 1;
    while (frames * cx < halfW && frames * cy < halfH)
        ++frames;
    auto crop = [&](int which, int k) {
        SpriteDraw d = Whole(g, which, true);
        d.srcX = static_cast<float>(k * cx), d.srcY = static_cast<float>(k * cy);
        d.srcW = static_cast<float>(g.width - 2 * k * cx), d.srcH = static_cast<float>(g.height - 2 * k * cy);
        return d;
    };
    const int budget = g.durationMs / 2;
    // Progress counts the phase's own frames, so each phase takes half the budget at every size
    // (with the divisor 100 that is the "2k / n" of about 50 frames on large previews).
    out.StartPhase(budget);
    for (int k = 0; k < frames; ++k) {
        out.Picture(crop(1, k));
        if (k + 1 == frames)
            out.EndFrameUnpaced();
        else
            out.EndFrame(static_cast<double>(k + 1) / frames);
    }
    out.StartPhase(budget);
    for (int j = 1; j <= frames; ++j) {
        out.Picture(crop(2, frames - j));
        out.EndFrame(static_cast<double>(j) / frames);
    }
}

void PlayFocusZoomClear(const TransGeometry& g, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const int W = g.width;
    const int budget = g.durationMs / 2;
    out.StartPhase(budget);
    for (int w = W; w >= 0; w -= 8) {
        out.ClearBlack();
        out.Picture(Centred(g, 1, static_cast<float>(w), false));
        out.OverlayWhole();
        out.EndFrame(static_cast<double>(W - w) / W);
    }
    out.StartPhase(budget);
    for (int w = 0; w <= W; w += 8) {
        out.Picture(Centred(g, 2, static_cast<float>(w), true));
        out.EndFrame(static_cast<double>(w) / W);
    }
}

void PlayScale(const TransGeometry& g, int grow, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const int W = g.width;
    if (grow == 1) {
        out.StartPhase(g.durationMs);
        out.RenderStill();
        for (int w = 0; w <= W; w += 8) {
            out.Picture(Centred(g, 2, static_cast<float>(w), true));
            out.EndFrame(static_cast<double>(w) / W);
        }
        return;
    }
    out.StartPhase(g.durationMs);
    for (int w = W; w >= 0; w -= 8) {
        out.Picture(Whole(g, 2, false));
        out.Picture(Centred(g, 1, static_cast<float>(w), false));
        out.OverlayWhole();
        out.EndFrame(static_cast<double>(W - w) / W);
    }
}

void PlayRectangle(const TransGeometry& g, int outward, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const int W = g.width, H = g.height;
    const int d = LineThickness(g);
    const int last = Round(W / 2.0);
    int m = outward == 1 ? last : 0;
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int i = 0; i <= last; i += d) {
        const float mf = static_cast<float>(m), df = static_cast<float>(d);
        if (H / 2.0 - m >= 0) {
            out.Picture(RevealRect(mf, mf, static_cast<float>(W - 2 * m + d), df));
            out.Picture(RevealRect(mf, static_cast<float>(H - m), static_cast<float>(W - 2 * m + d), df));
        }
        if (H - 2 * m + d > 0) {
            out.Picture(RevealRect(mf, mf, df, static_cast<float>(H - 2 * m + d)));
            out.Picture(RevealRect(static_cast<float>(W - m), mf, df, static_cast<float>(H - 2 * m + d)));
        }
        m += outward == 1 ? -d : d;
        // The last index round(W / 2) passes the exact half when W is 3 more than a multiple
        // of 4: held at 1 so that frame does not wait past the budget.
        out.EndFrame(std::min(1.0, i / (W / 2.0)));
    }
}

void PlayRollCurtainRings(const TransGeometry& g, int outward, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const int W = g.width, H = g.height;
    const double half = H / 2.0;
    auto ring = [&](int m, int d) {
        const float mf = static_cast<float>(m), df = static_cast<float>(d);
        const float across = static_cast<float>(W - 2 * m), down = static_cast<float>(H - 2 * m);
        if (m <= half)
            out.Picture(RevealRect(mf, mf, across, df));
        if (m <= half - d)
            out.Picture(RevealRect(static_cast<float>(W - d - m), mf, df, down));
        if (m <= half - d)
            out.Picture(RevealRect(mf, static_cast<float>(H - d - m), across, df));
        if (m <= half)
            out.Picture(RevealRect(mf, mf, df, down));
    };
    PlayCurtain(g, half, outward == 1, ring, out);
}

void PlayRollCurtainBands(const TransGeometry& g, int direction, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis{direction == 0 || direction == 2, g.width, g.height};
    auto line = [&](int q, int d) { out.Picture(axis.Reveal(static_cast<float>(q), static_cast<float>(d))); };
    PlayCurtain(g, axis.Extent(), direction >= 2, line, out);
}

void PlayFancySquares(const TransGeometry& g, int cell, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    // The driver's cell is a twentieth of the preview; below 20 px it would be 0 and never advance.
    const int e = std::max(1, cell);
    const BandAxis columns{true, g.width, g.height}, rows{false, g.width, g.height};
    const int last = Round((e - 1) / 2.0);
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int i = 0; i <= last; ++i) {
        for (int first : {i, e - 1 - i}) {
            for (int x = first; x <= g.width; x += e) {
                out.Picture(columns.Reveal(static_cast<float>(x), 1));
                out.Picture(rows.Reveal(static_cast<float>(x), 1));
            }
        }
        out.EndFrame(i / (e / 2.0));
    }
}

void PlayRandomLines(const TransGeometry& g, int columns, const Permutation& permutation, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis{columns == 1, g.width, g.height};
    const int step = std::max(1, axis.columns ? g.stepX : g.stepY);
    // Enough strips to reach the far edge (a rounded count leaves the last pixel row or column
    // of the old picture when the extent is 1 more than a multiple of twice the step).
    const int count = (axis.Extent() + step - 1) / step;
    const std::vector<int32_t> order = permutation(0, count - 1);
    out.StartPhase(g.durationMs);
    out.RenderStill();
    const int drawn = std::min(count, static_cast<int>(order.size()));
    for (int k = 0; k < drawn; ++k) {
        const int q = order[static_cast<size_t>(k)] * step;
        out.Picture(axis.Reveal(static_cast<float>(q), static_cast<float>(step)));
        // A single strip has no fraction to pace by: it is the whole transition.
        out.EndFrame(count > 1 ? static_cast<double>(k) / (count - 1) : 1.0);
    }
}

} // namespace transitions

namespace basTransitionD3D {

void TransRandomLines(AppModel& model, int variant)
{
    transitions::PlayOnDevice(model, transitions::PlayRandomLines, variant, basPubicSubs::RandomPermutation);
}

void TransRectangle(AppModel& model, int variant) { transitions::PlayOnDevice(model, transitions::PlayRectangle, variant); }

void TransFancySquares(AppModel& model, int cellSize, int)
{
    transitions::PlayOnDevice(model, transitions::PlayFancySquares, cellSize);
}

void TransBlinds(AppModel& model, int variant) { transitions::PlayOnDevice(model, transitions::PlayBlinds, variant); }

void TransRollCurtainBands(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlayRollCurtainBands, direction);
}

void TransRollCurtainRings(AppModel& model, int variant)
{
    transitions::PlayOnDevice(model, transitions::PlayRollCurtainRings, variant);
}

void TransScale(AppModel& model, int variant) { transitions::PlayOnDevice(model, transitions::PlayScale, variant); }

void TransFocusZoom(AppModel& model, int amount) { transitions::PlayOnDevice(model, transitions::PlayFocusZoom, amount); }

void TransFocusZoomClear(AppModel& model) { transitions::PlayOnDevice(model, transitions::PlayFocusZoomClear); }

} // namespace basTransitionD3D
