// Pacing of every transition script: progress values stay within each phase's budget, never run
// backwards, and bring the last frame close to the end of the budget; tiny previews still end.
#include "ScriptRecorder.h"
#include "ScriptCases.h"

#include <gtest/gtest.h>

namespace {

using transitions::TransGeometry;

struct Size {
    int w, h, screen;
};

ScriptRecorder Record(const ScriptCase& c, const Size& s)
{
    TransGeometry g;
    g.width = s.w, g.height = s.h, g.screenWidthPx = s.screen;
    ScriptRecorder sink;
    c.play(g, c.variant, sink);
    return sink;
}

class ScriptPacing : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptPacing, ProgressStaysWithinTheBudgetAndReachesItsEnd)
{
    // 103 px: a width 3 more than a multiple of 4 rounds some halves up.
    const Size sizes[] = {{96, 72, 1024},    {101, 75, 1024},    {103, 77, 1024},
                          {700, 525, 1920},  {1024, 768, 2560},  {1920, 1080, 2560}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const ScriptRecorder rec = Record(GetParam(), s);
        ASSERT_FALSE(rec.frames.empty());
        int budgetSum = 0;
        for (int b : rec.budgets)
            budgetSum += b;
        EXPECT_EQ(budgetSum, 1000);
        double last = 0;
        for (size_t i = 0; i < rec.frames.size(); ++i) {
            const RecordedFrame& f = rec.frames[i];
            ASSERT_GE(f.phase, 1) << "a frame before the phase started";
            const bool phaseEnds = i + 1 == rec.frames.size() || rec.frames[i + 1].phase != f.phase;
            if (i > 0 && rec.frames[i - 1].phase != f.phase)
                last = 0;
            if (!f.paced)
                continue;
            EXPECT_GE(f.progress, last) << "frame " << i;
            EXPECT_LE(f.progress, 1.0) << "frame " << i << " would wait past the budget";
            last = f.progress;
            if (phaseEnds) {
                EXPECT_GE(f.progress, 0.75) << "phase " << f.phase << " ends far before its budget";
            }
        }
        EXPECT_GE(last, 0.75);
    }
}

TEST_P(ScriptPacing, TinyPreviewsEnd)
{
    const Size sizes[] = {{1, 1, 1024}, {2, 2, 1024}, {9, 7, 1024}, {19, 14, 1024}, {50, 50, 1024}, {3, 60, 1024}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        const ScriptRecorder rec = Record(GetParam(), s); // the recorder throws on a runaway loop
        EXPECT_LT(rec.frames.size(), 2000u);
    }
}

// Strip steps of 1 or 0 px (the driver sets 2) would make the line thickness or the strip width 0.
TEST_P(ScriptPacing, StripStepsBelowTwoStillEnd)
{
    for (int step : {1, 0}) {
        TransGeometry g;
        g.width = 96, g.height = 72, g.screenWidthPx = 1024, g.stepX = g.stepY = step;
        ScriptRecorder rec;
        GetParam().play(g, GetParam().variant, rec);
        EXPECT_FALSE(rec.frames.empty()) << "step " << step;
        EXPECT_LT(rec.frames.size(), 2000u) << "step " << step;
        for (const RecordedFrame& f : rec.frames)
            EXPECT_LE(f.progress, 1.0) << "step " << step;
    }
}

TEST_P(ScriptPacing, EmptyTargetPlaysNothing)
{
    const ScriptRecorder rec = Record(GetParam(), {0, 0, 1024});
    EXPECT_TRUE(rec.frames.empty());
    EXPECT_EQ(rec.stills, 0);
}

INSTANTIATE_TEST_SUITE_P(All, ScriptPacing, ::testing::ValuesIn(AllScriptCases()),
                         [](const auto& info) { return info.param.name + std::to_string(info.param.variant); });

