#pragma once
// Helpers of the transitions that draw straight through the frame loop (rolling, centre scroll,
// page peel, gather-scatter, negative, falling curtain, rotating squares, strip curtain and
// rotate-fly): phases, paced frames, framed and clipped draws, clears.
#include "effects/basDirect3D.h"
#include "platform/Rounding.h"
#include "platform/SoftD3D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace transframe {

inline int Round(double v) { return platform::RoundToInt32(v); }

inline int Width(const AppModel& m) { return m.D3D.D3DTargetWidth; }
inline int Height(const AppModel& m) { return m.D3D.D3DTargetHeight; }
inline int Budget(const AppModel& m) { return m.Editor.TransitionDuration; }
// A strip step below 1 px would never advance.
inline int StepX(const AppModel& m) { return std::max(1, m.D3D.TransitionStepX); }
inline int StepY(const AppModel& m) { return std::max(1, m.D3D.TransitionStepY); }

// Nothing plays on a target without pixels.
inline bool EmptyTarget(const AppModel& m) { return Width(m) < 1 || Height(m) < 1; }

inline void StartPhase(AppModel& m) { m.D3D.TransitionStart = basDirect3D::timeGetTime(); }

// One paced frame of the current phase. A progress past 1 (a last step rounded up) is held at 1
// so that the last frame never waits past the budget; a negative budget never waits.
template <class Draw>
void Frame(AppModel& m, int budgetMs, double progress, Draw&& draw)
{
    basDirect3D::PlayFrame(m, m.D3D.TransitionStart, std::max(0, budgetMs), std::min(progress, 1.0),
                           std::forward<Draw>(draw));
}

inline void Picture(AppModel& m, int which, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                    int alpha = 255)
{
    basDirect3D::DrawPicture(m, x, y, w, h, which, alpha, sx, sy, sw, sh, false);
}

// A draw with the frame overlay over the rectangle it covers (given by its corners also where the
// picture is drawn mirrored, with a negative destination size).
inline void PictureFramed(AppModel& m, int which, float x, float y, float w, float h, float sx, float sy, float sw,
                          float sh, int alpha = 255)
{
    Picture(m, which, x, y, w, h, sx, sy, sw, sh, alpha);
    if (w != 0 && h != 0 && sw != 0 && sh != 0)
        basDirect3D::DrawFrameOverlay(m, std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
}

// A piece of a picture in its own place.
inline void InPlace(AppModel& m, int which, float x, float y, float w, float h, bool framed)
{
    if (framed)
        PictureFramed(m, which, x, y, w, h, x, y, w, h);
    else
        Picture(m, which, x, y, w, h, x, y, w, h);
}

inline void Whole(AppModel& m, int which, int alpha = 255, bool framed = false)
{
    basDirect3D::DrawPicture(m, 0, 0, static_cast<float>(Width(m)), static_cast<float>(Height(m)), which, alpha, 0, 0,
                             0, 0, framed);
}

inline void OverlayWhole(AppModel& m)
{
    basDirect3D::DrawFrameOverlay(m, 0, 0, basDirect3D::FrameToEdge, basDirect3D::FrameToEdge);
}

// Clears the whole target (rect null) or a rectangle to an opaque colour 0xRRGGBB.
inline void Clear(AppModel& m, d3d::D3DCOLOR colour, const d3d::RECT* rect = nullptr)
{
    if (m.D3D.D3DDevice)
        m.D3D.D3DDevice->Clear(rect ? 1 : 0, rect, d3d::D3DCLEAR_TARGET, colour, 1.0f, 0);
}

// A tile of the pictures: source (sx, sy, sw, sh) shown at a scale. Tiles of a rounded-up size
// reach past the picture; they are cut at its edge and their drawn size shrinks with them.
struct Tile {
    float sx = 0, sy = 0, sw = 0, sh = 0;

    // Cut at the picture's right and bottom edges; empty when nothing of it lies inside.
    Tile Inside(int width, int height) const
    {
        Tile t = *this;
        t.sw = std::min(sw, static_cast<float>(width) - sx);
        t.sh = std::min(sh, static_cast<float>(height) - sy);
        return t;
    }
    bool Empty() const { return !(sw > 0) || !(sh > 0); }

    // Draws the tile at (x, y) at scale (kx, ky) of its full size.
    void Draw(AppModel& m, int which, float x, float y, float kx, float ky) const
    {
        const Tile t = Inside(Width(m), Height(m));
        if (!t.Empty())
            Picture(m, which, x, y, t.sw * kx, t.sh * ky, t.sx, t.sy, t.sw, t.sh);
    }
};

// The size of the tiles of an n x n grid over the target: round(W / n) x round(H / n).
struct TileGrid {
    int tw = 0, th = 0;

    TileGrid(const AppModel& m, int n) : tw(Round(Width(m) / double(n))), th(Round(Height(m) / double(n))) {}
    // The tile whose top-left corner is at (x, y) of the picture.
    Tile At(int x, int y) const
    {
        return Tile{static_cast<float>(x), static_cast<float>(y), static_cast<float>(tw), static_cast<float>(th)};
    }
};

} // namespace transframe
