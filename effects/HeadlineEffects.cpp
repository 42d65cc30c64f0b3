// The nine headline effects: a common preparation (the still, the text texture, the preparation
// time taken off the first phase), then their phases of paced frames.
#include "effects/basFontEffectD3D.h"

#include "effects/basDirect3D.h"
#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace basFontEffectD3D {

namespace {

using basDirect3D::FrameToEdge;

int32_t R(double v) { return platform::RoundToInt32(v); }

struct Box {
    int X = 0, Y = 0, W = 0, H = 0;
};

platform::FrameClock& Clock() { return platform::Clock(); }

// Steps 1 to 8 of every effect; restartClock false leaves the phase start to the caller (shake).
// withBox runs once the rectangle is known, with the still on screen, and counts as preparation.
Box Prepare(AppModel& model, const HeadlineText& h, int capMs, bool restartClock = true,
            const std::function<void(const Box&)>& withBox = {})
{
    D3DState& d = model.D3D;
    const TextStyle& st = model.Styles;
    d.TextEffectStart = basDirect3D::timeGetTime();
    basDirect3D::RenderStill(model);
    const QRectF rect = basDirect3D::ClampToBackBuffer(model, h.Rect);
    const Box b{R(rect.x()), R(rect.y()), R(rect.width()), R(rect.height())};
    if (withBox)
        withBox(b);
    Clock().PumpOnce();
    basDirect3D::CreateTextTexture(model, h.Text, st.fFontAlign[HeadlineSlot], st.fFontName[HeadlineSlot],
                                   st.fFontSize[HeadlineSlot] * static_cast<double>(h.Scale),
                                   st.fFontStyle[HeadlineSlot], rect,
                                   R(st.fBorderWidth[HeadlineSlot] * static_cast<double>(h.Scale)),
                                   st.fFontPattern[HeadlineSlot], false, h.StartColour, h.EndColour, h.BorderColour);
    Clock().PumpOnce();
    const int64_t prep = basDirect3D::timeGetTime() - d.TextEffectStart;
    d.TextPrepMs = (prep > capMs || prep < 0) ? 0 : static_cast<int32_t>(prep);
    if (restartClock)
        d.TextEffectStart = basDirect3D::timeGetTime();
    return b;
}

void Restart(AppModel& model) { model.D3D.TextEffectStart = basDirect3D::timeGetTime(); }

// A frame of the usual kind: the whole photo, the text, the whole frame overlay.
template <class Text>
void Frame(AppModel& model, int budget, double progress, Text&& text)
{
    basDirect3D::PlayFrame(model, model.D3D.TextEffectStart, budget, progress, [&] {
        basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(model.D3D.D3DTargetWidth),
                                 static_cast<float>(model.D3D.D3DTargetHeight), 1, 255, 0, 0, 0, 0, false);
        text();
        basDirect3D::DrawFrameOverlay(model, 0, 0, FrameToEdge, FrameToEdge);
    });
}

// One unpaced frame (the closing still with the text in place).
template <class Text>
void LoneFrame(AppModel& model, Text&& text)
{
    basDirect3D::DrawFrame(model, [&] {
        basDirect3D::DrawPicture(model, 0, 0, static_cast<float>(model.D3D.D3DTargetWidth),
                                 static_cast<float>(model.D3D.D3DTargetHeight), 1, 255, 0, 0, 0, 0, false);
        text();
        basDirect3D::DrawFrameOverlay(model, 0, 0, FrameToEdge, FrameToEdge);
    });
    Clock().PumpOnce();
}

float F(const Box&, int v) { return static_cast<float>(v); }

// The text at its place with its own size.
void TextInPlace(AppModel& model, const Box& b)
{
    basDirect3D::DrawText(model, F(b, b.X), F(b, b.Y), F(b, b.W), F(b, b.H), 0, 255, 0, 0, F(b, b.W), F(b, b.H));
}

// The text scaled by s about the rectangle's centre.
void ScaledText(AppModel& model, const Box& b, double s)
{
    basDirect3D::DrawText(model, static_cast<float>(b.X - b.W * (s - 1) / 2), static_cast<float>(b.Y - b.H * (s - 1) / 2),
                          static_cast<float>(b.W * s), static_cast<float>(b.H * s), 0, 255, 0, 0, F(b, b.W),
                          F(b, b.H));
}

