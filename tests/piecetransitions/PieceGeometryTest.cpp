// One chosen middle frame of each band, strip and tile transition read by pixels: where the band,
// the soft edges, the page back, the tiles, the fallen bands, the squeezed strips and the flying
// tiles are, at an even and an odd preview size.
#include "PieceFixture.h"

#include <QPoint>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

int Round(double v) { return static_cast<int>(platform::RoundHalfEven(v)); }

using VariantSize = std::tuple<int, QSize>;

class Geometry : public PiecePlay, public ::testing::WithParamInterface<VariantSize> {
protected:
    Geometry() : PiecePlay(std::get<1>(GetParam())) {}
    int Variant() const { return std::get<0>(GetParam()); }
    void PlayRow(int listIndex) { Play({"", listIndex, Variant(), 0}); }
    const QImage& FrameAt(size_t i)
    {
        EXPECT_LT(i, Frames().size());
        return Frames()[std::min(i, Frames().size() - 1)];
    }
};

class RollingGeometry : public Geometry {};
class TwoWayGeometry : public Geometry {};

std::string Name(const ::testing::TestParamInfo<VariantSize>& info)
{
    return SizedName("v" + std::to_string(std::get<0>(info.param)), std::get<1>(info.param));
}

const auto Sizes = ::testing::Values(QSize(96, 72), QSize(101, 75));

