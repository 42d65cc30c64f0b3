// The canvas pointer rules: the move filter, the hit zones per panel, resizing with its minimum,
// the clamp into the canvas and the conversion to screen pixels on release.
#include "app/CanvasDrag.h"
#include "project/model/ModelDefaults.h"

#include <gtest/gtest.h>

namespace {

// A 512 x 384 canvas on a 1024 x 768 screen (factor 2 both ways), one photo, and the caption
// outline at (100, 100, 200, 100).
class CanvasDragTest : public ::testing::Test {
protected:
    // Photo 1 is current, the caption panel is open and the outline is hidden at the start of each
    // test, so a test that needs another panel or another outline sets it after this has run.
    void SetUp() override
    {
        m.Env.ScreenWidthPx = 1024;
        m.Env.ScreenHeightPx = 768;
        // The photo count is raised before the arrays are grown, so that they have room for the
        // photo. Photo numbers start at 1, which is why the tests read slot 1 of CapPosX and its
        // neighbours.
        m.Photos.NowI = 1;
        GrowPhotoArrays(m);
        m.Photos.ImgList << "/photos/a.jpg";
        m.Editor.CurrentPhoto = 1;
        Open(CaptionPanel, 1);
        SetRect(100, 100, 200, 100);
    }
    // Panel and rectangle kind change together. The tests pair caption with 1, headline with 2,
    // lyric with 3 and title with 4; kind 0 means that no text rectangle is live, whatever panel
    // is open.
    void Open(int panel, int kind)
    {
        in.VisiblePanel = panel;
        m.Editor.EditRectKind = kind;
    }
    void SetRect(float l, float t, float w, float h)
    {
        // The outline starts hidden, since its last value is Visible. It has to become visible
        // before a release stores it.
        m.Editor.ShapeTextPos = PhotoShape{l, t, w, h, false};
    }
    // A move far from the last handled position, so the filter lets it through.
    void FreshMove(float x, float y)
    {
        m.Editor.Drag.LastCanvasX = -1000;
        m.Editor.Drag.LastCanvasY = -1000;
        drag.MouseMove(x, y, in);
    }
    PhotoShape& Rect() { return m.Editor.ShapeTextPos; }
    CanvasDragState& State() { return m.Editor.Drag; }

