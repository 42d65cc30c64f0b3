#pragma once
// Small geometry shared by the transition scripts.
#include "effects/TransitionScript.h"
#include "platform/Rounding.h"

namespace transitions {

inline int Round(double v) { return platform::RoundToInt32(v); }

// Nothing to animate (and every progress would divide by 0).
inline bool EmptyTarget(const TransGeometry& g) { return g.width < 1 || g.height < 1; }

// A full-length strip across the target: a column band (along x) or a row band (along y).
// Destination and source differ only along the strip's axis.
struct BandAxis {
    bool columns = true;
    int width = 0;
    int height = 0;

    int Extent() const { return columns ? width : height; }
    SpriteDraw Band(int which, float at, float length, float srcAt, float srcLength,
                    bool withFrame = false) const
    {
        SpriteDraw d;
        d.which = which;
        d.withFrame = withFrame;
        if (columns) {
            d.x = at, d.y = 0, d.w = length, d.h = static_cast<float>(height);
            d.srcX = srcAt, d.srcY = 0, d.srcW = srcLength, d.srcH = static_cast<float>(height);
        } else {
            d.x = 0, d.y = at, d.w = static_cast<float>(width), d.h = length;
            d.srcX = 0, d.srcY = srcAt, d.srcW = static_cast<float>(width), d.srcH = srcLength;
        }
        return d;
    }
    // The new picture revealed in place.
    SpriteDraw Reveal(float at, float length, int alpha = 255) const
    {
        SpriteDraw d = Band(2, at, length, at, length, true);
        d.alpha = alpha;
        return d;
    }
};

// The whole picture, alpha 255, into a destination rectangle.
inline SpriteDraw WholeInto(int which, float x, float y, float w, float h, bool withFrame)
{
    SpriteDraw d;
    d.which = which;
    d.x = x, d.y = y, d.w = w, d.h = h;
    d.withFrame = withFrame;
    return d;
}

// A rectangle of the new picture revealed in place.
inline SpriteDraw RevealRect(float x, float y, float w, float h)
{
    SpriteDraw d = WholeInto(2, x, y, w, h, true);
    d.srcX = x, d.srcY = y, d.srcW = w, d.srcH = h;
    return d;
}

} // namespace transitions
