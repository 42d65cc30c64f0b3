// The sliding, wipe and fade transitions as scripts over a sink.
#include "effects/TransitionGeometry.h"
#include "effects/TransitionRunner.h"
#include "effects/basDirect3D.h"
#include "effects/basTransitionD3D.h"

#include <algorithm>

namespace transitions {

namespace {

// The callers map their direction codes the same way: 0 and 2 move along x in columns, 1 and 3
// along y in rows.
BandAxis AxisOf(const TransGeometry& g, bool columns) { return BandAxis{columns, g.width, g.height}; }

} // namespace

// Each frame paints only 14 strips over what the target already shows, so the still must come
// first and the softness builds up across frames: a strip is painted faintly while the front is 13
// steps away and more strongly each frame after. Directions 0 and 1 start at the near edge, 2 and
// 3 at the far one.
void PlayScrollSoftWipe(const TransGeometry& g, int direction, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis = AxisOf(g, direction == 0 || direction == 2);
    // A step below 1 px would never cross the picture.
    const int t = std::max(1, axis.columns ? g.stepX : g.stepY);
    // The extra frame lets the strips cover the whole extent even when the quotient rounds down:
    // 100 px in steps of 3 gives last = 33, and the strip at 99 paints the final pixel.
    const int last = Round(static_cast<double>(axis.Extent()) / t);
    const int d = direction <= 1 ? 1 : -1;
    const int frames = last + 1;
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int k = 0; k < frames; ++k) {
        const int e = (d > 0 ? k : last - k) * t;
        // Alpha rises from 15 at m = 13 to 255 at m = 1. Strips close to the starting edge skip
        // the faint passes, because the first frame already lies within 13 steps of them.
        for (int m = 13; m >= 1; --m)
            out.Picture(axis.Reveal(static_cast<float>(e + m * t * d), static_cast<float>(t), 275 - 20 * m));
        out.Picture(axis.Reveal(static_cast<float>(e), static_cast<float>(t)));
        out.EndFrame(static_cast<double>(k + 1) / frames);
    }
}

// The old picture is repainted opaquely in every frame, so the new picture's alpha does not add up
// from frame to frame. The 85 steps of 3 end exactly on 255, which is both full opacity and
// progress 1.
void PlayCrossFade(const TransGeometry& g, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
    out.StartPhase(g.durationMs);
    for (int a = 3; a <= 255; a += 3) {
        out.Picture(WholeInto(1, 0, 0, w, h, false));
        SpriteDraw fresh = WholeInto(2, 0, 0, w, h, true);
        fresh.alpha = a;
        out.Picture(fresh);
        out.EndFrame(a / 255.0);
    }
}

void PlayPushPull(const TransGeometry& g, int direction, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis = AxisOf(g, direction == 0 || direction == 2);
    const int s = axis.columns ? g.SlideStep() : 2;
    const int e = axis.Extent();
    const float ef = static_cast<float>(e);
    out.StartPhase(g.durationMs);
    if (direction <= 1) {
        for (int x = 0; x <= e; x += s) {
            const float xf = static_cast<float>(x);
            // Both pictures move as one sheet with the seam at x. At x = 100 of 400, the old
            // picture's first 300 px start at 100 and the new picture's last 100 px fill the space
            // before them.
            out.Picture(axis.Band(1, xf, ef - xf, 0, ef - xf));
            out.Picture(axis.Band(2, 0, xf, ef - xf, xf));
            out.OverlayWhole();
            out.EndFrame(xf / e);
        }
        return;
    }
    // Entering from the far edge the distance moved counts the current frame; it is held at the
    // extent so that the last frame, which passes it when the extent is not a multiple of the
    // step, does not wait beyond the budget.
    int moved = 0;
    for (int x = e; x >= 0; x -= s) {
        // The count runs one step ahead of the seam: with e = 4 and s = 2, x goes 4, 2, 0 while
        // moved goes 2, 4, 6, so the last two frames both report 1.
        moved += s;
        const float xf = static_cast<float>(x);
        out.Picture(axis.Band(1, 0, xf, ef - xf, xf));
        out.Picture(axis.Band(2, xf, ef - xf, 0, ef - xf));
        out.OverlayWhole();
        out.EndFrame(static_cast<double>(std::min(moved, e)) / e);
    }
}

