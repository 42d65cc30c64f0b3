/*
 * Checks a progress bar that is painted into a small picture, together with its label.
 * InitProgress paints the empty strip, and each ShowProgress call extends the bar from where the
 * last one stopped, remembering the position in LastPercent, so the order of calls matters.
 * ShowProgressWhileBuilding ties the strip to the hooks of a thumbnail build, so that it exists
 * only between start and finish. The tests read the bar back from the pixels of the strip.
 */
#include "ui/ProgressStrip.h"

#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/ThumbStrip.h"

#include "TestPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Resolves system colour numbers first and then converts from BGR order, so the result can be
// compared directly with QImage pixels.
QRgb Rgb(uint32_t colour) { return render::QColorFromBgr(render::TranslateColor(colour)).rgb(); }
QRgb Bar() { return Rgb(render::SysColorFlag | 13u); }
QRgb Face() { return Rgb(render::SysColorButtonFace); }

// The columns of the middle row that hold the bar's colour.
std::vector<int> BarColumns(const ProgressStrip& strip)
{
    // Columns are collected from left to right, so front() and back() are the two ends of the bar
    // and the count shows whether it has gaps.
    std::vector<int> columns;
    for (int x = 0; x < ProgressStrip::Width; ++x)
        if (strip.Picture.pixel(x, ProgressStrip::Height / 2) == Bar())
            columns.push_back(x);
    return columns;
}

} // namespace

TEST(ProgressStrip, StartsEmptyWithARaisedEdge)
{
    ProgressStrip strip;
    // A leftover value is planted so that the test shows InitProgress resetting it.
    strip.LastPercent = 70;
    InitProgress(strip);
    ASSERT_EQ(strip.Picture.size(), QSize(400, 24));
    EXPECT_EQ(strip.LastPercent, 0);
    EXPECT_TRUE(strip.LabelVisible);
    EXPECT_EQ(strip.LblProgressBar, QStringLiteral("进度"));
    EXPECT_EQ(strip.LabelColor, render::TranslateColor(render::SysColorFlag | 13u));
    // White on the left and top with grey on the right and bottom is what makes the strip look
    // raised.
    EXPECT_EQ(strip.Picture.pixel(0, 12), qRgb(255, 255, 255));   // left
    EXPECT_EQ(strip.Picture.pixel(200, 0), qRgb(255, 255, 255));  // top
    EXPECT_EQ(strip.Picture.pixel(399, 12), qRgb(128, 128, 128)); // right
    EXPECT_EQ(strip.Picture.pixel(200, 23), qRgb(128, 128, 128)); // bottom
    EXPECT_EQ(strip.Picture.pixel(200, 12), Face());
    EXPECT_TRUE(BarColumns(strip).empty());
}

// Percent steps and captions: where the bar ends up, and the label.
struct StepCase {
    const char* name;
    std::vector<float> percents;
    const char* caption;
    // Both ends are inclusive. A bar starts at column 2 and ends at four times the percentage, so
    // 10 % covers 2 to 40.
    int first, last; // bar columns after the steps, -1 for none
    const char* label;
};
class ProgressSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ProgressSteps, BarAndLabel)
{
    const StepCase& c = GetParam();
    ProgressStrip strip;
    InitProgress(strip);
    // All steps go to the same strip, so a case with several percentages also tests what the
    // earlier ones left behind.
    for (float p : c.percents)
        basPubicSubs::ShowProgress(strip, p, QString::fromUtf8(c.caption));
    const std::vector<int> columns = BarColumns(strip);
    if (c.first < 0) {
        EXPECT_TRUE(columns.empty());
    } else {
        ASSERT_FALSE(columns.empty());
        EXPECT_EQ(columns.front(), c.first);
        EXPECT_EQ(columns.back(), c.last);
        EXPECT_EQ(static_cast<int>(columns.size()), c.last - c.first + 1); // no gaps
    }
    EXPECT_EQ(strip.LblProgressBar, QString::fromUtf8(c.label));
    // Expected in every case, 0 % included: the first call already switches the label from the
    // colour InitProgress gave it.
    EXPECT_EQ(strip.LabelColor, render::TranslateColor(render::SysColorFlag | 14u));
}

