/*
 * Works out where and how large a picture of W x H appears in a box of SW x SH for each fit mode.
 * The functions only calculate, apart from RandomPosition, which reseeds and advances the shared
 * random generator. FitRectangle holds the aspect-ratio rule that FitRectangleRounded and
 * DrawnSize build on.
 */
#include "render/ScaleModes.h"

#include "platform/Rounding.h"
#include "platform/VbRandom.h"

#include <QTime>
#include <cmath>

namespace render {

int32_t RoundToInt(float v)
{
    // Divisions by a zero size can end up here as NaN or infinity.
    if (!std::isfinite(v))
        return 0;
    return platform::RoundToInt32(static_cast<double>(v)); // saturates at the range's ends
}

FitRectF FitRectangle(float SW, float SH, int32_t W, int32_t H)
{
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    float r = 0;
    int32_t dw = 0;
    int32_t dh = 0;
    // The tighter side sets the ratio. For 800 x 400 in a 400 x 300 box, 1.33 is below 2, so r =
    // 0.5 and the result is 400 x 200 at (0, 50).
    if (h / SH > w / SW) {
        r = SH / h;
        dh = RoundToInt(SH);
        dw = RoundToInt(w * r);
    } else {
        r = SW / w;
        dw = RoundToInt(SW);
        dh = RoundToInt(h * r);
    }
    if (static_cast<float>(dw) > SW)
        dw = RoundToInt(SW);
    if (static_cast<float>(dh) > SH)
        dh = RoundToInt(SH);
    // A box or picture side of 0 can make the ratio 0 or infinite; 1 then keeps the picture's own
    // size.
    if (r == 0.0f || !std::isfinite(r))
        r = 1.0f;
    FitRectF out;
    out.X = (SW - static_cast<float>(dw)) / 2.0f;
    out.Y = (SH - static_cast<float>(dh)) / 2.0f;
    out.Width = w * r;
    out.Height = h * r;
    return out;
}

QRect FitRectangleRounded(float SW, float SH, int32_t W, int32_t H)
{
    const FitRectF f = FitRectangle(SW, SH, W, H);
    return QRect(RoundToInt(f.X), RoundToInt(f.Y), RoundToInt(f.Width), RoundToInt(f.Height));
}

bool FitsNatively(float SW, float SH, int32_t W, int32_t H)
{
    return SW >= static_cast<float>(W) && SH >= static_cast<float>(H);
}

QPoint CentredPosition(float SW, float SH, int32_t W, int32_t H)
{
    return QPoint(RoundToInt((SW - static_cast<float>(W)) / 2.0f), RoundToInt((SH - static_cast<float>(H)) / 2.0f));
}

QPoint RandomPosition(float SW, float SH, int32_t W, int32_t H)
{
    platform::VbRandom& rnd = platform::SharedRandom();
    // Randomize from the clock: the runtime's Timer, seconds since midnight.
    rnd.Randomize(static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
    const float rx = rnd.Next();
    const float ry = rnd.Next();
    // With rx = 0.5, a picture 100 wide in a box of 400 starts at 150. One larger than the box
    // gets a negative offset and so overhangs its left or top edge.
    return QPoint(RoundToInt((SW - static_cast<float>(W)) * rx), RoundToInt((SH - static_cast<float>(H)) * ry));
}

QSize TileCount(float SW, float SH, int32_t W, int32_t H)
{
    if (W <= 0 || H <= 0)
        return QSize(0, 0);
    // The extra tile covers the remainder: 450 / 100 needs 5. An exact 400 / 100 also gives 5, the
    // last lying outside the box.
    return QSize(static_cast<int>(std::floor(SW / static_cast<float>(W))) + 1,
                 static_cast<int>(std::floor(SH / static_cast<float>(H))) + 1);
}

QSize DrawnSize(int32_t mode, float SW, float SH, int32_t W, int32_t H)
{
    switch (mode) {
    case FitCentred:
        if (FitsNatively(SW, SH, W, H))
            return QSize(W, H);
        [[fallthrough]];
    case FitKeepAspect: {
        const FitRectF f = FitRectangle(SW, SH, W, H);
        return QSize(RoundToInt(f.Width), RoundToInt(f.Height));
    }
    case FitStretched:
        return QSize(RoundToInt(SW), RoundToInt(SH));
    // Random and tiled drawing keep the picture's own size, as does an unknown mode.
    default:
        return QSize(W, H);
    }
}

} // namespace render
