/*
 * Maps a row of the transition list to the procedure that plays it. Each row pairs a caption with
 * a small function that picks the fields its procedure needs from the shared call record, so the
 * driver can fill one record without knowing which transition uses what. Playing a row checks the
 * index, then calls through the row's function pointer.
 */
#include "effects/TransitionTable.h"

#include "effects/basTransitionD3D.h"

#include <array>

using namespace basTransitionD3D;

namespace {

// A row's position is its list index, so reordering rows changes what an index plays: 0 is the
// random lines, 15 the cross-fade. Keep the count in the type equal to the rows: surplus elements
// would hold a null Play. The functions capture nothing, which is what lets them convert to plain
// pointers.
const std::array<TransitionEntry, 23> Rows = {{
    {u"随机线条切换(2)", [](const TransitionCall& c) { TransRandomLines(c.Model, c.TwoWay); }},
    {u"卷轴切换一(4)(#)", [](const TransitionCall& c) { TransScrollSoftWipe(c.Model, c.FourWay); }},
    {u"卷轴切换二(2)(#)", [](const TransitionCall& c) { TransScrollFromCentre(c.Model, c.TwoWay); }},
    {u"矩形切换(2)", [](const TransitionCall& c) { TransRectangle(c.Model, c.TwoWay); }},
    {u"花式方格切换", [](const TransitionCall& c) { TransFancySquares(c.Model, c.CellSize, c.TwoWay); }},
    {u"集合分散切换(2)(#)", [](const TransitionCall& c) { TransGatherScatter(c.Model, c.TwoWay); }},
    {u"百叶窗切换(2)", [](const TransitionCall& c) { TransBlinds(c.Model, c.TwoWay); }},
    {u"滚动切换(4)(#)", [](const TransitionCall& c) { TransRolling(c.Model, c.FourWay); }},
    {u"旋转飞散(2)", [](const TransitionCall& c) { TransRotateFly(c.Model, c.TwoWay); }},
    {u"卷帘切换一(4)", [](const TransitionCall& c) { TransRollCurtainBands(c.Model, c.FourWay); }},
    {u"卷帘切换二(2)", [](const TransitionCall& c) { TransRollCurtainRings(c.Model, c.TwoWay); }},
    {u"滑入切换(4)(#)", [](const TransitionCall& c) { TransSlideIn(c.Model, c.FourWay); }},
    {u"斜向滑入切换(4)(#)", [](const TransitionCall& c) { TransDiagonalSlideIn(c.Model, c.FourWay); }},
    {u"推拉切换(4)(#)", [](const TransitionCall& c) { TransPushPull(c.Model, c.FourWay); }},
    {u"交替切换(4)(#)", [](const TransitionCall& c) { TransAlternate(c.Model, c.FourWay); }},
    {u"淡入淡出", [](const TransitionCall& c) { TransCrossFade(c.Model); }},
    {u"缩放切换(2)(#)", [](const TransitionCall& c) { TransScale(c.Model, c.TwoWay); }},
    {u"变焦切换(2)(#)",
     [](const TransitionCall& c) {
         // The two-way counter selects between two procedures here instead of being passed on as
         // an argument.
         if (c.TwoWay == 1)
             TransFocusZoom(c.Model, 100);
         else
             TransFocusZoomClear(c.Model);
     }},
    {u"揭页切换(2)(#)", [](const TransitionCall& c) { TransPagePeel(c.Model, c.PicDst, c.TwoWay); }},
    {u"负片切换(#)", [](const TransitionCall& c) { TransNegative(c.Model, c.PicDst, c.PicSource); }},
    {u"垂帘切换(#)", [](const TransitionCall& c) { TransFallingCurtain(c.Model); }},
    {u"旋转方块(2)", [](const TransitionCall& c) { TransRotatingSquares(c.Model, c.TwoWay); }},
    {u"卷帘切换三(2)", [](const TransitionCall& c) { TransRollCurtainStrips(c.Model, c.TwoWay); }},
}};

} // namespace

std::span<const TransitionEntry> TransitionTable()
{
    return Rows;
}

bool PlayTransition(int listIndex, const TransitionCall& call)
{
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. Rows 0
    // to 22 pass.
    if (listIndex < 0 || listIndex >= static_cast<int>(Rows.size()))
        return false;
    Rows[static_cast<size_t>(listIndex)].Play(call);
    // True says that the row exists, not that frames were shown: a procedure may return early, as
    // on an empty target.
    return true;
}