// 100 % would end at column 400 but stops at 397, inside the edge. 12.5 rounds to the even 12,
// hence column 48. After 50 a step to 30 changes the label but leaves the bar at 200. A caption
// moves the start from 2 to 62, unless it has text followed by an ellipsis; an ellipsis alone
// still moves it.
INSTANTIATE_TEST_SUITE_P(
    Steps, ProgressSteps,
    ::testing::Values(StepCase{"zero", {0}, "", -1, -1, " 0%"},
                      StepCase{"ten", {10}, "", 2, 40, " 10%"},
                      StepCase{"full_two_short_of_the_edge", {100}, "", 2, 397, " 100%"},
                      StepCase{"rounded_half_to_even", {12.5f}, "", 2, 48, " 12%"},
                      StepCase{"smaller_draws_nothing", {50, 30}, "", 2, 200, " 30%"},
                      StepCase{"caption_leaves_room", {100}, "歌曲", 62, 397, "歌曲 100%"},
                      StepCase{"ellipsis_keeps_the_width", {100}, "正在添加...", 2, 397, "正在添加... 100%"},
                      StepCase{"short_ellipsis_leaves_room", {100}, "...", 62, 397, "... 100%"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressStrip, EachStepDrawsOnlyWhatItAdds)
{
    ProgressStrip strip;
    InitProgress(strip);
    basPubicSubs::ShowProgress(strip, 10, QString());
    const QImage afterFirst = strip.Picture.copy();
    basPubicSubs::ShowProgress(strip, 10, QString());
    // Repeating a percentage adds nothing, so the picture must stay the same pixel for pixel.
    EXPECT_EQ(strip.Picture, afterFirst);
    // Painted over outside the new part, the strip keeps that: 50 draws from 10 % to 50 % only.
    strip.Picture.setPixel(20, 12, qRgb(1, 2, 3));
    basPubicSubs::ShowProgress(strip, 50, QString());
    EXPECT_EQ(strip.Picture.pixel(20, 12), qRgb(1, 2, 3));
    // Column 40 is where the 10 % bar ended, so this checks that the two pieces join without a
    // gap.
    EXPECT_EQ(strip.Picture.pixel(40, 12), Bar());
    EXPECT_EQ(strip.Picture.pixel(200, 12), Bar());
    EXPECT_EQ(strip.Picture.pixel(201, 12), Face());
    EXPECT_EQ(strip.LastPercent, 50);
    // Two pixels of margin above and below the bar.
    EXPECT_EQ(strip.Picture.pixel(100, 1), Face());
    EXPECT_EQ(strip.Picture.pixel(100, 2), Bar());
    EXPECT_EQ(strip.Picture.pixel(100, 21), Bar());
    EXPECT_EQ(strip.Picture.pixel(100, 22), Face());
}

TEST(ProgressStrip, ThumbnailBuildingShowsItAndHidesItAfter)
{
    QTemporaryDir dir;
    AppModel model;
    model.Env.AppDir = dir.path() + "/";
    ThumbSurfaces surfaces;
    CreateThumbCache(model, surfaces, 40, 30);
    for (int n = 1; n <= 4; ++n) {
        QImage photo(80, 60, QImage::Format_RGB32);
        photo.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(n));
        ASSERT_TRUE(photo.save(path));
        // The count goes up and the path is appended before GrowPhotoArrays, so that the arrays
        // are grown for a model that already includes the photo.
        ++model.Photos.NowI;
        model.Photos.ImgList.append(path);
        GrowPhotoArrays(model);
    }
    ProgressStrip strip;
    std::vector<std::pair<std::string, int>> seen; // what the window's own hooks saw of the strip
    ThumbBuildHooks hooks;
    hooks.Started = [&] { seen.emplace_back("started", strip.Picture.isNull() ? -1 : 0); };
    // The strip has already drawn the step when this hook runs, so the first call sees the bar of
    // 25 % and not an empty strip.
    hooks.Progress = [&](double) { seen.emplace_back("step", static_cast<int>(BarColumns(strip).size())); };
    hooks.Finished = [&] { seen.emplace_back("finished", strip.Picture.isNull() ? -1 : 0); };
    // Must follow the assignments above: it builds on the hooks already set, and assigning one
    // afterwards would replace the strip's part in it.
    ShowProgressWhileBuilding(hooks, strip);
    BuildThumbnails(model, surfaces, hooks);
    // The window's pointer and controls first, then the strip; steps of 25 % (100 columns each,
    // the last one 2 short); the strip gone before the window takes its controls back.
    const std::vector<std::pair<std::string, int>> want = {
        {"started", -1}, {"step", 99}, {"step", 199}, {"step", 299}, {"step", 396}, {"finished", -1}};
    EXPECT_EQ(seen, want);
    // Finishing hides the label but does not clear its text.
    EXPECT_FALSE(strip.LabelVisible);
    EXPECT_EQ(strip.LblProgressBar, QStringLiteral(" 100%"));
}
