// Caption, headline and title boxes writing into the model; the headline rectangle fitted to its
// text.
#include "app/TextEditing.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/Fonts.h"
#include "render/TextMeasure.h"
#include "TestPrinters.h"

#include <gtest/gtest.h>

namespace {

// Text typed into the boxes is passed to the editing functions, and the tests check what lands in
// the model and whether a redraw is asked for. The width rule is tested by itself first; the other
// tests share a model with two photos, the first one current. Rectangles are stored in screen
// pixels, 1024 by 768, while the outline is in canvas pixels, 512 by 384, so outline values are
// half the stored ones. The loading flag, the list-click flag and the current photo decide whether
// typing is written or drawn.
TEST(HeadlineFit, WidthIsTheTextPlusOneBetweenOneLineAndTheScreen)
{
    struct Row {
        const char* name;
        double measured;
        int screen, line;
        double width;
    };
    // One is added to the measured width, the screen caps it, and the line height is applied last
    // as the lower bound. So 300.4 gives 301.4 and 20 gives 60, while 2000 on a screen 50 wide is
    // first cut to 50 and then raised to 60.
    const Row rows[] = {
        {"ordinary text", 300.4, 1024, 60, 301.4},
        {"wider than the screen", 2000, 1024, 60, 1024},
        {"one character narrower than a line", 20, 1024, 60, 60},
        {"line higher than the screen is wide", 2000, 50, 60, 60},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(textediting::FitHeadlineWidth(r.measured, r.screen, r.line), r.width) << r.name;
}

class TextEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Env.ScreenWidthPx = 1024;
        m.Env.ScreenHeightPx = 768;
        m.Env.InstalledFonts = basGdiPlus::InstalledFontFamilies();
        ApplyModelDefaults(m);
        // Set after the defaults so they cannot replace it; the headline widths measured below
        // depend on this font.
        m.Styles.fFontName[HeadlineSlot] = QStringLiteral("DejaVu Sans");
        m.Photos.NowI = 2;
        GrowPhotoArrays(m);
        m.Photos.ImgList << "/p/a.jpg" << "/p/b.jpg";
        m.Editor.CurrentPhoto = 1;
        // This height serves twice, as the height of a fitted headline and as its least width.
        m.Editor.HeadlineLineHeight = 70;
        m.Photos.HeadPosX[1] = 11;
        m.Photos.HeadPosY[1] = 22;
    }
    AppModel m;
    const QSize canvas{512, 384};
};

TEST_F(TextEditingTest, TypingWritesTheCurrentPhotosTextsAndAsksForARedraw)
{
    EXPECT_TRUE(textediting::CaptionChanged(m, "sea"));
    EXPECT_EQ(m.Photos.ImgCaption[1], "sea");
    EXPECT_EQ(m.Photos.ImgCaption[2], "");

    m.Editor.IsLoading = true; // the system fills the box: written, but no redraw
    EXPECT_FALSE(textediting::CaptionChanged(m, "sand"));
    EXPECT_EQ(m.Photos.ImgCaption[1], "sand");
    // Cleared so that the next refusal can come from EnableListClick alone.
    m.Editor.IsLoading = false;

    m.Editor.EnableListClick = false; // list editing sets the box: nothing written
    EXPECT_FALSE(textediting::CaptionChanged(m, "other"));
    EXPECT_EQ(m.Photos.ImgCaption[1], "sand");
}

TEST_F(TextEditingTest, WithoutACurrentPhotoTypingWritesNothing)
{
    m.Editor.CurrentPhoto = 0;
    // A full copy of the model is the reference, so the test need not know which values the
    // defaults put in.
    const AppModel before = m;
    EXPECT_FALSE(textediting::CaptionChanged(m, "x"));
    EXPECT_FALSE(textediting::HeadlineChanged(m, "x", canvas));
    EXPECT_EQ(m.Photos.ImgCaption[1], before.Photos.ImgCaption[1]);
    EXPECT_EQ(m.Photos.ImgHeadline[1], before.Photos.ImgHeadline[1]);
    EXPECT_EQ(m.Photos.HeadPosW[1], before.Photos.HeadPosW[1]);
}