// The old picture is shown once; each larger rectangle then covers the one before it. Source and
// destination have the same size, so the new picture slides in unscaled, and h follows v by the
// ratio H / W so that both sides arrive together.
void PlayDiagonalSlideIn(const TransGeometry& g, int corner, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const float W = static_cast<float>(g.width), H = static_cast<float>(g.height);
    const float r = H / W;
    const int s = (corner == 0 || corner == 2) ? g.SlideStep() : 2;
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int vi = 0; vi <= g.width; vi += s) {
        const float v = static_cast<float>(vi);
        const float h = v * r;
        SpriteDraw d = WholeInto(2, 0, 0, v, h, true);
        d.srcW = v, d.srcH = h;
        switch (corner) {
        // The piece shown comes from the corner opposite to the one it sits in: corner 0 puts the
        // new picture's bottom-right piece at the top left.
        case 0: d.srcX = W - v, d.srcY = H - h; break;
        case 1: d.x = W - v, d.srcY = H - h; break;
        case 2: d.x = W - v, d.y = H - h; break;
        default: d.y = H - h, d.srcX = W - v; break;
        }
        out.Picture(d);
        out.EndFrame(v / W);
    }
}

void PlaySlideIn(const TransGeometry& g, int edge, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis = AxisOf(g, edge == 0 || edge == 2);
    const int s = axis.columns ? g.SlideStep() : 2;
    const int e = axis.Extent();
    const float ef = static_cast<float>(e);
    out.StartPhase(g.durationMs);
    out.RenderStill();
    for (int vi = 0; vi <= e; vi += s) {
        const float v = static_cast<float>(vi);
        if (edge <= 1)
            out.Picture(axis.Band(2, 0, v, ef - v, v, true));
        else
            out.Picture(axis.Band(2, ef - v, v, 0, v, true));
        out.EndFrame(v / ef);
    }
}

// Phase 1 moves the pictures apart until each shows one half; phase 2 moves them back with the new
// picture covering the old. Each phase restarts the clock and runs its own progress from 0 to 1 on
// half the duration.
void PlayAlternate(const TransGeometry& g, int direction, TransSink& out)
{
    if (EmptyTarget(g))
        return;
    const BandAxis axis = AxisOf(g, direction == 0 || direction == 2);
    const int s = axis.columns ? g.SlideStep() : 2;
    const float e = static_cast<float>(axis.Extent());
    // Both phases end at the exact half, also when it is not a whole number of steps, so that
    // phase 2 starts from the picture phase 1 left and ends with the new picture in place.
    const float half = e / 2;
    const bool fromFar = direction <= 1;
    const int budget = g.durationMs / 2;
    for (int phase = 1; phase <= 2; ++phase) {
        out.StartPhase(budget);
        // With an extent of 5 and a step of 2, p takes 0, 2 and 2.5; the test at the end lets the
        // exact half be drawn before the loop stops.
        for (float p = 0;; p = std::min(p + s, half)) {
            if (phase == 1 && fromFar) {
                out.Picture(axis.Band(1, 0, e - p, p, e - p));
                out.Picture(axis.Band(2, e - p, p, e - 2 * p, p));
            } else if (phase == 1) {
                out.Picture(axis.Band(1, p, e - p, 0, e - p));
                out.Picture(axis.Band(2, 0, p, p, p));
            } else if (fromFar) {
                // At p = 0 these bands equal phase 1's last frame: the old picture's second half
                // in the near half, the new picture's first half in the far one.
                out.Picture(axis.Band(1, 0, half - p, half - p, half - p));
                out.Picture(axis.Band(2, half - p, half + p, 0, half + p));
            } else {
                out.Picture(axis.Band(1, half + p, half - p, 2 * p, half - p));
                out.Picture(axis.Band(2, 0, half + p, half - p, half + p));
            }
            out.OverlayWhole();
            out.EndFrame(half > 0 ? p / half : 1.0);
            if (p >= half)
                break;
        }
    }
}

} // namespace transitions

namespace basTransitionD3D {

void TransScrollSoftWipe(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlayScrollSoftWipe, direction);
}

void TransCrossFade(AppModel& model)
{
    transitions::PlayOnDevice(model, transitions::PlayCrossFade);
}

void TransPushPull(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlayPushPull, direction);
}

void TransDiagonalSlideIn(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlayDiagonalSlideIn, direction);
}

void TransSlideIn(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlaySlideIn, direction);
}

void TransAlternate(AppModel& model, int direction)
{
    transitions::PlayOnDevice(model, transitions::PlayAlternate, direction);
}

} // namespace basTransitionD3D