int FirstBudget(const AppModel& model, int budget) { return std::max(0, budget - model.D3D.TextPrepMs); }

} // namespace

void TextFadeIn(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 900);
    const int budget = FirstBudget(model, 900);
    for (int n = 1; n <= 26; ++n) {
        const int alpha = 5 + 10 * (n - 1);
        Frame(model, budget, n / 26.0, [&] {
            basDirect3D::DrawText(model, F(b, b.X), F(b, b.Y), F(b, b.W), F(b, b.H), 0, alpha, 0, 0, 0, 0);
        });
    }
}

void TextWipeLeftToRight(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 800);
    const int budget = FirstBudget(model, 800);
    int u = 0;
    for (int c = b.X; c <= b.X + b.W; c += 2, u += 2) {
        // A zero-width text has one column and nothing to pace by.
        const double progress = b.W > 0 ? static_cast<double>(c - b.X) / b.W : 1.0;
        basDirect3D::PlayFrame(model, model.D3D.TextEffectStart, budget, progress, [&] {
            basDirect3D::DrawPicture(model, F(b, c), F(b, b.Y), 2, F(b, b.H), 1, 255, F(b, c), F(b, b.Y), 2, F(b, b.H),
                                     false);
            basDirect3D::DrawText(model, F(b, c), F(b, b.Y), 2, F(b, b.H), 0, 255, F(b, u), 0, 2, F(b, b.H));
            basDirect3D::DrawFrameOverlay(model, F(b, c), F(b, b.Y), 2, F(b, b.H));
        });
    }
}

void TextSlideIn(AppModel& model, const HeadlineText& h, int direction)
{
    const Box b = Prepare(model, h, 850);
    const int budget = FirstBudget(model, 900);
    const D3DState& d = model.D3D;
    int from = 0, to = 0, step = 4;
    switch (direction) {
    case 1: from = -b.H, to = b.Y, step = 4; break;
    case 2: from = d.D3DTargetWidth, to = b.X, step = -4; break;
    case 3: from = d.D3DTargetHeight, to = b.Y, step = -4; break;
    default: from = -b.W, to = b.X, step = 4; break;
    }
    const bool horizontal = direction == 0 || direction == 2;
    const int distance = std::abs(to - from);
    auto textAt = [&](int p) {
        const int x = horizontal ? p : b.X;
        const int y = horizontal ? b.Y : p;
        basDirect3D::DrawText(model, F(b, x), F(b, y), F(b, b.W), F(b, b.H), 0, 255, 0, 0, F(b, b.W), F(b, b.H));
    };
    int frames = 0;
    // A counted loop: p stops at the last value that does not pass the target.
    for (int p = from; step > 0 ? p <= to : p >= to; p += step) {
        const double progress = distance > 0 ? static_cast<double>(std::abs(p - from)) / distance : 1.0;
        Frame(model, budget, progress, [&] { textAt(p); });
        ++frames;
    }
    // A start that already lies past the target (a text outside the canvas) or on it: one frame
    // with the text in place rather than none.
    if (frames == 0)
        Frame(model, budget, 1.0, [&] { textAt(to); });
}

void TextShake(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 600, false);
    // The first frame shows the text at its place; it is not paced (it has no progress value).
    LoneFrame(model, [&] { TextInPlace(model, b); });
    Clock().WaitMs(300);
    Restart(model);
    const int budget = FirstBudget(model, 600);
    int hundredths = 0; // f = 1 + hundredths / 100, exactly 1.0 at the end
    for (int n = 1; n <= 30; ++n) {
        hundredths += (n <= 10 || (n >= 21 && n <= 25)) ? 1 : -1;
        const double f = 1.0 + hundredths / 100.0;
        Frame(model, budget, n / 30.0, [&] {
            basDirect3D::DrawText(model, static_cast<float>(b.X - b.W * (f - 1) / 2), F(b, b.Y),
                                  static_cast<float>(b.W * f), F(b, b.H), 0, 255, 0, 0, F(b, b.W), F(b, b.H));
        });
    }
}