TEST_F(TextEditingTest, HeadlineIsRefittedToItsTextKeepingLeftAndTop)
{
    m.Photos.HeadSize[1] = 40;
    ASSERT_TRUE(textediting::HeadlineChanged(m, "Hello headline", canvas));
    const int32_t w = m.Photos.HeadPosW[1];
    // Lying strictly between the line height and the screen width shows that the text's own
    // measure was used, not one of the bounds.
    EXPECT_GT(w, 70);
    EXPECT_LT(w, 1024);
    EXPECT_EQ(m.Photos.HeadPosH[1], 70);
    EXPECT_EQ(m.Photos.HeadPosX[1], 11);
    EXPECT_EQ(m.Photos.HeadPosY[1], 22);
    // The tolerance leaves room for w being a whole number. The height is exact: 70 * 384 / 768 =
    // 35.
    EXPECT_NEAR(m.Editor.ShapeTextPos.Width, w / 2.0, 0.5);
    EXPECT_FLOAT_EQ(m.Editor.ShapeTextPos.Height, 35);

    // A longer text is wider; one longer than the screen wraps within the screen's width.
    textediting::HeadlineChanged(m, "Hello headline, and more", canvas);
    EXPECT_GT(m.Photos.HeadPosW[1], w);
    textediting::HeadlineChanged(m, QString(200, 'W'), canvas);
    // Where the lines break depends on the font, so a range is checked instead of one width.
    EXPECT_GT(m.Photos.HeadPosW[1], 900);
    EXPECT_LE(m.Photos.HeadPosW[1], 1024);
    // One character is a square of one line.
    textediting::HeadlineChanged(m, "i", canvas);
    EXPECT_EQ(m.Photos.HeadPosW[1], 70);

    // An empty headline leaves the rectangle as it was.
    const int32_t keptW = m.Photos.HeadPosW[1];
    // 99 differs from the line height, so a refit would show itself by putting 70 back.
    m.Photos.HeadPosH[1] = 99;
    textediting::HeadlineChanged(m, "", canvas);
    EXPECT_EQ(m.Photos.HeadPosW[1], keptW);
    EXPECT_EQ(m.Photos.HeadPosH[1], 99);
}

TEST_F(TextEditingTest, LyricOutlineIsTwoLinesHighForTheTwoLineStyles)
{
    m.Rects.LyricPosH = 40;
    for (int style = 0; style < 4; ++style) {
        m.Settings.LyricStyle = style;
        textediting::FitLyricOutline(m, canvas);
        // The stored height covers one line: 40 * 384 / 768 = 20 on the canvas, doubled to 40 for
        // styles 1 and 3.
        EXPECT_FLOAT_EQ(m.Editor.ShapeTextPos.Height, style == 1 || style == 3 ? 40 : 20) << style;
        // Doubling belongs to the outline alone. If it were written back, later passes of this
        // loop would start from 80.
        EXPECT_EQ(m.Rects.LyricPosH, 40);
    }
}

TEST_F(TextEditingTest, TitleTextsAndWhichTitleThePreviewShows)
{
    m.Editor.TitlePreviewMode = 1;
    EXPECT_TRUE(textediting::TitleChanged(m, 2, "The end"));
    EXPECT_EQ(m.Settings.TitleText[2], "The end");
    // Typing into a title also moves the preview to it, here from 1 to 2.
    EXPECT_EQ(m.Editor.TitlePreviewMode, 2);
    // Emptying the opening title stores it but leaves the preview on the ending.
    EXPECT_FALSE(textediting::TitleChanged(m, 1, ""));
    EXPECT_EQ(m.Settings.TitleText[1], "");
    EXPECT_EQ(m.Editor.TitlePreviewMode, 2);
    // The preview is on title 2 and title 1 has just been emptied, so touching 1 answers false and
    // touching 2 answers true.
    EXPECT_FALSE(textediting::TitleTouched(m, 1));
    EXPECT_TRUE(textediting::TitleTouched(m, 2));
}

TEST_F(TextEditingTest, PhotoHeadlineStyleFillsSlotTwoButNotItsFontOrAlignment)
{
    // Font name and alignment are given marker values first, so a load that overwrote them would
    // be noticed. Size, border colour and style come from the current photo's entries.
    m.Styles.fFontName[HeadlineSlot] = "Shared";
    m.Styles.fFontAlign[HeadlineSlot] = 7;
    m.Photos.HeadSize[1] = 33;
    m.Photos.HeadBorderColor[1] = 0x123456;
    m.Photos.HeadStyle[1] = 2;
    textediting::LoadPhotoHeadlineStyle(m);
    EXPECT_EQ(m.Styles.fFontSize[HeadlineSlot], 33);
    EXPECT_EQ(m.Styles.BorderColor[HeadlineSlot], 0x123456u);
    EXPECT_EQ(m.Styles.fFontStyle[HeadlineSlot], 2);
    EXPECT_EQ(m.Styles.fFontName[HeadlineSlot], "Shared");
    EXPECT_EQ(m.Styles.fFontAlign[HeadlineSlot], 7);
}

} // namespace
