// The three list drivers through a fake window: busy rules, the photo choice of the transition
// preview, the variant counters, what the model keeps, and the lyric wipe's pace.
#include "EffectFixture.h"

#include "effects/EffectPreviewDrivers.h"
#include "effects/TransitionTable.h"
#include "project/ProjectFiles.h"
#include "project/model/ModelDefaults.h"

#include <QTemporaryDir>
#include <limits>
#include <utility>

using namespace fxtest;

namespace {

// Clicks the transition, headline and lyric lists of EffectPreviewDrivers and checks what reaches
// the window, the canvas and the model. The fake host answers the drivers from a list of photo
// paths and notes their requests, so a test clicks a row and then compares the notes. Drivers and
// tests share one AppModel, one recording canvas and one hand-driven clock, which makes played
// time exact. Photos are single colours, so one pixel tells which photo a picture shows. The
// refusal tests set one blocking condition per case and expect that no effect plays.
class FakeHost : public EffectPreviewHost {
public:
    explicit FakeHost(platform::RecordingSink& canvas) : canvas_(canvas) {}

    platform::FrameSink& Canvas() override { return canvas_; }
    QImage& PicSource() override { return picSource; }
    QString PhotoPath(int photoIndex) override
    {
        // Photo numbers start at 1: photo 1 is paths[0], and 0 or a number past the end gives an
        // empty string.
        return photoIndex >= 1 && photoIndex <= static_cast<int>(paths.size()) ? paths[static_cast<size_t>(photoIndex - 1)]
                                                                                : QString();
    }
    bool RequireTwoPhotos() override
    {
        // Counts the question whatever the answer, so a test can tell whether a click got as far
        // as this check.
        ++twoPhotoChecks;
        return paths.size() >= 2;
    }
    void RefreshCanvas() override { ++refreshes; }
    void SetAutoRedraw(bool on) override { autoRedraw.push_back(on); }
    void ShowStill(const QImage& picture) override { stills.push_back(picture); }
    void CopyToCanvas(const QImage& picture, const QRect& area) override
    {
        copies.push_back(area);
        wiped = picture;
        EXPECT_EQ(picture.size(), canvas_.CanvasSize());
    }
    void ShowLyricHighlightControls(bool visible) override { highlightControls.push_back(visible); }
    void SetLyricStyleListEnabled(bool enabled) override { listEnabled.push_back(enabled); }
    void MeasureLyricLine() override { ++lyricMeasures; }
    void DrawPreview(const QString& path) override
    {
        previews.push_back(path);
        // Leaves the photo in picSource, which the drivers reach through PicSource(); a file that
        // cannot be read leaves a null image.
        picSource = QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    std::vector<QString> paths;
    QImage picSource;
    int twoPhotoChecks = 0;
    int refreshes = 0;
    int lyricMeasures = 0;
    std::vector<bool> autoRedraw;
    std::vector<QImage> stills;
    std::vector<QRect> copies;
    QImage wiped; // the picture the wipe copies from
    std::vector<bool> highlightControls;
    std::vector<bool> listEnabled;
    std::vector<QString> previews;

private:
    platform::RecordingSink& canvas_;
};

// PhotoOf compares these exactly, which works because the photos are saved as PNG and lose
// nothing.
const QRgb PhotoColours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

class Drivers : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        model.Styles.fFontName[HeadlineSlot] = "DejaVu Sans";
        model.Styles.fFontName[LyricSlot] = "DejaVu Sans";
        model.Settings.ImgDrawScale = 3;
        for (int i = 0; i < 3; ++i)
            AddPhoto(PhotoColours[i]);
        model.Editor.CurrentPhoto = 1;
        model.Editor.SourcePhotoIndex = 1;
    }
    void AddPhoto(QRgb colour)
    {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(host.paths.size() + 1));
        ASSERT_TRUE(SolidImage(W(), H(), colour).save(path));
        host.paths.push_back(path);
        // NowI is raised first, and the arrays are grown before slot NowI is written. Slots count
        // from 1, so the first photo goes to ImgNames[1] while its path is host.paths[0].
        model.Photos.NowI = static_cast<int32_t>(host.paths.size());
        GrowPhotoArrays(model);
        model.Photos.ImgNames[model.Photos.NowI] = path;
    }
    // Which photo a picture shows (by its middle pixel), 0 for none.
    static int PhotoOf(const QImage& img)
    {
        const QRgb c = img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
        for (int i = 0; i < 3; ++i)
            if (c == (PhotoColours[i] & 0xFFFFFF))
                return i + 1;
        return 0;
    }
    // Cuts out the photo's own area first: in a texture larger than the picture, the middle pixel
    // would miss the photo's middle. An empty pointer gives 0.
    int TexturePhoto(const std::shared_ptr<d3d::Texture>& t) { return t ? PhotoOf(t->Image().copy(0, 0, W(), H())) : 0; }

    QTemporaryDir dir;
    FakeHost host{canvas};
    EffectPreviewDrivers drivers{model, host};
};