TEST_P(RollingGeometry, BandShowsTheNewPictureMirroredAtItsEdge)
{
    PlayRow(7);
    const bool rows = Variant() % 2 == 1;
    const bool forward = Variant() < 2;
    const int extent = rows ? H() : W();
    const int band = 40; // 40 strips of 1 px
    const int x = forward ? extent - band - 2 : band + 2;
    // Frame 0 is the still; moving forward frame 1 + i has the band's edge at i, moving back frame
    // n at round(extent) - n + 1.
    const QImage& frame = FrameAt(static_cast<size_t>(forward ? 1 + x : extent - x + 1));
    EXPECT_EQ(CountBad(frame,
                       [&](int px, int py, QRgb p) {
                           const int c = rows ? py : px;
                           const bool laid = forward ? c <= x - band : c >= x + band;
                           const bool mirrored = forward ? (c > x - band && c < x) : (c >= x && c < x + band);
                           const int from = mirrored ? 2 * x - 1 - c : c;
                           return rows ? Shows(p, px, from, laid || mirrored) : Shows(p, from, py, laid || mirrored);
                       },
                       "rolling band"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Directions, RollingGeometry, ::testing::Combine(::testing::Range(0, 4), Sizes), Name);

TEST_P(TwoWayGeometry, CentreScrollOpensTwoStripsEachWayPerFrame)
{
    PlayRow(2);
    const bool rows = Variant() == 1;
    const int extent = rows ? H() : W();
    const int t = 2;
    const int k = Round(extent / double(t) / 2);
    const int j = 4; // the fifth frame after the still
    const int lo = (k - 2 * j - 1) * t;
    const int hi = (k + 2 * j + 2) * t;
    EXPECT_EQ(CountBad(FrameAt(1 + j),
                       [&](int x, int y, QRgb p) {
                           const int c = rows ? y : x;
                           if (qRed(p) != x || qGreen(p) != y)
                               return false; // every strip is drawn in place
                           if (c >= lo && c < hi)
                               return qBlue(p) == 255;
                           if (c < lo - 12 * t || c >= hi + 12 * t)
                               return qBlue(p) == 0;
                           return qBlue(p) > 0; // the soft edges
                       },
                       "centre scroll"),
              0);
}

TEST_P(TwoWayGeometry, PagePeelFoldsAPaleMirrorOverTheOldPicture)
{
    PlayRow(18);
    const bool rows = Variant() == 1;
    const int y = 20;
    const int step = 2;
    const auto pale = [](int v) { return (v * 155 + 255 * 100 + 127) / 255; };
    const auto over = [](int page, int old) { return (page * 155 + old * 100) / 255.0; };
    EXPECT_EQ(CountBad(FrameAt(1 + y / step),
                       [&](int px, int py, QRgb p) {
                           const int c = rows ? py : px;
                           if (c < y + step) // this frame's strip included
                               return Shows(p, px, py, true);
                           if (c >= 2 * y)
                               return Shows(p, px, py, false);
                           if (c < 2 * y - 2 * step)
                               return qBlue(p) > 0 && qBlue(p) < 255;
                           // Drawn once over the old picture: the line mirrored about the fold at y.
                           const int mx = rows ? px : 2 * y - 1 - px;
                           const int my = rows ? 2 * y - 1 - py : py;
                           return std::abs(qRed(p) - over(pale(mx), px)) <= 2 &&
                                  std::abs(qGreen(p) - over(pale(my), py)) <= 2 &&
                                  std::abs(qBlue(p) - over(pale(0), 0)) <= 2;
                       },
                       "page peel"),
              0);

    // Picture 1 keeps the page back afterwards.
    basDirect3D::RenderStill(model);
    const QImage still = canvas.LastFrame();
    for (const QPoint at : {QPoint(3, 5), QPoint(W() - 2, H() - 3)}) {
        const int mx = rows ? at.x() : W() - 1 - at.x();
        const int my = rows ? H() - 1 - at.y() : at.y();
        const QRgb p = still.pixel(at);
        EXPECT_NEAR(qRed(p), pale(mx), 1) << at.x() << ", " << at.y();
        EXPECT_NEAR(qGreen(p), pale(my), 1) << at.x() << ", " << at.y();
        EXPECT_NEAR(qBlue(p), pale(0), 1);
    }
}

// The page back left in picture 1 is, texel for texel, the still presented before the peel
// mirrored and paled by the integer formula, opaque, with nothing past the canvas.
TEST_P(TwoWayGeometry, PagePeelPageBackIsThePaledMirrorOfThePresentedStill)
{
    PlayRow(18);
    ASSERT_FALSE(Frames().empty());
    const bool upsideDown = Variant() == 1;
    const QImage still = Frames()[0].convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(still.size(), QSize(W(), H()));
    const QImage mirror = still.mirrored(!upsideDown, upsideDown);
    const auto pale = [](int c) { return (c * 155 + 255 * 100 + 127) / 255; };
    ASSERT_TRUE(model.D3D.TexPicture1);
    const QImage& back = model.D3D.TexPicture1->Image();
    ASSERT_GE(back.width(), W());
    ASSERT_GE(back.height(), H());
    EXPECT_EQ(CountBad(back,
                       [&](int x, int y, QRgb p) {
                           if (x >= W() || y >= H())
                               return p == 0u;
                           const QRgb m = mirror.pixel(x, y);
                           return p == qRgba(pale(qRed(m)), pale(qGreen(m)), pale(qBlue(m)), 255);
                       },
                       "page back"),
              0);
}

TEST_P(TwoWayGeometry, GatherScatterTilesTravelStraightBetweenOutsideAndHome)
{
    PlayRow(5);
    const bool gather = Variant() == 0;
    const int tw = Round(W() / 8.0);
    const int th = Round(H() / 8.0);
    // Where tile k's texel (1, 1) is shown, less (1, 1): the tile's place in the frame.
    const auto find = [&](const QImage& f, int hx, int hy) -> std::optional<QPoint> {
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (Shows(f.pixel(x, y), hx + 1, hy + 1, gather))
                    return QPoint(x - 1, y - 1);
        return std::nullopt;
    };
    int checked = 0;
    for (int k = 0; k < 64; ++k) {
        const QPoint home(k % 8 * tw, k / 8 * th);
        const auto at50 = find(FrameAt(50), home.x(), home.y());
        const auto at75 = find(FrameAt(75), home.x(), home.y());
        if (!at50 || !at75)
            continue; // covered by a later tile or outside
        ++checked;
        const QPoint d50 = *at50 - home;
        const QPoint d75 = *at75 - home;
        // Gather: a quarter of the way left is half of the half; scatter: three quarters out.
        const QPoint err = gather ? d75 * 2 - d50 : d75 * 2 - d50 * 3;
        EXPECT_LE(std::abs(err.x()) + std::abs(err.y()), gather ? 4 : 6) << "tile " << k;
        const QPoint q = home + d50 * 2; // the outside point, within rounding
        const bool outside = std::abs(q.x() + tw) <= 2 || std::abs(q.x() - W() - tw) <= 2 ||
                             std::abs(q.y() + th) <= 2 || std::abs(q.y() - H() - th) <= 2;
        EXPECT_TRUE(outside) << "tile " << k << " comes from " << q.x() << ", " << q.y();
    }
    EXPECT_GE(checked, 6);
}

TEST_P(TwoWayGeometry, RotatingSquaresSnapIntoPlaceAlongTheSpiral)
{
    PlayRow(21);
    const int tw = Round(W() / 4.0);
    const int th = Round(H() / 4.0);
    std::vector<QPoint> spiral{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3},
                               {1, 3}, {0, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
    if (Variant() == 1)
        std::reverse(spiral.begin(), spiral.end());
    const int s = 10; // tiles 1 to 7 are in place, 8 to 10 on their way
    const auto tileOf = [&](int x, int y) -> int {
        for (size_t k = 0; k < spiral.size(); ++k)
            if (x / tw == spiral[k].x() && y / th == spiral[k].y())
                return static_cast<int>(k) + 1;
        return 0;
    };
    EXPECT_EQ(CountBad(FrameAt(s - 1),
                       [&](int x, int y, QRgb p) {
                           const int k = tileOf(x, y);
                           if (k >= 1 && k <= s - 3) // in place, unless a flying tile passes over it
                               return IsNew(p) ? Shows(p, x, y, true) : !Shows(p, x, y, false);
                           if (k > s) // not yet in place (growing or shrinking tiles may pass over it)
                               return !Shows(p, x, y, true);
                           if (k == 0) // the margin
                               return Shows(p, x, y, false);
                           return true;
                       },
                       "rotating squares"),
              0);
}

TEST_P(TwoWayGeometry, StripCurtainTurnsStripsOneAfterAnother)
{
    PlayRow(22);
    const double a = W() / 8.0;
    const auto left = [&](int i) { return Round(Variant() == 1 ? W() - i * a : (i - 1) * a); };
    // Each strip reaches its neighbour on the right.
    const auto right = [&](int i) {
        return Variant() == 1 ? (i == 1 ? W() : left(i - 1)) : (i == 8 ? W() : left(i + 1));
    };
    const QImage& f = FrameAt(45); // strips 1 and 2 done, 4 opening (new), 7 closing (old), 8 not begun
    for (int y : {0, H() / 2, H() - 1}) {
        for (int i : {1, 2, 8})
            for (int x = left(i); x < right(i); ++x)
                EXPECT_TRUE(Shows(f.pixel(x, y), x, y, i != 8)) << "strip " << i << " at " << x << ", " << y;
        for (int i : {4, 7}) {
            EXPECT_EQ(f.pixel(left(i), y) & 0xFFFFFF, 0u) << "strip " << i << " squeezed from its left edge";
            EXPECT_EQ(f.pixel(right(i) - 1, y) & 0xFFFFFF, 0u) << "strip " << i << " squeezed from its right edge";
            const QRgb centre = f.pixel((left(i) + right(i)) / 2, y);
            EXPECT_EQ(qBlue(centre), i == 4 ? 255 : 0) << "strip " << i;
            // The squeezed strip shows its own columns (at 96 px it is a sliver of 1 px here).
            EXPECT_GE(qRed(centre), left(i)) << "strip " << i;
            EXPECT_LT(qRed(centre), right(i)) << "strip " << i;
        }
    }
}

TEST_P(TwoWayGeometry, RotateFlyGathersOnTheCirclesThenFliesOut)
{
    PlayRow(8);
    const int tw = Round(W() / 4.0);
    const int th = Round(H() / 4.0);
    const double r1 = Round(std::hypot(tw / 2.0, th / 2.0));
    const double r2 = Round(std::hypot(tw / 4.0, th / 4.0));
    const QPointF centre(W() / 2.0, H() / 2.0);
    // Old pixels of a frame and their nearest and farthest distance from the centre.
    const auto spread = [&](const QImage& f, int& count, double& nearest, double& farthest) {
        count = 0, nearest = 1e9, farthest = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (!IsNew(f.pixel(x, y))) {
                    const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                    ++count, nearest = std::min(nearest, d), farthest = std::max(farthest, d);
                }
    };
    int count = 0;
    double nearest = 0, farthest = 0;
    spread(FrameAt(19), count, nearest, farthest); // the end of the gathering
    EXPECT_GE(count, tw * th / 2);
    EXPECT_LE(farthest, r1 + std::hypot(tw / 4.0, th / 4.0) + 1.5);
    const int f = 60; // half way out: tiles at about W / 2 from their circle points
    spread(FrameAt(19 + f), count, nearest, farthest);
    const double reach = f / (std::fabs(14.42f - 2.355f) / 0.1f);
    const double scale = (2 * reach + 1) / 4;
    EXPECT_GT(count, 0);
    EXPECT_GE(nearest, reach * (W() - (r1 - r2)) - r1 - std::hypot(tw * scale, th * scale) - 1.5);
}

INSTANTIATE_TEST_SUITE_P(Variants, TwoWayGeometry, ::testing::Combine(::testing::Range(0, 2), Sizes), Name);

} // namespace
