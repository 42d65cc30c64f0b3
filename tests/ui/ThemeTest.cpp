// Font vote and clamp, button colours from the system colours, theming of a window's controls.
#include "DesktopFonts.h"
#include "TestPrinters.h"
#include "render/ColorUtil.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// The three desktop fonts put to the vote, the DPI flag, and the face and size that must win.
struct VoteCase {
    const char* name;
    DesktopFont menu, message, smallCaption;
    bool largeDpi;
    const char* face;
    int size;
};

class FontVote : public ::testing::TestWithParam<VoteCase> {};

// A face shared by two of the three fonts wins with its size; when all differ, the message font is
// taken. Large DPI takes one point off, and the result is then held between 8 and 11.
TEST_P(FontVote, PicksTheSharedFaceAndSizeWithinEightToEleven)
{
    const VoteCase& c = GetParam();
    const SystemFontChoice got = basPubicSubs::ChooseSystemFont(c.menu, c.message, c.smallCaption, c.largeDpi);
    EXPECT_EQ(got.Face, QString::fromUtf8(c.face));
    EXPECT_EQ(got.Size, c.size);
}

// The last row fixes the order of the steps: 12 less one is 11, whereas limiting first would give
// 10. In the row of eights, 8 less one is 7 and is raised to 8 again.
INSTANTIATE_TEST_SUITE_P(
    Rows, FontVote,
    ::testing::Values(
        VoteCase{"MenuAndMessageShare", {"Sans", 9}, {"Sans", 9}, {"Serif", 8}, false, "Sans", 9},
        VoteCase{"MenuAndMessageShareLargeDpi", {"Sans", 9}, {"Sans", 9}, {"Serif", 8}, true, "Sans", 8},
        VoteCase{"SmallCaptionAndMenuOutvoteMessage", {"Mono", 10}, {"Sans", 9}, {"Mono", 10}, false, "Mono", 10},
        VoteCase{"MessageAndSmallCaptionShare", {"Mono", 11}, {"Sans", 9}, {"Sans", 9}, false, "Sans", 9},
        VoteCase{"AllDifferTakesMessage", {"A", 8}, {"B", 10}, {"C", 11}, false, "B", 10},
        VoteCase{"FacesCompareCaseSensitively", {"sans", 9}, {"Sans", 9}, {"SANS", 9}, false, "Sans", 9},
        VoteCase{"LargeSizeClampedToEleven", {"A", 14}, {"A", 14}, {"A", 14}, false, "A", 11},
        VoteCase{"EightWithLargeDpiStaysEight", {"A", 8}, {"A", 8}, {"A", 8}, true, "A", 8},
        VoteCase{"UnknownFontsGiveEmptyFaceAtEight", {"", 0}, {"", 0}, {"", 0}, false, "", 8},
        VoteCase{"TwelveWithLargeDpiIsEleven", {"A", 12}, {"B", 12}, {"C", 9}, true, "B", 11}),
    [](const auto& info) { return std::string(info.param.name); });

// Points are pixels times 72 over the resolution: 16 pixels give 12 at 96 dpi and 6 at 192. The 6
// also shows that the limits of 8 to 11 are not applied here.
TEST(FontPoints, PixelSizedFontsConvertAtTheScreenResolution)
{
    QFont points;
    points.setPointSizeF(9.5);
    EXPECT_EQ(basPubicSubs::FontPoints(points, 96), 10); // halves to even
    QFont pixels;
    pixels.setPixelSize(16);
    EXPECT_EQ(basPubicSubs::FontPoints(pixels, 96), 12);
    EXPECT_EQ(basPubicSubs::FontPoints(pixels, 192), 6);
}

// Red in the lowest byte, the order of the system colours and of the pressed text colour.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
// Opaque, with blue in the lowest byte, the order of the fills and pens. Swapping the two helpers
// goes unnoticed with greys, whose channels are equal, apart from the top byte.
uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// The arguments are the highlight, the normal outline and the button face. The fills lie 12 either
// side of the face, 252 and 228, and the pressed text is 255 - 228 = 27.
TEST(ButtonColours, FaceOf240GivesLightDarkAndInvertedPressedText)
{
    const ButtonColors c = basGdiPlus::DeriveButtonColors(Rgb(0, 2, 4), Rgb(160, 160, 160), Rgb(240, 240, 240));
    EXPECT_EQ(c.BtnNormalFillColor, Argb(252, 252, 252));
    EXPECT_EQ(c.BtnPressedFillColor, Argb(228, 228, 228));
    EXPECT_EQ(c.BtnPressedTextColor, Rgb(27, 27, 27));
    // Hover: each highlight channel halfway to white, halves to even (0 -> 128, 2 -> 128, 4 -> 130).
    EXPECT_EQ(c.BtnHoverFillColor, Argb(128, 128, 130));
    EXPECT_EQ(c.BtnActivePenColor, Argb(0, 2, 4));
    EXPECT_EQ(c.BtnNormalPenColor, Argb(160, 160, 160));
}

