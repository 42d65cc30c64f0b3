// Each row of the transition list plays its own procedure with the counter it is meant to get: the
// frames a row presents for the driver's counter pairs equal those of the procedure called directly
// with the expected argument. The driver's four-way and two-way counters differ on the third and
// fourth click (2, 0 and 3, 1), so a row wired to the wrong counter shows there.
#include "TransitionFixture.h"
#include "effects/basTransitionD3D.h"

#include <functional>

namespace {

using namespace basTransitionD3D;

enum class Counter { FourWay, TwoWay, None };

struct WiringRow {
    const char* name;
    int listIndex;
    Counter counter;
    std::function<void(AppModel&, platform::FrameSink&, const QImage&, int)> expected;
    // Random order or points: only the frame count, the last frame and the gather-scatter's first
    // frame (no tile has left its point yet) are the same from run to run.
    bool random = false;
};

void PrintTo(const WiringRow& r, std::ostream* os) { *os << r.name; }

std::vector<WiringRow> WiringRows()
{
    using F = Counter;
    return {
        {"RandomLines", 0, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRandomLines(m, v); }, true},
        {"ScrollSoftWipe", 1, F::FourWay, [](auto& m, auto&, auto&, int v) { TransScrollSoftWipe(m, v); }},
        {"ScrollFromCentre", 2, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransScrollFromCentre(m, v); }},
        {"Rectangle", 3, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRectangle(m, v); }},
        {"FancySquares", 4, F::None,
         [](auto& m, auto&, auto&, int) {
             TransFancySquares(m, static_cast<int>(platform::RoundHalfEven(m.D3D.D3DTargetWidth / 20.0)), 0);
         }},
        {"GatherScatter", 5, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransGatherScatter(m, v); }, true},
        {"Blinds", 6, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransBlinds(m, v); }},
        {"Rolling", 7, F::FourWay, [](auto& m, auto&, auto&, int v) { TransRolling(m, v); }},
        {"RotateFly", 8, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRotateFly(m, v); }},
        {"RollCurtainBands", 9, F::FourWay, [](auto& m, auto&, auto&, int v) { TransRollCurtainBands(m, v); }},
        {"RollCurtainRings", 10, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRollCurtainRings(m, v); }},
        {"SlideIn", 11, F::FourWay, [](auto& m, auto&, auto&, int v) { TransSlideIn(m, v); }},
        {"DiagonalSlideIn", 12, F::FourWay, [](auto& m, auto&, auto&, int v) { TransDiagonalSlideIn(m, v); }},
        {"PushPull", 13, F::FourWay, [](auto& m, auto&, auto&, int v) { TransPushPull(m, v); }},
        {"Alternate", 14, F::FourWay, [](auto& m, auto&, auto&, int v) { TransAlternate(m, v); }},
        {"CrossFade", 15, F::None, [](auto& m, auto&, auto&, int) { TransCrossFade(m); }},
        {"Scale", 16, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransScale(m, v); }},
        {"FocusZoom", 17, F::TwoWay,
         [](auto& m, auto&, auto&, int v) {
             if (v == 1)
                 TransFocusZoom(m, 100);
             else
                 TransFocusZoomClear(m);
         }},
        {"PagePeel", 18, F::TwoWay, [](auto& m, auto& dst, auto&, int v) { TransPagePeel(m, dst, v); }},
        {"Negative", 19, F::None, [](auto& m, auto& dst, auto& src, int) { TransNegative(m, dst, src); }},
        {"FallingCurtain", 20, F::None, [](auto& m, auto&, auto&, int) { TransFallingCurtain(m); }},
        {"RotatingSquares", 21, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRotatingSquares(m, v); }},
        {"RollCurtainStrips", 22, F::TwoWay, [](auto& m, auto&, auto&, int v) { TransRollCurtainStrips(m, v); }},
    };
}

// An odd size: the gather-scatter tiles leave rows at the bottom, so its two variants differ in the
// first frame.
class TransitionWiring : public TransitionPlay, public ::testing::WithParamInterface<WiringRow> {
protected:
    TransitionWiring() : TransitionPlay(QSize(101, 75)) {}
    void SetUp() override
    {
        TransitionPlay::SetUp();
        LoadPictures();
    }
    // The page peel and the negative leave other pictures in the textures.
    std::vector<QImage> Run(const std::function<void()>& play)
    {
        LoadPictures();
        canvas.ClearFrames();
        play();
        return canvas.Frames();
    }
};

TEST(TransitionWiringTable, CoversEveryRow) { EXPECT_EQ(WiringRows().size(), TransitionTable().size()); }

TEST_P(TransitionWiring, EachClickPlaysTheRowsProcedureWithItsCounter)
{
    const WiringRow& row = GetParam();
    // (four-way, two-way) on the driver's first four clicks.
    const std::pair<int, int> clicks[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    for (const auto& [fourWay, twoWay] : clicks) {
        SCOPED_TRACE(testing::Message() << "counters " << fourWay << ", " << twoWay);
        const auto listed = Run([&] {
            const int cell = static_cast<int>(platform::RoundHalfEven(W() / 20.0));
            TransitionCall call{model, canvas, newPicture, fourWay, twoWay, cell};
            ASSERT_TRUE(PlayTransition(row.listIndex, call));
        });
        const int argument = row.counter == Counter::FourWay ? fourWay : row.counter == Counter::TwoWay ? twoWay : 0;
        const auto direct = Run([&] { row.expected(model, canvas, newPicture, argument); });
        ASSERT_EQ(listed.size(), direct.size()) << "frame count";
        ASSERT_FALSE(listed.empty());
        EXPECT_TRUE(listed.back() == direct.back()) << "last frame";
        if (row.random) {
            if (row.listIndex == 5) {
                EXPECT_TRUE(listed.front() == direct.front()) << "first frame";
            }
            continue;
        }
        for (size_t f = 0; f < listed.size(); ++f)
            ASSERT_TRUE(listed[f] == direct[f]) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(StyleList, TransitionWiring, ::testing::ValuesIn(WiringRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