// The focus zoom's phases mirror each other: same frame count, insets growing then shrinking
// back to the uncropped new picture; small previews whose step rounds to 0 still zoom.
TEST(FocusZoomInsets, PhasesMirrorAtEverySize)
{
    const Size sizes[] = {{96, 72, 1024}, {101, 75, 1024}, {50, 50, 1024}, {40, 30, 1024}, {1024, 768, 1024}, {150, 150, 1024}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        TransGeometry g;
        g.width = s.w, g.height = s.h;
        ScriptRecorder rec;
        transitions::PlayFocusZoom(g, 100, rec);
        std::vector<transitions::SpriteDraw> one, two;
        for (const RecordedFrame& f : rec.frames) {
            ASSERT_EQ(f.draws.size(), 1u);
            (f.phase == 1 ? one : two).push_back(f.draws[0]);
        }
        ASSERT_EQ(one.size(), two.size());
        ASSERT_GE(one.size(), 2u);
        for (size_t k = 0; k < one.size(); ++k) {
            const auto& a = one[k];
            const auto& b = two[two.size() - 1 - k];
            EXPECT_EQ(a.which, 1);
            EXPECT_EQ(b.which, 2);
            EXPECT_EQ(a.srcX, b.srcX);
            EXPECT_EQ(a.srcY, b.srcY);
            EXPECT_GT(a.srcW, 0);
            EXPECT_GT(a.srcH, 0);
            if (k > 0) {
                EXPECT_GT(a.srcX + a.srcY, one[k - 1].srcX + one[k - 1].srcY);
            }
        }
        EXPECT_EQ(one.front().srcX, 0);
        EXPECT_EQ(two.back().srcX, 0);
        EXPECT_EQ(two.back().srcY, 0);
        EXPECT_EQ(two.back().srcW, s.w);
        EXPECT_FALSE(rec.frames[one.size() - 1].paced) << "the deepest old frame has no wait";
    }
}

} // namespace

namespace {

// Steps and pitches that depend on the sizes: horizontal slides move 4 px on screens wider than
// 1920 px (vertical ones always 2), blinds widen their pitch above a 960 px preview.
TEST(ScriptSteps, FrameCountsFollowScreenAndPreviewWidth)
{
    struct {
        const char* name;
        int variant;
        int width, screen;
        size_t frames;
    } rows[] = {
        {"SlideIn", 0, 96, 1920, 49},  {"SlideIn", 0, 96, 1921, 25},  {"SlideIn", 1, 96, 2560, 37},
        {"SlideIn", 2, 96, 2560, 25},  {"SlideIn", 3, 96, 2560, 37},  {"DiagonalSlideIn", 0, 96, 2560, 25},
        {"DiagonalSlideIn", 1, 96, 2560, 49}, {"DiagonalSlideIn", 2, 96, 2560, 25},
        {"DiagonalSlideIn", 3, 96, 2560, 49}, {"PushPull", 0, 96, 2560, 25}, {"PushPull", 1, 96, 2560, 37},
        {"PushPull", 2, 96, 2560, 25}, {"Alternate", 0, 96, 2560, 26}, {"Alternate", 1, 96, 2560, 38},
        {"Blinds", 0, 960, 2560, 12},  {"Blinds", 1, 960, 2560, 16},  {"Blinds", 0, 961, 1024, 24},
        {"Blinds", 1, 961, 1024, 32},
    };
    const std::vector<ScriptCase> cases = AllScriptCases();
    for (const auto& r : rows) {
        const auto it = std::find_if(cases.begin(), cases.end(),
                                     [&](const ScriptCase& c) { return c.name == r.name && c.variant == r.variant; });
        ASSERT_NE(it, cases.end());
        const ScriptRecorder rec = Record(*it, {r.width, 72, r.screen});
        EXPECT_EQ(rec.frames.size(), r.frames) << r.name << r.variant << " at " << r.width << " on " << r.screen;
    }
}

} // namespace