struct PhotoChoice {
    const char* Name;
    int ShownAtFirst; // SourcePhotoIndex before the first click
    std::pair<int, int> Clicks[3]; // (old, new) of each preview
};

class TransitionPhotos : public Drivers, public ::testing::WithParamInterface<PhotoChoice> {};

TEST_P(TransitionPhotos, AlternateBetweenOneAndTwo)
{
    const PhotoChoice& c = GetParam();
    model.Editor.SourcePhotoIndex = c.ShownAtFirst;
    // The clicks build on each other: the new picture runs 2, 1, 2 whatever is shown, and the old
    // one is the photo shown before the click. With photo 3 shown, the first click plays 3 to 2
    // and sets SourcePhotoIndex to 2, so the second plays 2 to 1.
    for (int k = 0; k < 3; ++k) {
        drivers.StyleList_Click(15);
        EXPECT_EQ(TexturePhoto(model.D3D.TexPicture1), c.Clicks[k].first) << "click " << k;
        EXPECT_EQ(TexturePhoto(model.D3D.TexPicture2), c.Clicks[k].second) << "click " << k;
        ASSERT_EQ(host.stills.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(PhotoOf(host.stills.back()), c.Clicks[k].second) << "the still is the new picture";
        EXPECT_EQ(model.Editor.SourcePhotoIndex, c.Clicks[k].second);
    }
}

// An index outside 1 to 3 falls back to photo 1 as the old picture. With photo 2 shown, the first
// preview goes from 2 to 2, since the choice of the new picture does not look at the old one.
const PhotoChoice PhotoChoices[] = {
    {"PhotoOneShown", 1, {{1, 2}, {2, 1}, {1, 2}}},
    {"PhotoTwoShown", 2, {{2, 2}, {2, 1}, {1, 2}}},
    {"PhotoThreeShown", 3, {{3, 2}, {2, 1}, {1, 2}}},
    {"NoneShownStartsFromPhotoOne", 0, {{1, 2}, {2, 1}, {1, 2}}},
    {"BeyondTheListStartsFromPhotoOne", 9, {{1, 2}, {2, 1}, {1, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Sources, TransitionPhotos, ::testing::ValuesIn(PhotoChoices),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Drivers, CountersRunThroughTheirVariantsOnEveryPreview)
{
    // After each click: the counters as the next preview will find them before their reset.
    const std::pair<int, int> after[] = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {1, 1}, {2, 2}};
    // FourWay reaches 4 after the fourth click and is turned back only by the fifth, which leaves
    // 1; TwoWay does the same at 2. Rows 15 and 3 alternate to show that the row does not matter.
    for (size_t k = 0; k < std::size(after); ++k) {
        drivers.StyleList_Click(k % 2 ? 3 : 15); // whatever item is clicked
        EXPECT_EQ(drivers.StyleCounters().FourWay, after[k].first) << k;
        EXPECT_EQ(drivers.StyleCounters().TwoWay, after[k].second) << k;
    }
    EXPECT_EQ(drivers.FontCounters().FourWay, 0) << "each list has its own counters";
}

TEST_F(Drivers, TransitionPreviewSetsStripStepsAndEndsOnTheStillWithItsFrame)
{
    model.D3D.TransitionStepX = 7;
    model.D3D.TransitionStepY = 9;
    QImage frame(W(), H(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    frame.setPixel(0, 0, qRgba(255, 255, 255, 255));
    // PNG keeps the alpha channel, so only the opaque white corner pixel covers the photo.
    model.Frames.FramePngBytes = Encode(frame, "PNG");
    model.Settings.PictureFrameNum = 1;
    drivers.StyleList_Click(99); // no such row: nothing plays, the rest runs
    EXPECT_EQ(model.D3D.TransitionStepX, 2);
    EXPECT_EQ(model.D3D.TransitionStepY, 2);
    ASSERT_EQ(host.stills.size(), 1u);
    EXPECT_EQ(host.stills[0].pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "the frame is drawn over the new picture";
    EXPECT_EQ(PhotoOf(host.stills[0]), 2);
    EXPECT_EQ(host.autoRedraw, (std::vector<bool>{false, true}));
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_EQ(drivers.StyleCounters().FourWay, 1);
}

struct Refusal {
    const char* Name;
    std::function<void(AppModel&, FakeHost&)> Setup;
    int TwoPhotoChecks; // the two-photo message shown this often
};

class TransitionRefusals : public Drivers, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TransitionRefusals, NothingPlays)
{
    GetParam().Setup(model, host);
    const int presents = canvas.PresentCount();
    drivers.StyleList_Click(15);
    EXPECT_EQ(host.twoPhotoChecks, GetParam().TwoPhotoChecks);
    EXPECT_TRUE(host.stills.empty());
    EXPECT_TRUE(host.autoRedraw.empty());
    EXPECT_EQ(canvas.PresentCount(), presents);
    EXPECT_EQ(drivers.StyleCounters().FourWay, 0);
    EXPECT_EQ(model.Editor.TransitionPictureNo, 1);
}

// The order of the checks shows in the counts: loading and busy refuse before the host is asked
// for two photos, and device readiness stops the click only afterwards. FewerThanTwoPhotos
// shortens just the host's list; the model still holds three.
const Refusal Refusals[] = {
    {"WhileLoading", [](AppModel& m, FakeHost&) { m.Editor.IsLoading = true; }, 0},
    {"WhileBusyNoMessageEither", [](AppModel& m, FakeHost&) { m.Editor.IsBusy = true; }, 0},
    {"FewerThanTwoPhotos", [](AppModel&, FakeHost& h) { h.paths.resize(1); }, 1},
    {"DeviceNotReady", [](AppModel& m, FakeHost&) { m.D3D.IsD3DReady = false; }, 1},
};

INSTANTIATE_TEST_SUITE_P(Rules, TransitionRefusals, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Drivers, BusyFlagOfAnOuterHolderSurvives)
{
    // The refused clicks must not clear a flag they did not set, or the outer holder would lose
    // its lock.
    model.Editor.IsBusy = true;
    drivers.StyleList_Click(15);
    drivers.FontList_Click(0);
    drivers.ListLyricStyle_Click(2);
    EXPECT_TRUE(model.Editor.IsBusy);
}

TEST_F(Drivers, HeadlinePreviewChoosesThePhotosEffect)
{
    model.Photos.ImgHeadline[1] = "HI";
    model.Photos.HeadDynamicStyle[1] = 0;
    const TextStyle styles = model.Styles;
    int pumpsWithOtherStyles = 0;
    // Runs while the effect plays and compares the styles at each pump, which catches a temporary
    // change that is undone before the click returns.
    clock.OnPump = [&] { pumpsWithOtherStyles += !(model.Styles == styles); };
    const int64_t start = clock.NowMs();
    drivers.FontList_Click(4);
    // Dropped before the captured locals go out of scope, because the clock outlives this test
    // body.
    clock.OnPump = nullptr;
    EXPECT_EQ(model.Photos.HeadDynamicStyle[1], 4);
    EXPECT_EQ(pumpsWithOtherStyles, 0) << "the colours were passed, not written into the model";
    EXPECT_EQ(model.Styles, styles);
    EXPECT_EQ(clock.NowMs() - start, 900) << "the stretch-in played";
    EXPECT_EQ(TexturePhoto(model.D3D.TexPicture1), 1);
    EXPECT_EQ(host.autoRedraw, (std::vector<bool>{false, true}));
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(drivers.FontCounters().FourWay, 1);
    EXPECT_FALSE(model.Editor.IsBusy);
}

TEST_F(Drivers, HeadlinePreviewWithoutAHeadlineUsesTheCentredSample)
{
    model.Editor.CurrentPhoto = 2;
    model.Photos.HeadDynamicStyle[2] = 6;
    canvas.ClearFrames();
    // Row 0 would be stored as the effect if photo 2 had a headline; the 6 set above must stay.
    drivers.FontList_Click(0);
    EXPECT_EQ(model.Photos.HeadDynamicStyle[2], 6);
    ASSERT_FALSE(canvas.Frames().empty());
    // The sample is centred: its pixels lie around the canvas's middle.
    const QImage& last = canvas.Frames().back();
    QRect box;
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x)
            if ((last.pixel(x, y) & 0xFFFFFF) != (PhotoColours[1] & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), W() / 2, 3);
    EXPECT_NEAR(box.center().y(), H() / 2, 3);
}

TEST_F(Drivers, SlideInTakesTheNextDirectionOnEveryHeadlineClick)
{
    // Screen 1024 x 768 on a 64 x 48 canvas: the headline's rectangle is (10, 10, 41, 21).
    model.Photos.ImgHeadline[1] = "HI";
    model.Photos.HeadPosX[1] = 160;
    model.Photos.HeadPosY[1] = 160;
    model.Photos.HeadPosW[1] = 640;
    model.Photos.HeadPosH[1] = 320;
    model.Styles.fFontSize[HeadlineSlot] = 240;
    // No border and equal gradient ends keep the text plain white, so the boxes compared below
    // follow the glyphs alone.
    model.Styles.fBorderWidth[HeadlineSlot] = 0;
    model.Styles.FontStartColor[HeadlineSlot] = model.Styles.FontEndColor[HeadlineSlot] = 0x00FFFFFF;
    const QImage photo = SolidImage(W(), H(), PhotoColours[0]);
    // Each click's row and, for the slide-in, its last step (from the frame before the last).
    const std::pair<int, QPoint> clicks[] = {
        {2, QPoint(4, 0)}, {2, QPoint(0, 4)}, {0, QPoint()}, {2, QPoint(0, -4)}, {2, QPoint(4, 0)},
    };
    // Rows other than 2 use up a direction as well: the third click plays row 0, so the fourth
    // shows the fourth direction, upwards, and the fifth starts again to the right. The last two
    // frames of a slide-in lie one step apart, so their boxes differ by exactly that step of 4
    // pixels.
    for (const auto& [row, step] : clicks) {
        canvas.ClearFrames();
        drivers.FontList_Click(row);
        if (row != 2)
            continue; // another effect moves the counters on as well
        const auto& frames = canvas.Frames();
        ASSERT_GE(frames.size(), 3u);
        const QRect last = DiffBox(frames.back(), photo);
        const QRect before = DiffBox(frames[frames.size() - 2], photo);
        ASSERT_FALSE(last.isEmpty());
        EXPECT_EQ(last.topLeft() - before.topLeft(), step);
    }
}

struct HeadlineRefusal {
    const char* Name;
    std::function<void(AppModel&)> Setup;
};

class HeadlineRefusals : public Drivers, public ::testing::WithParamInterface<HeadlineRefusal> {};

TEST_P(HeadlineRefusals, NothingPlaysNothingChanges)
{
    // A headline, and below it a style other than the clicked row, so that an accepted click would
    // show in both the canvas and HeadDynamicStyle.
    model.Photos.ImgHeadline[1] = "HI";
    model.Photos.HeadDynamicStyle[1] = 0;
    GetParam().Setup(model);
    const int presents = canvas.PresentCount();
    drivers.FontList_Click(3);
    EXPECT_EQ(canvas.PresentCount(), presents);
    EXPECT_EQ(model.Photos.HeadDynamicStyle[1], 0);
    EXPECT_EQ(drivers.FontCounters().FourWay, 0);
}

const HeadlineRefusal HeadlineRefusalCases[] = {
    {"WhileLoading", [](AppModel& m) { m.Editor.IsLoading = true; }},
    {"EffectsOff", [](AppModel& m) { m.Settings.EnableHeadlineEffect = false; }},
    {"ListClicksPaused", [](AppModel& m) { m.Editor.EnableListClick = false; }},
    {"WhileBusy", [](AppModel& m) { m.Editor.IsBusy = true; }},
    {"DeviceNotReady", [](AppModel& m) { m.D3D.IsD3DReady = false; }},
    {"NoPhotos", [](AppModel& m) { m.Photos.NowI = 0; }},
};

INSTANTIATE_TEST_SUITE_P(Rules, HeadlineRefusals, ::testing::ValuesIn(HeadlineRefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Drivers, SecondClickDuringAPreviewIsRefused)
{
    model.Photos.ImgHeadline[1] = "HI";
    int nested = 0;
    clock.OnPump = [&] {
        // Equality lets this fire once, at the fourth pump; were a nested click accepted, its own
        // pumps would not click again.
        if (nested++ == 3) { // a click arriving while the effect plays
            drivers.FontList_Click(1);
            drivers.StyleList_Click(1);
        }
    };
    drivers.FontList_Click(0);
    clock.OnPump = nullptr;
    EXPECT_EQ(model.Photos.HeadDynamicStyle[1], 0) << "the nested click changed nothing";
    EXPECT_EQ(host.twoPhotoChecks, 0);
    EXPECT_EQ(drivers.FontCounters().FourWay, 1);
    EXPECT_FALSE(model.Editor.IsBusy);
}

class LyricWipe : public Drivers {
protected:
    void SetUp() override
    {
        Drivers::SetUp();
        // Screen 1024 x 768, canvas 64 x 48: one preview pixel is 16 screen pixels.
        model.Rects.LyricPosX = 51;
        // On the preview the line becomes row 36 (576 / 16), 6 high (96 / 16), 58 wide (922 / 16 =
        // 57.6) and starts at column 3 (51 / 16 = 3.2).
        model.Rects.LyricPosY = 576;
        model.Rects.LyricPosW = 922;
        model.Rects.LyricPosH = 96;
    }
};

struct LyricCase {
    const char* Name;
    int Style;
    int LyricWidth;
    size_t Columns;
    int64_t Millis;
    bool Highlight;
};

class LyricStyles : public LyricWipe, public ::testing::WithParamInterface<LyricCase> {};

TEST_P(LyricStyles, WipeColumnsAndPace)
{
    const LyricCase& c = GetParam();
    model.Rects.LyricPosW = c.LyricWidth;
    const int64_t start = clock.NowMs();
    drivers.ListLyricStyle_Click(c.Style);
    EXPECT_EQ(model.Settings.LyricStyle, c.Style);
    EXPECT_EQ(host.highlightControls, std::vector<bool>{c.Highlight});
    EXPECT_EQ(host.lyricMeasures, 1);
    EXPECT_EQ(host.previews, std::vector<QString>{host.paths[0]});
    EXPECT_EQ(host.copies.size(), c.Columns);
    EXPECT_EQ(clock.NowMs() - start, c.Millis);
    EXPECT_EQ(host.listEnabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(model.Editor.IsBusy);
}

// Columns 3 .. 61 (width round(922 / 16) = 58): the last of 59 is due at 59 / 58 s.
const LyricCase LyricCases[] = {
    {"OneStaticLine", 0, 922, 0, 0, false},
    {"TwoStaticLines", 1, 922, 0, 0, false},
    {"OneDynamicLine", 2, 922, 59, 1018, true},
    {"TwoDynamicLines", 3, 922, 118, 2035, true},
    {"ZeroWidthEndsUnpaced", 2, 0, 1, 0, true},
    {"ZeroWidthTwoLines", 3, 7, 4, 0, true}, // round(7 / 16) = 0: columns 3 and 4 twice
};

INSTANTIATE_TEST_SUITE_P(Styles, LyricStyles, ::testing::ValuesIn(LyricCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A project file may hold any Long as the lyric rectangle: the wipe covers the preview's columns
// at most and keeps its pace of the (held) width a second.
TEST_F(LyricWipe, HugeRectangleFromAProjectFileIsHeldToThePreview)
{
    struct Case {
        const char* name;
        int32_t x, y, w, h;
        size_t columns;
    };
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    model.Editor.IsSettingsOnlyLoad = false; // a project, lists and all
    // The cases try sums that do not fit into 32 bits, such as 51 + Max. From Min with width Max
    // the right edge is -1, which rounds to column 0, hence one column. The widest line runs from
    // column 3 to the canvas edge at 63, hence 61.
    for (const Case c : {Case{"widest", 51, 576, Max, 96, 61}, Case{"from_far_left", Min, 576, Max, Max, 1},
                         Case{"far_below", 51, Max, Max, Max, 0}, Case{"far_right", Max, 0, Max, 96, 0}}) {
        SCOPED_TRACE(c.name);
        StoreProjectToBag(model);
        // The values go in through the stored project, not straight into model.Rects, so that
        // loading is tested too. The bag is rebuilt entry by entry, with one value swapped in each
        // round.
        for (const auto& [key, value] : {std::pair{"LyricPosX", c.x}, std::pair{"LyricPosY", c.y},
                                         std::pair{"LyricPosW", c.w}, std::pair{"LyricPosH", c.h}}) {
            platform::PropertySet bag;
            for (const auto& e : model.PropBag.Entries())
                bag.Write(e.key, e.key == key ? platform::PropValue(value) : e.value);
            model.PropBag = bag;
        }
        ASSERT_TRUE(LoadProjectFromBag(model));
        // The load keeps the raw number; holding it to the canvas is left to the wipe.
        ASSERT_EQ(model.Rects.LyricPosW, c.w);
        model.Editor.CurrentPhoto = 1;
        host.copies.clear();
        const int64_t start = clock.NowMs();
        // far_below uses style 3, so both lines are tried, with twice the copies and twice the
        // time allowed.
        drivers.ListLyricStyle_Click(c.name == std::string("far_below") ? 3 : 2);
        EXPECT_EQ(host.copies.size(), c.columns * (c.name == std::string("far_below") ? 2 : 1));
        for (const QRect& r : host.copies)
            EXPECT_TRUE(QRect(0, 0, W(), H()).contains(r)) << r.x() << "," << r.y() << " " << r.height();
        EXPECT_LE(clock.NowMs() - start, c.name == std::string("far_below") ? 2000 : 1000);
        EXPECT_FALSE(model.Editor.IsBusy);
    }
}

TEST_F(LyricWipe, SecondLineRunsOneRowLower)
{
    drivers.ListLyricStyle_Click(3);
    ASSERT_EQ(host.copies.size(), 118u);
    EXPECT_EQ(host.copies.front(), QRect(3, 36, 1, 6));
    EXPECT_EQ(host.copies.back(), QRect(61, 42, 1, 6));
}

TEST_F(LyricWipe, WipeCopiesThePhotoWithTheHighlightedLyric)
{
    model.Styles.LyricDynamicFontPattern = 0;
    model.Styles.LyricDynamicFontStartColor = 0x0000FFFF; // yellow (0x00BBGGRR)
    model.Styles.fFontSize[LyricSlot] = 120;              // 7.5 px at 1/16 scale
    drivers.ListLyricStyle_Click(2);
    ASSERT_FALSE(host.wiped.isNull());
    int highlighted = 0;
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x) {
            const QRgb p = host.wiped.pixel(x, y) & 0xFFFFFF;
            if (p == (PhotoColours[0] & 0xFFFFFF))
                continue;
            // The lyric lies in rows 36 .. 41 of the canvas (576 / 16, 96 / 16 high).
            EXPECT_TRUE(y >= 30 && y < 48) << x << "," << y;
            // The red photo has no green and yellow has full green, so a level over 150 picks
            // pixels mostly covered by the highlight.
            highlighted += qGreen(p) > 150;
        }
    EXPECT_GT(highlighted, 5) << "yellow text over the red photo";
}

TEST_F(LyricWipe, NoPhotosDoesNothingNotEvenTheStyle)
{
    model.Photos.NowI = 0;
    model.Settings.LyricStyle = 1;
    drivers.ListLyricStyle_Click(2);
    // The lack of photos is noticed before the style is stored, and the list is not even disabled.
    EXPECT_EQ(model.Settings.LyricStyle, 1);
    EXPECT_TRUE(host.listEnabled.empty());
}

TEST_F(LyricWipe, NoCurrentPhotoSetsTheStyleOnly)
{
    model.Editor.CurrentPhoto = 0;
    drivers.ListLyricStyle_Click(3);
    // Unlike the case without photos, the style is stored although nothing can be drawn, and the
    // list still has to be switched on again.
    EXPECT_EQ(model.Settings.LyricStyle, 3);
    EXPECT_TRUE(host.previews.empty());
    EXPECT_TRUE(host.copies.empty());
    EXPECT_EQ(host.listEnabled, (std::vector<bool>{false, true}));
}

TEST(TransitionRows, TheListsCaptionsInOrder)
{
    // The row numbers are what StyleList_Click takes, so a row put in the middle would shift the
    // effects after it, such as the fade at 15.
    const auto rows = TransitionTable();
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(QString::fromUtf16(rows[0].Item), QStringLiteral("随机线条切换(2)"));
    EXPECT_EQ(QString::fromUtf16(rows[15].Item), QStringLiteral("淡入淡出"));
    EXPECT_EQ(QString::fromUtf16(rows[17].Item), QStringLiteral("变焦切换(2)(#)"));
    EXPECT_EQ(QString::fromUtf16(rows[22].Item), QStringLiteral("卷帘切换三(2)"));
    for (const auto& r : rows)
        EXPECT_TRUE(r.Play);
}

} // namespace
