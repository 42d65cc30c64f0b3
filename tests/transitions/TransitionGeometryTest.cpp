// One chosen middle frame of every transition and variant at 96 x 72, read pixel by pixel from
// the coded pictures: which picture each pixel shows and from where.
#include "TransitionFixture.h"

#include <functional>
#include <set>

namespace {

// What a pixel should show: a picture at source position (sx, sy) within tol, black, or a blend
// of the pictures (red and green in place, blue within [blueLo, blueHi]).
struct Want {
    enum Kind { Old, New, Black, Blend } kind;
    double sx = 0, sy = 0, tol = 0;
    int blueLo = 0, blueHi = 0;
};

Want Old(double sx, double sy, double tol = 0) { return {Want::Old, sx, sy, tol}; }
Want New(double sx, double sy, double tol = 0) { return {Want::New, sx, sy, tol}; }
Want Black() { return {Want::Black}; }
Want Blend(int x, int y, int lo, int hi) { return {Want::Blend, double(x), double(y), 0, lo, hi}; }

bool Matches(QRgb p, const Want& w)
{
    switch (w.kind) {
    case Want::Black:
        return (p & 0xFFFFFF) == 0;
    case Want::Blend:
        return qRed(p) == w.sx && qGreen(p) == w.sy && qBlue(p) >= w.blueLo && qBlue(p) <= w.blueHi;
    default:
        return qBlue(p) == (w.kind == Want::New ? 255 : 0) && std::abs(qRed(p) - w.sx) <= w.tol &&
               std::abs(qGreen(p) - w.sy) <= w.tol;
    }
}

using Expect = std::function<Want(int x, int y)>;

struct MiddleRow {
    ListRow row;
    size_t frame; // index among the presented frames (the still, when there is one, is 0)
    Expect expect;
};

void PrintTo(const MiddleRow& r, std::ostream* os) { *os << r.row.name << " frame " << r.frame; }

constexpr int Wd = 96, Hd = 72;

// Texel position under a pixel of a picture drawn scaled from (src, srcLen) into (dst, dstLen).
double Sample(int px, double dst, double dstLen, double src, double srcLen)
{
    return src + (px + 0.5 - dst) * srcLen / dstLen - 0.5;
}

// A centred rectangle of width 48 (height 36) showing the whole picture scaled by one half.
Expect CentredHalf(Want::Kind inside, Want outside)
{
    return [=](int x, int y) {
        if (x >= 24 && x < 72 && y >= 18 && y < 54)
            return Want{inside, Sample(x, 24, 48, 0, Wd), Sample(y, 18, 36, 0, Hd), 1};
        return outside.kind == Want::Black ? outside : Want{outside.kind, double(x), double(y)};
    };
}

// The old picture cropped by 12 px on every side, blown up to the whole target.
Expect Cropped12(Want::Kind kind)
{
    return [=](int x, int y) { return Want{kind, Sample(x, 0, Wd, 12, 72), Sample(y, 0, Hd, 12, 48), 1}; };
}

// Pixels whose ring inset (distance to the nearest edge, pixel centres) is in the set are new.
Expect RingsNew(std::set<int> insets)
{
    return [=](int x, int y) {
        const int d = std::min({x, y, Wd - 1 - x, Hd - 1 - y});
        return insets.count(d) ? New(x, y) : Old(x, y);
    };
}

Expect LinesNew(bool columns, std::set<int> lines)
{
    return [=](int x, int y) { return lines.count(columns ? x : y) ? New(x, y) : Old(x, y); };
}

// Along the wipe: new before doneTo, the farthest soft strip (2 px) at lead, old after it.
Expect SoftWipe(int (*along)(int x, int y), int doneTo, int lead)
{
    return [=](int x, int y) {
        const int a = along(x, y);
        return a < doneTo ? New(x, y) : a >= lead + 2 ? Old(x, y) : a >= lead ? Blend(x, y, 14, 16) : Blend(x, y, 17, 255);
    };
}

std::set<int> Range(int from, int to, std::set<int> s = {})
{
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

std::vector<MiddleRow> MiddleRows()
{
    // The band curtain from the left after 9 frames (lines at (i + j - 1) * 8 + j, i = -8 .. 0).
    const std::set<int> bandsFromLeft = Range(0, 17, Range(19, 25, Range(28, 33, Range(37, 41, Range(46, 49,
                                        Range(55, 57, Range(64, 65, {73})))))));
    std::set<int> bandsFromTop;
    for (int q : bandsFromLeft)
        if (q < Hd)
            bandsFromTop.insert(q);
    return {
        // Soft wipe after 11 frames: strips up to the edge at 20 are done; of the 13 soft strips
        // ahead the farthest got its first alpha 15, the nearer ones have built up over it.
        {{"ScrollSoftWipe0", 1, 0, 0}, 11, SoftWipe([](int x, int) { return x; }, 22, 46)},
        {{"ScrollSoftWipe1", 1, 1, 0}, 11, SoftWipe([](int, int y) { return y; }, 22, 46)},
        {{"ScrollSoftWipe2", 1, 2, 0}, 11, SoftWipe([](int x, int) { return Wd - 1 - x; }, 20, 44)},
        {{"ScrollSoftWipe3", 1, 3, 0}, 11, SoftWipe([](int, int y) { return Hd - 1 - y; }, 20, 44)},
        // Cross-fade frame 43: alpha 129.
        {{"CrossFade", 15, 0, 0}, 42, [](int x, int y) { return Blend(x, y, 128, 130); }},
        // Push-pull after 10 steps of 2 px.
        {{"PushPull0", 13, 0, 0}, 10, [](int x, int y) { return x < 20 ? New(x + 76, y) : Old(x - 20, y); }},
        {{"PushPull1", 13, 1, 0}, 10, [](int x, int y) { return y < 20 ? New(x, y + 52) : Old(x, y - 20); }},
        {{"PushPull2", 13, 2, 0}, 10, [](int x, int y) { return x < 76 ? Old(x + 20, y) : New(x - 76, y); }},
        {{"PushPull3", 13, 3, 0}, 10, [](int x, int y) { return y < 52 ? Old(x, y + 20) : New(x, y - 52); }},
        // Diagonal slide at v = 40, h = 30.
        {{"DiagonalSlideIn0", 12, 0, 0}, 21,
         [](int x, int y) { return x < 40 && y < 30 ? New(x + 56, y + 42) : Old(x, y); }},
        {{"DiagonalSlideIn1", 12, 1, 0}, 21,
         [](int x, int y) { return x >= 56 && y < 30 ? New(x - 56, y + 42) : Old(x, y); }},
        {{"DiagonalSlideIn2", 12, 2, 0}, 21,
         [](int x, int y) { return x >= 56 && y >= 42 ? New(x - 56, y - 42) : Old(x, y); }},
        {{"DiagonalSlideIn3", 12, 3, 0}, 21,
         [](int x, int y) { return x < 40 && y >= 42 ? New(x + 56, y - 42) : Old(x, y); }},
        // Slide-in at v = 40.
        {{"SlideIn0", 11, 0, 0}, 21, [](int x, int y) { return x < 40 ? New(x + 56, y) : Old(x, y); }},
        {{"SlideIn1", 11, 1, 0}, 21, [](int x, int y) { return y < 40 ? New(x, y + 32) : Old(x, y); }},
        {{"SlideIn2", 11, 2, 0}, 21, [](int x, int y) { return x >= 56 ? New(x - 56, y) : Old(x, y); }},
        {{"SlideIn3", 11, 3, 0}, 21, [](int x, int y) { return y >= 32 ? New(x, y - 32) : Old(x, y); }},
        // Alternate at p = 20 in each phase (phase 2 starts at frame 25, or 19 for rows).
        {{"Alternate0", 14, 0, 0}, 10, [](int x, int y) { return x < 76 ? Old(x + 20, y) : New(x - 20, y); }},
        {{"Alternate0", 14, 0, 0}, 35, [](int x, int y) { return x < 28 ? Old(x + 28, y) : New(x - 28, y); }},
        {{"Alternate1", 14, 1, 0}, 10, [](int x, int y) { return y < 52 ? Old(x, y + 20) : New(x, y - 20); }},
        {{"Alternate1", 14, 1, 0}, 29, [](int x, int y) { return y < 16 ? Old(x, y + 16) : New(x, y - 16); }},
        {{"Alternate2", 14, 2, 0}, 10, [](int x, int y) { return x < 20 ? New(x + 20, y) : Old(x - 20, y); }},
        {{"Alternate2", 14, 2, 0}, 35, [](int x, int y) { return x < 68 ? New(x + 28, y) : Old(x - 28, y); }},
        {{"Alternate3", 14, 3, 0}, 10, [](int x, int y) { return y < 20 ? New(x, y + 20) : Old(x, y - 20); }},
        {{"Alternate3", 14, 3, 0}, 29, [](int x, int y) { return y < 56 ? New(x, y + 16) : Old(x, y - 16); }},
        // Blinds after 5 frames: the first 5 lines of every pitch.
        {{"Blinds0", 6, 0, 0}, 5, [](int x, int y) { return y % 12 <= 4 ? New(x, y) : Old(x, y); }},
        {{"Blinds1", 6, 1, 0}, 5, [](int x, int y) { return x % 16 <= 4 ? New(x, y) : Old(x, y); }},
        // Focus zoom at inset 12 (1 px per frame at this size): into the old, out of the new.
        {{"FocusZoom", 17, 1, 0}, 12, Cropped12(Want::Old)},
        {{"FocusZoom", 17, 1, 0}, 59, Cropped12(Want::New)},
        // Clearing zoom and scale at width 48.
        {{"FocusZoomClear", 17, 0, 0}, 6, CentredHalf(Want::Old, Black())},
        {{"FocusZoomClear", 17, 0, 0}, 19, CentredHalf(Want::New, Black())},
        {{"Scale0", 16, 0, 0}, 6, CentredHalf(Want::Old, New(0, 0))},
        {{"Scale1", 16, 1, 0}, 7, CentredHalf(Want::New, Old(0, 0))},
        // Rectangle rings, inset to the nearest edge measured from pixel edges.
        {{"Rectangle0", 3, 0, 0}, 11,
         [](int x, int y) { return std::min({x, y, Wd - x, Hd - y}) <= 10 ? New(x, y) : Old(x, y); }},
        {{"Rectangle1", 3, 1, 0}, 21,
         [](int x, int y) { return std::min({x, y, Wd - x, Hd - y}) >= 28 ? New(x, y) : Old(x, y); }},
        // Ring curtain at frame index 0 (9 frames inward, 5 outward).
        {{"RollCurtainRings0", 10, 0, 0}, 9, RingsNew(Range(0, 17, Range(19, 25, Range(28, 33))))},
        {{"RollCurtainRings1", 10, 1, 0}, 5, RingsNew({1, 9, 10, 17, 18, 19, 25, 26, 27, 28, 33, 34, 35})},
        // Fancy squares (cell 5) after the first frame: the cells' outer lines.
        {{"FancySquares", 4, 0, 0}, 1,
         [](int x, int y) { return x % 5 == 0 || x % 5 == 4 || y % 5 == 0 || y % 5 == 4 ? New(x, y) : Old(x, y); }},
        // Band curtain: forwards at frame index 0, backwards at index 8 (columns) or 5 (rows).
        {{"RollCurtainBands0", 9, 0, 0}, 9, LinesNew(true, bandsFromLeft)},
        {{"RollCurtainBands1", 9, 1, 0}, 9, LinesNew(false, bandsFromTop)},
        {{"RollCurtainBands2", 9, 2, 0}, 5, LinesNew(true, {65, 73, 74, 81, 82, 83, 89, 90, 91, 92})},
        {{"RollCurtainBands3", 9, 3, 0}, 5, LinesNew(false, {41, 49, 50, 57, 58, 59, 65, 66, 67, 68})},
    };
}

class MiddleFrame : public TransitionPlay, public ::testing::WithParamInterface<MiddleRow> {
protected:
    MiddleFrame() : TransitionPlay(QSize(Wd, Hd)) {}
};

TEST_P(MiddleFrame, ShowsTheGeometry)
{
    LoadPictures();
    Play(GetParam().row);
    const auto& frames = canvas.Frames();
    ASSERT_LT(GetParam().frame, frames.size());
    const QImage& f = frames[GetParam().frame];
    int bad = 0;
    for (int y = 0; y < Hd; ++y)
        for (int x = 0; x < Wd; ++x)
            if (!Matches(f.pixel(x, y), GetParam().expect(x, y)) && bad++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << (f.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(bad, 0);
}

INSTANTIATE_TEST_SUITE_P(At96x72, MiddleFrame, ::testing::ValuesIn(MiddleRows()), [](const auto& info) {
    return info.param.row.name + "_frame" + std::to_string(info.param.frame);
});

// Random lines: one whole strip per frame, never one twice, every strip once by the end.
class RandomLinesOrder : public TransitionPlay, public ::testing::WithParamInterface<int> {
protected:
    RandomLinesOrder() : TransitionPlay(QSize(101, 75)) {}
};

TEST_P(RandomLinesOrder, OneNewStripPerFrame)
{
    LoadPictures();
    const bool columns = GetParam() == 1;
    const int extent = columns ? W() : H();
    const int strips = (extent + 1) / 2;
    Play({"RandomLines", 0, GetParam(), 0});
    const auto& frames = canvas.Frames();
    ASSERT_EQ(frames.size(), static_cast<size_t>(strips) + 1); // the still, then one per strip
    std::set<int> done;
    for (size_t f = 1; f < frames.size(); ++f) {
        std::set<int> now;
        for (int s = 0; s < strips; ++s) {
            int fresh = 0, cells = 0;
            for (int a = 2 * s; a < std::min(2 * s + 2, extent); ++a)
                for (int b = 0; b < (columns ? H() : W()); ++b, ++cells)
                    fresh += IsNew(columns ? frames[f].pixel(a, b) : frames[f].pixel(b, a));
            ASSERT_TRUE(fresh == 0 || fresh == cells) << "strip " << s << " is part new";
            if (fresh)
                now.insert(s);
        }
        EXPECT_EQ(now.size(), f);
        EXPECT_TRUE(std::includes(now.begin(), now.end(), done.begin(), done.end()));
        done = now;
    }
}

INSTANTIATE_TEST_SUITE_P(RowsAndColumns, RandomLinesOrder, ::testing::Values(0, 1));

} // namespace
