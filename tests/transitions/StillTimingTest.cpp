// The transitions that open with the old still take their time from before it: a still that is
// slow to present (a large canvas on a slow device) is part of the budget and does not lengthen
// the transition.
#include "TransitionFixture.h"

namespace {

std::vector<ListRow> StillRows()
{
    return {
        {"RandomLines", 0, 1, 0},       {"ScrollSoftWipe", 1, 0, 0},  {"ScrollFromCentre", 2, 0, 0},
        {"Rectangle", 3, 0, 0},         {"FancySquares", 4, 0, 0},    {"Blinds", 6, 0, 0},
        {"Rolling", 7, 0, 0},           {"RollingBack", 7, 2, 0},     {"RollCurtainBands", 9, 0, 0},
        {"RollCurtainRings", 10, 0, 0}, {"SlideIn", 11, 0, 0},        {"DiagonalSlideIn", 12, 0, 0},
        {"ScaleGrow", 16, 1, 0},        {"RollCurtainStrips", 22, 0, 0},
    };
}

class StillInBudget : public fxtest::EffectTest, public ::testing::WithParamInterface<ListRow> {
protected:
    void SetUp() override {}
};

TEST_P(StillInBudget, SlowStillDoesNotLengthenTheTransition)
{
    const QSize size(96, 72);
    SlowStillSink slow(size, clock, 100);
    basDirect3D::InitDirect3D(model, slow);
    ASSERT_TRUE(model.D3D.IsD3DReady);
    const QImage newPicture = CodedPicture(size.width(), size.height(), true);
    basDirect3D::LoadPictureBoxTexture(model, CodedPicture(size.width(), size.height(), false), 1);
    basDirect3D::LoadPictureBoxTexture(model, newPicture, 2);
    TransitionCall call{model, slow, newPicture};
    call.FourWay = call.TwoWay = GetParam().counter;
    call.CellSize = static_cast<int>(platform::RoundHalfEven(size.width() / 20.0));
    const int64_t start = clock.NowMs();
    ASSERT_TRUE(PlayTransition(GetParam().listIndex, call));
    const int64_t took = clock.NowMs() - start;
    EXPECT_GE(took, 750) << "ends far before its budget";
    EXPECT_LE(took, 1002) << "the still's present was added to the budget";
}

INSTANTIATE_TEST_SUITE_P(OpeningStill, StillInBudget, ::testing::ValuesIn(StillRows()),
                         [](const auto& info) { return info.param.name; });

} // namespace
