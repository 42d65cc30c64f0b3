// Falling curtain, rotating squares, strip curtain and rotate-and-fly.
#include "effects/TransitionFrame.h"
#include "effects/TransitionsCurtainFly.h"
#include "effects/basTransitionD3D.h"

#include <array>
#include <vector>

namespace transframe {

// Bands are counted from the bottom up, and only whole ones fall, so no top is negative. A height
// of 100 with bands of 12 gives 8 bands with tops from 88 up to 4; the 4 px above them belong to
// no band. The band height must be at least 1, as it is a divisor.
FallingBands::FallingBands(int height, int bandHeight)
    : height_(height), bandHeight_(bandHeight),
      falling_(std::min(height / bandHeight, Round(double(height) / bandHeight)))
{
    for (int i = 1; i <= falling_; ++i)
        bands_.push_back({height - i * bandHeight, 1, 0.0f});
}

// Advances the fall by one frame, so call it once per frame with y rising in the curtain's own
// steps; calling it twice would speed the bands up. Band i is released when y reaches (i + 1) band
// heights, the lowest first.
void FallingBands::Fall(int y)
{
    const int released = std::min(y / bandHeight_, falling_);
    for (int i = 0; i < released; ++i) {
        Band& b = bands_[static_cast<size_t>(i)];
        // Speed grows by 0.8 each frame and the offset is rounded to whole pixels each time: from
        // 1 it goes to 2, 4, 6 and 9.
        b.speed += 0.8f;
        b.offset = Round(static_cast<float>(b.offset) + b.speed);
    }
}

bool FallingBands::AllOut() const
{
    // With no bands at all, on a picture lower than one band, this is true at once.
    return std::all_of(bands_.begin(), bands_.end(), [&](const Band& b) { return b.top + b.offset >= height_; });
}

// Runs the fall without drawing to learn the last y before the first frame is paced. Its step of 2
// stepY and band height of 6 stepY must match those in TransFallingCurtain, or the result belongs
// to a different fall.
int FallingCurtainLastY(int height, int stepY)
{
    const int step = 2 * stepY;
    const int partEnd = Round(1.65 * height);
    FallingBands bands(height, 6 * stepY);
    for (int y = 0;; y += step) {
        bands.Fall(y);
        // The height test matters when steps are large for the picture: with height 10 and stepY
        // 10 there are no bands and the first step already passes 1.65 H, yet y has to reach 20
        // for the new picture to be uncovered.
        if (y + step > partEnd && y >= height && bands.AllOut())
            return y;
    }
}

// Gives the width taken from a strip at a phase: it grows over phases 0 to 15, holds at 16 and
// shrinks over 17 to 32. At width 1280 the step is 10, so phase 15 gives 160, a whole strip, and
// phase 32 gives 0. At width 1000 the rounded steps of 8 reach 128 although a strip is 125 wide,
// so the caller has to clamp.
int StripSqueeze(int width, int phase)
{
    // The squeeze is held in whole pixels: every frame's step is rounded on its own.
    const double step = width / 128.0;
    int q = 0;
    for (int e = 0; e <= phase && e <= 15; ++e)
        q = Round(q + step);
    for (int e = 17; e <= phase && e <= 32; ++e)
        q = Round(q - step);
    return q;
}

} // namespace transframe