void TextStretchIn(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 400);
    // Factors in whole hundredths (height) and thousandths (offset) so that they end exactly.
    int heightH = 15;
    const int budget = FirstBudget(model, 500);
    for (int i = 0; i <= 10; ++i) {
        if (i % 2 == 0)
            heightH += 5;
        const double w = (20 - i) / 10.0;
        const double hf = heightH / 100.0;
        Frame(model, budget, (i + 1) / 11.0, [&] {
            basDirect3D::DrawText(model, static_cast<float>(b.X - 0.1 * b.W), static_cast<float>(b.Y + b.H * (1 - hf) / 2),
                                  static_cast<float>(b.W * w), static_cast<float>(b.H * hf), 0, 255, 0, 0, F(b, b.W),
                                  F(b, b.H));
        });
    }
    // The second phase goes on from the height the first reached (0.45): it grows to full height
    // in its 14 frames, so the text ends whole.
    Restart(model);
    int offsetT = -100;
    for (int n = 1; n <= 14; ++n) {
        offsetT += (n <= 7 || n >= 13) ? 25 : -25;
        heightH = std::min(100, heightH + 4);
        const double x = offsetT / 1000.0;
        const double hf = heightH / 100.0;
        Frame(model, 400, n / 14.0, [&] {
            basDirect3D::DrawText(model, static_cast<float>(b.X + b.W * x), static_cast<float>(b.Y + b.H * (1 - hf) / 2),
                                  F(b, b.W), static_cast<float>(b.H * hf), 0, 255, 0, 0, F(b, b.W), F(b, b.H));
        });
    }
}

namespace {

// Phases of scaled draws: scales in hundredths, the divisor of the progress and the budget.
struct ScalePhase {
    std::vector<int> Hundredths;
    int Divisor;
    int Budget; // < 0: the first phase, budget -Budget less the preparation
};

void PlayScalePhases(AppModel& model, const Box& b, const std::vector<ScalePhase>& phases)
{
    bool first = true;
    for (const ScalePhase& ph : phases) {
        if (!first)
            Restart(model);
        const int budget = ph.Budget < 0 ? FirstBudget(model, -ph.Budget) : ph.Budget;
        first = false;
        int n = 0;
        for (int s : ph.Hundredths) {
            ++n;
            Frame(model, budget, static_cast<double>(n) / ph.Divisor, [&] { ScaledText(model, b, s / 100.0); });
        }
    }
    Clock().WaitMs(30);
    LoneFrame(model, [&] { TextInPlace(model, b); });
}

std::vector<int> Range(int from, int to, int step)
{
    std::vector<int> v;
    for (int s = from; step > 0 ? s <= to : s >= to; s += step)
        v.push_back(s);
    return v;
}

} // namespace

void TextZoomIn(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 400);
    PlayScalePhases(model, b,
                    {{Range(10, 120, 10), 12, -480}, {Range(115, 90, -5), 5, 150}, {{95, 100, 105}, 3, 180}});
}

void TextZoomOut(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 350);
    PlayScalePhases(model, b,
                    {{Range(300, 80, -20), 11, -350},
                     {{90, 100, 110, 120}, 4, 160},
                     {{110, 100, 90}, 3, 165},
                     {{95, 105}, 2, 140}});
}

void TextJumpOut(AppModel& model, const HeadlineText& h)
{
    const Box b = Prepare(model, h, 400);
    int v = 0;
    auto phase = [&](int budget, int startHundredths, int stepHundredths, int firstDivisor, int secondDivisor) {
        for (int n = 1; n <= 12; ++n) {
            v += (n <= 3 || (n >= 7 && n <= 9)) ? 1 : -1;
            const int d = n <= 6 ? firstDivisor : secondDivisor;
            const double s = (startHundredths + stepHundredths * n) / 100.0;
            Frame(model, budget, n / 12.0, [&] {
                basDirect3D::DrawText(model, static_cast<float>(b.X - b.W * (s - 1) / 2),
                                      static_cast<float>(b.Y - static_cast<double>(b.H) * v / d),
                                      static_cast<float>(b.W * s), static_cast<float>(b.H * s), 0, 255, 0, 0, F(b, b.W),
                                      F(b, b.H));
            });
        }
    };
    phase(FirstBudget(model, 400), 100, 2, 6, 3);
    Clock().WaitMs(250);
    Restart(model);
    phase(350, 124, -2, 3, 6);
}