TEST(ButtonColours, ChannelsStopAtZeroAndWhite)
{
    // Red 5, green 250, blue 100: pressed red 0 (not wrapped), normal green 255 (not 262).
    const ButtonColors c = basGdiPlus::DeriveButtonColors(0, 0, Rgb(5, 250, 100));
    // Each channel less 12: 5 stops at 0, 250 gives 238 and 100 gives 88.
    EXPECT_EQ(c.BtnPressedFillColor, Argb(0, 238, 88));
    EXPECT_EQ(c.BtnNormalFillColor, Argb(17, 255, 112));
    // Inverted from the pressed fill after it was limited: 255 - 0, 255 - 238 and 255 - 88.
    EXPECT_EQ(c.BtnPressedTextColor, Rgb(255, 17, 167));
}

TEST(ButtonColours, InitThemeColorsPublishesWhatItStores)
{
    // The palette belongs to the whole application, so it is put back as soon as the colours are
    // derived, before anything is checked.
    QPalette saved = QApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(240, 240, 240));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 2, 4));
    QApplication::setPalette(pal);
    AppEnvironment env;
    basGdiPlus::InitThemeColors(env);
    QApplication::setPalette(saved);
    EXPECT_EQ(env.Buttons.BtnNormalFillColor, Argb(252, 252, 252));
    EXPECT_EQ(env.Buttons.BtnHoverFillColor, Argb(128, 128, 130));
    // Read through the theme rather than env, to see that both hold the same derived colours.
    EXPECT_EQ(theme::CurrentButtonColors().BtnPressedTextColor, Rgb(27, 27, 27));
}

TEST(TranslateSysColor, PlainColoursPassSystemColoursAreLookedUp)
{
    EXPECT_EQ(basPubicSubs::TranslateSysColor(0xFF), 0xFFu);
    // The high bit marks a system colour and the low byte is its index: 0x0F is 15.
    EXPECT_EQ(basPubicSubs::TranslateSysColor(0x8000000Fu), render::SystemColor(15));
}

class ThemedWindow : public ::testing::Test {
protected:
    // The desktop font these tests start from; with large DPI its 10 points become 9.
    DesktopFonts fonts_{QFont("DejaVu Sans", 10)};
};

// The controls get odd fonts and colours first, so that what the theming replaces can be told from
// what it leaves alone.
TEST_F(ThemedWindow, ControlsTakeTheFaceAndTheirBackColour)
{
    QDialog form;
    auto* label = new QLabel("标签", &form);
    auto* box = new QLineEdit(&form);
    auto* list = new QListWidget(&form);
    auto* combo = new QComboBox(&form);
    auto* check = new QCheckBox("下次不再显示", &form);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPointSize(14);
    label->setFont(bold);
    QPalette labelPal = label->palette();
    // The label's own background is to survive, unlike the (9, 9, 9) given to the text box and the
    // check box below.
    labelPal.setColor(QPalette::Window, QColor(1, 2, 3));
    label->setPalette(labelPal);
    QPalette boxPal = box->palette();
    boxPal.setColor(QPalette::Base, QColor(9, 9, 9));
    box->setPalette(boxPal);
    QPalette checkPal = check->palette();
    checkPal.setColor(QPalette::Window, QColor(9, 9, 9));
    check->setPalette(checkPal);

    AppEnvironment env;
    env.IsLargeDpi = true;
    // Called after the controls exist and have their own settings, since it works on the children
    // the form has at that moment.
    basPubicSubs::ApplySystemFont(form, env);

    EXPECT_EQ(env.UiFontName, "DejaVu Sans");
    EXPECT_EQ(env.UiFontSize, 9);
    // The list type is spelled out because the pointers are of different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{&form, label, box, list, combo, check}) {
        EXPECT_EQ(w->font().family(), "DejaVu Sans") << w->metaObject()->className();
        EXPECT_EQ(w->font().pointSize(), 9) << w->metaObject()->className();
    }
    EXPECT_TRUE(label->font().bold()) << "only the face and the size change";
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(1, 2, 3));
    // System colour 5 goes behind the text box and the lists, in their Base role; 15 goes behind
    // the form and the check box, in their Window role.
    const QColor window = render::QColorFromBgr(render::SystemColor(5));
    const QColor face = render::QColorFromBgr(render::SystemColor(15));
    EXPECT_EQ(box->palette().color(QPalette::Base), window);
    EXPECT_EQ(list->palette().color(QPalette::Base), window);
    EXPECT_EQ(combo->palette().color(QPalette::Base), window);
    EXPECT_EQ(check->palette().color(QPalette::Window), face);
    EXPECT_EQ(form.palette().color(QPalette::Window), face);
}

} // namespace