namespace basTransitionD3D {

using namespace transframe;

namespace {

struct Point {
    int x = 0, y = 0;
};

} // namespace

void TransFallingCurtain(AppModel& model)
{
    StartPhase(model);
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    const int stepY = StepY(model);
    const int bandHeight = 6 * stepY;
    const int lastY = FallingCurtainLastY(h, stepY);
    // On short pictures the last bands are still falling at 1.65 H: the curtain runs on until
    // they have left, in the same budget.
    const double span = std::max(1.65 * h, static_cast<double>(lastY));
    const int budget = Budget(model) + 500;
    FallingBands bands(h, bandHeight);
    for (int y = 0; y <= lastY; y += 2 * stepY) {
        bands.Fall(y);
        Frame(model, budget, y / span, [&] {
            // The new picture below the edge only: the old part covers the rest opaquely.
            const int edge = std::max(0, h - y);
            InPlace(model, 2, 0, static_cast<float>(edge), static_cast<float>(w), static_cast<float>(h - edge), false);
            if (edge > 0)
                InPlace(model, 1, 0, 0, static_cast<float>(w), static_cast<float>(edge), false);
            for (const FallingBands::Band& b : bands.Bands()) {
                // A speed above 0 marks a released band; the others are still part of the old
                // picture above the edge. Release comes just when the edge has risen to the band's
                // top, so the band is drawn over the new picture from its original source rows.
                if (b.speed > 0 && b.top + b.offset < h)
                    Picture(model, 1, 0, static_cast<float>(b.top + b.offset), static_cast<float>(w),
                            static_cast<float>(bandHeight), 0, static_cast<float>(b.top), static_cast<float>(w),
                            static_cast<float>(bandHeight));
            }
            OverlayWhole(model);
        });
    }
}

// Tiles take turns, one starting per frame and each moving for three frames. In variant 1 old
// tiles shrink from their places toward the centre and uncover the new picture; otherwise new
// tiles grow outward from the centre. Each frame is rebuilt from the whole old picture, so settled
// tiles have to be drawn again.
void TransRotatingSquares(AppModel& model, int variant)
{
    StartPhase(model);
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    const TileGrid grid(model, 4);
    const int tw = grid.tw;
    const int th = grid.th;
    // Home in tiles, start as tenths of a tile from the centre, along the spiral.
    struct Entry {
        int hx, hy, ax, ay;
    };
    std::array<Entry, 16> spiral{{{0, 0, -3, -3}, {1, 0, -1, -3}, {2, 0, 1, -3}, {3, 0, 3, -3},
                                  {3, 1, 3, -1},  {3, 2, 3, 1},   {3, 3, 3, 3},  {2, 3, 1, 3},
                                  {1, 3, -1, 3},  {0, 3, -3, 3},  {0, 2, -3, 1}, {0, 1, -2, 0},
                                  {1, 1, -1, -1}, {2, 1, 0, -1},  {2, 2, 1, 0},  {1, 2, -1, 0}}};
    // Reversing the table starts with the inner tiles, so the old picture is taken apart from the
    // middle outward.
    if (variant == 1)
        std::reverse(spiral.begin(), spiral.end());
    std::array<Point, 16> home, start;
    for (size_t k = 0; k < 16; ++k) {
        home[k] = {spiral[k].hx * tw, spiral[k].hy * th};
        start[k] = {Round(w / 2.0 + spiral[k].ax * tw / 10.0), Round(h / 2.0 + spiral[k].ay * th / 10.0)};
    }
    const auto tile = [&](size_t k) { return grid.At(home[k].x, home[k].y); };
    // The factor f sets both the way from start to home and the tile's scale, so a tile at 0.45 is
    // 45% of the way and 45% of full size.
    const auto drawToward = [&](size_t k, int which, float f) {
        const float x = static_cast<float>(Round(start[k].x + (home[k].x - start[k].x) * f));
        const float y = static_cast<float>(Round(start[k].y + (home[k].y - start[k].y) * f));
        tile(k).Draw(model, which, x, y, f, f);
    };
    const auto inPlace = [&](size_t k) {
        tile(k).Draw(model, 2, static_cast<float>(home[k].x), static_cast<float>(home[k].y), 1, 1);
    };
    const int budget = Budget(model) + 200;
    // Tile 16 starts at step 16 and settles three steps later, which gives 19 frames.
    for (int s = 1; s <= 19; ++s) {
        Frame(model, budget, s / 19.0, [&] {
            Whole(model, 1);
            for (int k = 1; k <= 16; ++k) {
                const int e = s - k;
                const auto at = static_cast<size_t>(k - 1);
                if (e >= 0 && e < 3) {
                    if (variant == 1) {
                        inPlace(at);
                        drawToward(at, 1, 0.15f * static_cast<float>(3 - e));
                    } else {
                        drawToward(at, 2, 0.15f * static_cast<float>(e + 1));
                    }
                } else if (e == 3) {
                    // Just one k per frame has e == 3, and it redraws all the tiles settled so
                    // far. It comes before the moving ones in the loop, so those stay on top: at s
                    // = 10, tile 7 restores tiles 1 to 7, then 8, 9 and 10 are drawn in motion.
                    for (size_t j = 0; j <= at; ++j)
                        inPlace(j);
                }
            }
            OverlayWhole(model);
        });
    }
}

// Strips turn over one after another, the old picture narrowing to nothing and the new one
// widening in its place. Frames touch only the strips in motion and rely on the rest of the target
// staying as it was, so the still has to be shown first. Variant 1 runs from right to left.
void TransRollCurtainStrips(AppModel& model, int variant)
{
    StartPhase(model);
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const auto h = static_cast<float>(Height(model));
    // Strip i spans from its rounded left edge to its neighbour's on the right (or the picture's
    // edge), so that the strips tile the picture: strips of W / 8 from rounded edges overlapped by
    // a pixel, and a strip's clearing blackened its finished neighbour's edge.
    std::array<int, 8> left{}, right{};
    for (int i = 1; i <= 8; ++i)
        left[static_cast<size_t>(i - 1)] = variant == 1 ? Round(w - i * (w / 8.0)) : Round((i - 1) * (w / 8.0));
    for (size_t i = 0; i < 8; ++i) {
        if (variant == 1)
            right[i] = i == 0 ? w : left[i - 1];
        else
            right[i] = i == 7 ? w : left[i + 1];
    }
    basDirect3D::RenderStill(model);
    const int budget = Budget(model);
    for (int f = 1; f <= 81; ++f) {
        Frame(model, budget, f / 81.0, [&] {
            for (int i = 1; i <= 8; ++i) {
                // Strip i starts at frame 6i and settles at 6i + 33, so strip 8 ends on frame 81,
                // the last one. At e = 16 nothing is drawn and the strip stays fully squeezed.
                const int e = f - 6 * i;
                const int l = left[static_cast<size_t>(i - 1)];
                const int r = right[static_cast<size_t>(i - 1)];
                const auto fl = static_cast<float>(l);
                const auto width = static_cast<float>(r - l);
                if ((e >= 0 && e <= 15) || (e >= 17 && e <= 32)) {
                    const d3d::RECT strip{l, 0, r, Height(model)};
                    // The squeezed picture is narrower than its strip, so without this clear the
                    // wider drawing of the frame before would show at both sides.
                    Clear(model, 0, &strip);
                    // Where the steps round up (below 128 px, or a step of 1.5 px) they pass the strip.
                    const auto q = static_cast<float>(std::clamp(StripSqueeze(w, e), 0, r - l));
                    // Half of q goes to each side, which keeps the narrowed picture centred while
                    // the source remains the full strip.
                    Picture(model, e <= 15 ? 1 : 2, fl + q / 2, 0, width - q, h, fl, 0, width, h);
                    basDirect3D::DrawFrameOverlay(model, fl, 0, width, h);
                } else if (e == 33) {
                    InPlace(model, 2, fl, 0, width, h, true);
                }
            }
        });
    }
}

// Old tiles leave their places, gather on two small circles at the centre, pause, then spiral
// outward over the new picture. The first 12 tiles are the grid's border and use the outer circle;
// the last 4 are the middle and use the inner one. This order must hold in the homes table,
// because the loops split at index 12.
void TransRotateFly(AppModel& model, int variant)
{
    StartPhase(model);
    if (EmptyTarget(model))
        return;
    const int w = Width(model);
    const int h = Height(model);
    const TileGrid grid(model, 4);
    const int tw = grid.tw;
    const int th = grid.th;
    // Home as halves of the picture plus tiles: x = cx W/2 + ox tw, y = cy H/2 + oy th.
    struct Entry {
        int cx, ox, cy, oy;
    };
    constexpr std::array<Entry, 16> homes{{{1, 1, 0, 0},
                                           {1, 0, 0, 0},
                                           {1, -1, 0, 0},
                                           {0, 0, 0, 0},
                                           {0, 0, 1, -1},
                                           {0, 0, 1, 0},
                                           {0, 0, 1, 1},
                                           {1, -1, 1, 1},
                                           {1, 0, 1, 1},
                                           {1, 1, 1, 1},
                                           {1, 1, 1, 0},
                                           {1, 1, 1, -1},
                                           {1, 0, 1, -1},
                                           {1, -1, 1, -1},
                                           {1, -1, 1, 0},
                                           {1, 0, 1, 0}}};
    std::array<Point, 16> home, circle;
    for (size_t k = 0; k < 16; ++k) {
        home[k] = {Round(homes[k].cx * w / 2.0 + homes[k].ox * tw), Round(homes[k].cy * h / 2.0 + homes[k].oy * th)};
    }
    // The radii are half and a quarter of a tile's diagonal: tiles of 80 x 60 give 50 and 25.
    const int r1 = Round(std::sqrt(std::pow(tw / 2.0, 2) + std::pow(th / 2.0, 2)));
    const int r2 = Round(std::sqrt(std::pow(tw / 4.0, 2) + std::pow(th / 4.0, 2)));
    // Sine on x and cosine on y put this first angle at the upper right, where the first home
    // lies. The steps, about a twelfth and a quarter of a turn, then go round in the same sense as
    // the homes.
    float theta = 2.355f;
    for (size_t k = 0; k < 12; ++k, theta += 0.525f)
        circle[k] = {Round(r1 * std::sin(theta) + w / 2.0), Round(r1 * std::cos(theta) + h / 2.0)};
    theta = 2.355f;
    for (size_t k = 12; k < 16; ++k, theta += 1.575f)
        circle[k] = {Round(r2 * std::sin(theta) + w / 2.0), Round(r2 * std::cos(theta) + h / 2.0)};
    const auto tile = [&](size_t k) { return grid.At(home[k].x, home[k].y); };

    // Gathering on the circles, shrinking to a quarter.
    for (int s = 1; s <= 20; ++s) {
        Frame(model, 300, s / 20.0, [&] {
            Whole(model, 2);
            // The scale starts near one half and ends at 20 / 80 = 0.25, the size at which the
            // spiral takes over.
            const float scale = static_cast<float>(40 - s) / 80;
            for (size_t k = 0; k < 16; ++k) {
                const float x = home[k].x + static_cast<float>((circle[k].x - home[k].x) * s) / 20;
                const float y = home[k].y + static_cast<float>((circle[k].y - home[k].y) * s) / 20;
                tile(k).Draw(model, 1, x, y, scale, scale);
            }
            OverlayWhole(model);
        });
    }
    platform::Clock().WaitMs(300);

    // Spiralling out while growing.
    constexpr float low = 2.355f;
    constexpr float high = 14.42f; // 8.14 + 6.28
    const float steps = std::fabs(high - low) / 0.1f;
    const int budget = Budget(model) - 300;
    // Restarting the clock here keeps the gathering and the pause out of the spiral's budget. A
    // duration under 300 makes that budget negative, which Frame treats as no waiting.
    StartPhase(model);
    int f = 0;
    const auto frame = [&](float angle) {
        ++f;
        // Reach follows the frame count, not the angle, so the tiles move outward and grow in both
        // variants while only the turning sense differs. There are about 120.65 steps, so a last
        // frame 121 slightly exceeds 1, and Frame caps the progress.
        const float reach = static_cast<float>(f) / steps;
        Frame(model, budget, reach, [&] {
            Whole(model, 2);
            const float scale = (2 * reach + 1) / 4;
            for (size_t k = 0; k < 16; ++k) {
                const bool outer = k < 12;
                const int distance = Round(reach * (outer ? w : w - (r1 - r2)));
                // Spreads the directions evenly over a full turn, in twelfths for the border tiles
                // and quarters for the middle ones.
                const float turn = outer ? static_cast<float>(k + 1) / 12 : static_cast<float>(k - 11) / 4;
                const float alpha = angle + turn * 6.28f;
                const float x = static_cast<float>(Round(circle[k].x + distance * std::cos(alpha)));
                const float y = static_cast<float>(Round(circle[k].y + distance * std::sin(alpha)));
                tile(k).Draw(model, 1, x, y, scale, scale);
            }
            OverlayWhole(model);
        });
    };
    if (variant == 1) {
        for (float angle = high; angle >= low; angle -= 0.1f)
            frame(angle);
    } else {
        for (float angle = low; angle <= high; angle += 0.1f)
            frame(angle);
    }
}

} // namespace basTransitionD3D