int GatherTileSize(int width)
{
    if (width <= 200)
        return 2;
    if (width > 1400)
        return 16;
    return 2 * ((width - 1) / 200 + 1);
}

GatherTiles MakeGatherTiles(int x, int y, int w, int h)
{
    GatherTiles g;
    const int t = GatherTileSize(w);
    g.TileSize = t;
    if (w <= 0 || h <= 0)
        return g;
    // Tile counts: each side's count rounded, then multiplied (61 x 15 with 2-px tiles: 30 x 8).
    const int64_t n = platform::RoundHalfEven(static_cast<double>(w) / t) * platform::RoundHalfEven(static_cast<double>(h) / t);
    const int64_t m =
        platform::RoundHalfEven(2.0 * w / t) * platform::RoundHalfEven(2.0 * h / t);
    auto fill = [t](int64_t count, int wrap, auto&& put) {
        int cx = 0, cy = 0;
        for (int64_t i = 0; i < count; ++i) {
            put(cx, cy);
            if (cx + t >= wrap) {
                cx = 0;
                cy += t;
            } else {
                cx += t;
            }
        }
    };
    fill(n, w, [&](int cx, int cy) { g.Home.emplace_back(cx, cy); });
    std::vector<QPoint> cells;
    fill(m, 2 * w, [&](int cx, int cy) { cells.emplace_back(R(x - w / 2.0 + cx), R(y - h / 2.0 + cy)); });
    const std::vector<int32_t> order = basPubicSubs::RandomPermutation(0, static_cast<int32_t>(m - 1));
    for (size_t i = 0; i < g.Home.size(); ++i)
        g.Start.push_back(i < order.size() ? cells[static_cast<size_t>(order[i])] : QPoint(x, y) + g.Home[i]);
    return g;
}

void TextGather(AppModel& model, const HeadlineText& h)
{
    // The tile tables are part of the preparation: made over the still, before the text texture.
    GatherTiles g;
    const Box b = Prepare(model, h, 885, true, [&](const Box& box) { g = MakeGatherTiles(box.X, box.Y, box.W, box.H); });
    const int budget = FirstBudget(model, 885);
    const float t = static_cast<float>(g.TileSize);
    for (int k = 1; k <= 19; ++k) {
        Frame(model, budget, k / 19.0, [&] {
            for (size_t i = 0; i < g.Home.size(); ++i) {
                const QPoint s = g.Start[i];
                const QPoint home = g.Home[i];
                const int px = R(s.x() + static_cast<double>((b.X + home.x() - s.x()) * k) / 20.0);
                const int py = R(s.y() + static_cast<double>((b.Y + home.y() - s.y()) * k) / 20.0);
                basDirect3D::DrawText(model, static_cast<float>(px), static_cast<float>(py), t, t, 0, 255,
                                      static_cast<float>(home.x()), static_cast<float>(home.y()), t, t);
            }
        });
    }
    Clock().WaitMs(35);
    LoneFrame(model, [&] {
        basDirect3D::DrawText(model, F(b, b.X), F(b, b.Y), F(b, b.W), F(b, b.H), 0, 255, 0, 0, 0, 0);
    });
}

bool PlayHeadlineEffect(AppModel& model, int index, const HeadlineText& h, int direction)
{
    switch (index) {
    case 0: TextFadeIn(model, h); return true;
    case 1: TextWipeLeftToRight(model, h); return true;
    case 2: TextSlideIn(model, h, direction); return true;
    case 3: TextShake(model, h); return true;
    case 4: TextStretchIn(model, h); return true;
    case 5: TextZoomIn(model, h); return true;
    case 6: TextZoomOut(model, h); return true;
    case 7: TextJumpOut(model, h); return true;
    case 8: TextGather(model, h); return true;
    default: return false;
    }
}

} // namespace basFontEffectD3D