    // The model must stay declared before drag: members are built in declaration order and drag is
    // built on m. The two share this one model, so a change a test makes to m counts in the next
    // drag call.
    AppModel m;
    // The last two values are the canvas size. Against the 1024 x 768 screen they make one canvas
    // pixel two screen pixels.
    CanvasInputs in{CaptionPanel, false, false, false, false, 512, 384};
    CanvasDrag drag{m};
};

TEST_F(CanvasDragTest, MovesBelowTwoPixelsOnBothAxesAreIgnored)
{
    struct Row {
        float dx, dy;
        bool handled;
    };
    // Exactly two pixels on one axis count as a move, in either direction. The last row stays
    // below two on both axes and is dropped, although its diagonal length is about 2.7: the axes
    // are judged separately.
    const Row rows[] = {{1.5f, 1.5f, false}, {2, 0, true}, {0, 2, true}, {-2, 0, true}, {1.9f, -1.9f, false}};
    for (const Row& r : rows) {
        State().LastCanvasX = 10;
        State().LastCanvasY = 10;
        drag.MouseMove(10 + r.dx, 10 + r.dy, in);
        // A handled move is recognised by the recorded position. From 10, a step of 2 must leave
        // 12 behind, while a dropped step of 1.5 leaves 10.
        EXPECT_EQ(State().LastCanvasX == 10 + r.dx && State().LastCanvasY == 10 + r.dy, r.handled)
            << r.dx << "," << r.dy;
    }
}

TEST_F(CanvasDragTest, HitZonesInOrderWithThePanelsLimits)
{
    struct Row {
        const char* name;
        int panel, kind;
        float x, y;
        // The rows that end early expect SizeAll because that is what the hover before them left,
        // not because the tested position sets it.
        CanvasCursor cursor; // Arrow + !edge + !over: outside
        bool onEdge;
        bool recorded; // the position was recorded (false: the handler ended early)
    };
    using C = CanvasCursor;
    // The outline runs from 100 to 300 across and from 100 to 200 down. A handle reaches a few
    // pixels past its line: (302, 97) lies 2 right of and 3 above the top-right corner and still
    // gets the corner's cursor.
    const Row rows[] = {
        {"caption top-left corner", CaptionPanel, 1, 101, 102, C::SizeNWSE, true, true},
        {"caption bottom-right corner", CaptionPanel, 1, 298, 199, C::SizeNWSE, true, true},
        {"caption top-right corner", CaptionPanel, 1, 300, 100, C::SizeNESW, true, true},
        {"caption bottom-left corner", CaptionPanel, 1, 97, 203, C::SizeNESW, true, true},
        {"caption left edge", CaptionPanel, 1, 100, 150, C::SizeWE, true, true},
        {"caption right edge beyond the corner zone", CaptionPanel, 1, 302, 97, C::SizeNESW, true, true},
        {"caption bottom edge", CaptionPanel, 1, 200, 203, C::SizeNS, true, true},
        {"caption inside", CaptionPanel, 1, 200, 150, C::SizeAll, false, true},
        {"caption outside", CaptionPanel, 1, 400, 300, C::Arrow, false, true},
        {"headline corner ends", HeadlinePanel, 2, 100, 100, C::SizeAll, false, false},
        {"headline edge ends", HeadlinePanel, 2, 100, 150, C::SizeAll, false, false},
        {"headline inside moves", HeadlinePanel, 2, 200, 150, C::SizeAll, false, true},
        {"lyric left edge resizes", LyricPanel, 3, 99, 150, C::SizeWE, true, true},
        {"lyric top edge ends", LyricPanel, 3, 200, 100, C::SizeAll, false, false},
        {"lyric corner ends", LyricPanel, 3, 300, 200, C::SizeAll, false, false},
        {"title corner", TitlePanel, 4, 300, 200, C::SizeNWSE, true, true},
    };
    m.Songs.ListLyricFile << "/lyrics/a.lrc";
    m.Settings.EnableOpening = true;
    for (const Row& r : rows) {
        Open(r.panel, r.kind);
        // The cursor left from an earlier move inside stays where a handler ends early.
        FreshMove(200, 150);
        // The rows that end early prove something only if the cursor really was SizeAll
        // beforehand, so the loop stops here when the hover did not work.
        ASSERT_EQ(State().Cursor, C::SizeAll) << r.name;
        // Resetting one axis is enough to pass the move filter. It also puts a value there that no
        // row uses, so the check of the recorded position can tell an early end from a full run.
        State().LastCanvasX = -1000;
        drag.MouseMove(r.x, r.y, in);
        EXPECT_EQ(State().Cursor, r.cursor) << r.name;
        EXPECT_EQ(State().IsOnTextEdge, r.onEdge) << r.name;
        EXPECT_EQ(State().LastCanvasX == r.x, r.recorded) << r.name;
    }
}

TEST_F(CanvasDragTest, NothingIsLiveWithoutTextOrWhenTheKindIsNone)
{
    // The outline is still at its place and the pointer is inside it, so the empty caption alone
    // has to switch the rectangle off.
    in.CaptionEmpty = true;
    FreshMove(200, 150);
    EXPECT_FALSE(State().IsOverTextRect);
    EXPECT_EQ(State().Cursor, CanvasCursor::Arrow);

    in.CaptionEmpty = false;
    // With kind 0 the same outline is dead even though the caption has text. The pointer is on the
    // left edge here, so a live rectangle would have reported a handle.
    Open(CaptionPanel, 0);
    FreshMove(100, 150);
    EXPECT_FALSE(State().IsOnTextEdge);
    EXPECT_FALSE(State().IsOverTextRect);
}

// A resize: hover the handle, press there, then the moves in order.
struct ResizeRow {
    const char* name;
    float grabX, grabY;
    // Canvas positions visited after the press, in order. A second position tries to shrink the
    // outline further than the minimum allows.
    std::vector<std::pair<float, float>> moves;
    // Only the four measures are compared; the Visible value at the end of a row is not checked.
    PhotoShape expected;
};

TEST_F(CanvasDragTest, ResizeRulesWithTheMinimumSize)
{
    // The side opposite the handle stays put: dragging the left edge from 100 to 150 gives left
    // 150 and width 150, with the right side still at 300. A move that would go below the minimum
    // is dropped whole instead of being cut to it. After 150 gave a width of 50, going on to 120
    // would leave 20, so the width stays 50 and does not become 24.
    const ResizeRow rows[] = {
        {"right edge outward", 300, 150, {{350, 150}}, {100, 100, 250, 100, true}},
        {"right edge inward", 300, 150, {{250, 150}}, {100, 100, 150, 100, true}},
        {"right edge inward stops at 24", 300, 150, {{150, 150}, {120, 150}}, {100, 100, 50, 100, true}},
        {"left edge outward", 100, 150, {{80, 150}}, {80, 100, 220, 100, true}},
        {"left edge inward", 100, 150, {{150, 150}}, {150, 100, 150, 100, true}},
        {"left edge inward stops at 24", 100, 150, {{250, 150}, {290, 150}}, {250, 100, 50, 100, true}},
        {"bottom edge outward", 200, 200, {{200, 260}}, {100, 100, 200, 160, true}},
        {"top edge inward", 200, 100, {{200, 130}}, {100, 130, 200, 70, true}},
        {"bottom-right corner outward", 300, 200, {{320, 230}}, {100, 100, 220, 130, true}},
        {"top-left corner inward", 100, 100, {{130, 120}}, {130, 120, 170, 80, true}},
    };
    for (const ResizeRow& r : rows) {
        SetRect(100, 100, 200, 100);
        // No row releases the button, so the resize of the row before would still be running here.
        // Clearing the state ends it.
        State() = CanvasDragState{};
        // The press acts on what the last move found, so the handle has to be hovered first.
        FreshMove(r.grabX, r.grabY);
        ASSERT_TRUE(State().IsOnTextEdge) << r.name;
        drag.MouseDown(r.grabX, r.grabY, in);
        ASSERT_TRUE(State().IsResizingText) << r.name;
        for (auto [x, y] : r.moves)
            FreshMove(x, y);
        EXPECT_FLOAT_EQ(Rect().Left, r.expected.Left) << r.name;
        EXPECT_FLOAT_EQ(Rect().Top, r.expected.Top) << r.name;
        EXPECT_FLOAT_EQ(Rect().Width, r.expected.Width) << r.name;
        EXPECT_FLOAT_EQ(Rect().Height, r.expected.Height) << r.name;
    }
}

TEST_F(CanvasDragTest, HeadlineMovesWithItsSizeButNeverResizes)
{
    Open(HeadlinePanel, 2);
    FreshMove(100, 150); // on the left edge: no handle on the headline
    drag.MouseDown(100, 150, in);
    // A resize from the left edge would have widened the outline by 40. The width stays 200, and
    // the later position checks also rely on the outline not having moved here.
    FreshMove(60, 150);
    EXPECT_FLOAT_EQ(Rect().Width, 200);
    FreshMove(200, 150); // inside
    drag.MouseDown(200, 150, in);
    ASSERT_TRUE(State().IsDraggingText);
    // Two moves make one drag, measured from the press at (200, 150). The end at (250, 190) is 50
    // right and 40 down, which takes the outline from (100, 100) to (150, 140). FreshMove
    // overwrites the last handled position before each move, so the drag cannot depend on it.
    FreshMove(220, 170);
    FreshMove(250, 190);
    EXPECT_FLOAT_EQ(Rect().Left, 150);
    EXPECT_FLOAT_EQ(Rect().Top, 140);
    EXPECT_TRUE(drag.MouseUp(250, 190, in));
    // Position and size are stored in screen pixels, twice the canvas values: 150 becomes 300, 140
    // becomes 280 and the 200 x 100 size becomes 400 x 200.
    EXPECT_EQ(m.Photos.HeadPosX[1], 300);
    EXPECT_EQ(m.Photos.HeadPosY[1], 280);
    EXPECT_EQ(m.Photos.HeadPosW[1], 400);
    EXPECT_EQ(m.Photos.HeadPosH[1], 200);
    EXPECT_FALSE(State().IsDraggingText);
    EXPECT_FALSE(Rect().Visible);
}

// A handle found on the caption panel must not resize the headline once its panel is open.
TEST_F(CanvasDragTest, AnEdgeFoundOnAnotherPanelDoesNotResizeTheHeadline)
{
    FreshMove(300, 150);
    ASSERT_TRUE(State().IsOnTextEdge);
    // Switching panels does not clear IsOnTextEdge, and no move comes between. The press therefore
    // has to look at the open panel as well as at the flag.
    Open(HeadlinePanel, 2);
    drag.MouseDown(300, 150, in);
    EXPECT_FALSE(State().IsResizingText);
    // Had the resize started, this move would have made the width 260.
    FreshMove(360, 150);
    EXPECT_FLOAT_EQ(Rect().Width, 200);
}

TEST_F(CanvasDragTest, ReleaseClampsIntoTheCanvasAndRoundsHalvesToEven)
{
    struct Row {
        const char* name;
        PhotoShape outline;
        int32_t x, y, w, h;
    };
    // Clamping happens in canvas pixels before the conversion. An outline from 342 to 542
    // overhangs 512 by 30, so it moves to 312 and is stored as 624. One larger than the canvas is
    // cut to it and starts at 0: 600 wide becomes 512, stored as 1024. At 360 with height 50 the
    // overhang is 26, which gives 334 and then 668.
    const Row rows[] = {
        {"200.5 goes to 200", {100.25f, 10, 100, 50, true}, 200, 20, 200, 100},
        {"201.5 goes to 202", {100.75f, 10, 100, 50, true}, 202, 20, 200, 100},
        {"201.2 goes to 201", {100.6f, 10, 100, 50, true}, 201, 20, 200, 100},
        {"overhanging the right border by 30", {342, 10, 200, 50, true}, 624, 20, 400, 100},
        {"wider than the canvas", {-10, 10, 600, 50, true}, 0, 20, 1024, 100},
        {"taller than the canvas", {10, 50, 100, 500, true}, 20, 0, 200, 768},
        {"above and left of the canvas", {-5, -7, 100, 50, true}, 0, 0, 200, 100},
        {"below the canvas", {10, 360, 100, 50, true}, 20, 668, 200, 100},
    };
    for (const Row& r : rows) {
        m.Editor.ShapeTextPos = r.outline;
        // No press comes before this release. A visible outline is enough for it to be stored, so
        // the pointer position passed in plays no part.
        EXPECT_TRUE(drag.MouseUp(0, 0, in)) << r.name;
        EXPECT_EQ(m.Photos.CapPosX[1], r.x) << r.name;
        EXPECT_EQ(m.Photos.CapPosY[1], r.y) << r.name;
        EXPECT_EQ(m.Photos.CapPosW[1], r.w) << r.name;
        EXPECT_EQ(m.Photos.CapPosH[1], r.h) << r.name;
    }
}

TEST_F(CanvasDragTest, ReleaseStoresByPanel)
{
    m.Songs.ListLyricFile << "/lyrics/a.lrc";
    // This height must survive the release: a lyric outline stores its position and width but not
    // its height, or the value would become 80. The title further down does store its height, 4
    // becoming 8.
    m.Rects.LyricPosH = 33;
    Open(LyricPanel, 3);
    m.Editor.ShapeTextPos = PhotoShape{10, 20, 30, 40, true};
    m.Editor.CurrentPhoto = 0; // lyric and title rectangles do not belong to a photo
    EXPECT_TRUE(drag.MouseUp(0, 0, in));
    EXPECT_EQ(m.Rects.LyricPosX, 20);
    EXPECT_EQ(m.Rects.LyricPosY, 40);
    EXPECT_EQ(m.Rects.LyricPosW, 60);
    EXPECT_EQ(m.Rects.LyricPosH, 33);

    Open(TitlePanel, 4);
    m.Editor.ShapeTextPos = PhotoShape{1, 2, 3, 4, true};
    EXPECT_TRUE(drag.MouseUp(0, 0, in));
    EXPECT_EQ(m.Rects.TitlePosX, 2);
    EXPECT_EQ(m.Rects.TitlePosH, 8);

    // Without a current photo a caption stores nothing but the preview is still redrawn.
    Open(CaptionPanel, 1);
    // CurrentPhoto is still 0 from above, so there is no photo to store the caption for. Slot 1 is
    // read beforehand to show that it is left alone; 77 would have become 154.
    const int32_t before = m.Photos.CapPosX[1];
    m.Editor.ShapeTextPos = PhotoShape{77, 2, 3, 4, true};
    EXPECT_TRUE(drag.MouseUp(0, 0, in));
    EXPECT_EQ(m.Photos.CapPosX[1], before);

    // A hidden outline stores nothing and asks for no redraw.
    m.Editor.ShapeTextPos = PhotoShape{77, 2, 3, 4, false};
    EXPECT_FALSE(drag.MouseUp(0, 0, in));
}

TEST_F(CanvasDragTest, PhotoMovesInScaleModeOneOnThePhotoPanelOffTheCanvasToo)
{
    // The photo can be dragged in scale mode 1. The end of the test repeats the hover in mode 3
    // and expects nothing to be live.
    m.Settings.ImgDrawScale = 1;
    Open(PhotoPanel, 0);
    m.Editor.ShapePhotoPos = PhotoShape{50, 50, 100, 80, false};
    // A text rectangle hovered on another panel does not block the photo.
    State().IsOverTextRect = true;
    FreshMove(60, 60);
    EXPECT_EQ(State().Cursor, CanvasCursor::SizeAll);
    EXPECT_TRUE(m.Editor.ShapePhotoPos.Visible);
    drag.MouseDown(60, 60, in);
    ASSERT_TRUE(State().IsDraggingPhoto);
    FreshMove(20, 30);
    // The pointer ends 60 left of and 60 above the press, so the photo goes from (50, 50) to (-10,
    // -10) and is stored as (-20, -20). Unlike the text outlines, it is not pushed back into the
    // canvas.
    FreshMove(0, 0);
    EXPECT_FLOAT_EQ(m.Editor.ShapePhotoPos.Left, -10);
    EXPECT_TRUE(drag.MouseUp(0, 0, in));
    EXPECT_EQ(m.Photos.ImgPosX[1], -20);
    EXPECT_EQ(m.Photos.ImgPosY[1], -20);
    EXPECT_FALSE(State().IsDraggingPhoto);
    EXPECT_FALSE(m.Editor.ShapePhotoPos.Visible);

    // In another scale mode the photo does not move.
    m.Settings.ImgDrawScale = 3;
    // The photo was dragged to -10 to 90 across and -10 to 70 down, so (60, 60) is inside it. The
    // scale mode alone accounts for the arrow.
    FreshMove(60, 60);
    EXPECT_FALSE(State().IsOverPhotoRect);
    EXPECT_EQ(State().Cursor, CanvasCursor::Arrow);
}

TEST_F(CanvasDragTest, HandlersReturnAtOnceWhileBusyOrWithoutPhotos)
{
    for (int k = 0; k < 2; ++k) {
        // Each round works on its own copy with its own CanvasDrag, so the busy flag of the first
        // round is not there when the second one tests the missing photos.
        AppModel other = m;
        CanvasDrag d(other);
        if (k == 0)
            other.Editor.IsBusy = true;
        else
            other.Photos.NowI = 0;
        // With a visible outline a release would normally store it, hide it and return true.
        // Finding it still visible shows that the handler left before doing so. The position (300,
        // 150) in the move is likewise a handle in the normal state.
        other.Editor.ShapeTextPos.Visible = true;
        d.MouseMove(300, 150, in);
        EXPECT_FALSE(other.Editor.Drag.IsOnTextEdge);
        EXPECT_FALSE(d.MouseUp(0, 0, in));
        EXPECT_TRUE(other.Editor.ShapeTextPos.Visible);
    }
}

TEST_F(CanvasDragTest, LeavingTheCanvasHidesOutlinesNotBeingDragged)
{
    Rect().Visible = true;
    m.Editor.ShapePhotoPos.Visible = true;
    // The photo counts as being dragged and the text does not. Both outlines start visible, so the
    // drag flag alone decides which one stays.
    State().IsDraggingPhoto = true;
    drag.HoverReset();
    EXPECT_FALSE(Rect().Visible);
    EXPECT_TRUE(m.Editor.ShapePhotoPos.Visible);
}

} // namespace
