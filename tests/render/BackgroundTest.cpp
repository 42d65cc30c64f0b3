// Colours to ARGB, the gradient rectangle and fill, and the slide background by its settings.
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "render/Background.h"
#include "render/ColorUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ColorToArgb, ChannelsMoveAndAlphaSetsTheTopByte)
{
    // The setting holds blue, green and red from the high byte down, and the result holds red,
    // green and blue. From 0x00336699 red is 0x99 and blue 0x33, which gives 0x996633 below the
    // alpha byte.
    EXPECT_EQ(basGdiPlus::ColorToArgb(0x00336699u, 255), 0xFF996633u);
    EXPECT_EQ(basGdiPlus::ColorToArgb(0x00336699u, 170), 0xAA996633u);
    // The leading 0x80 of the result is the alpha 128. The high bit of the colour is dropped, and
    // its low byte 15 becomes red 0x0F.
    EXPECT_EQ(basGdiPlus::ColorToArgb(0x80000000u | 15u, 128), 0x800F0000u); // system colours are not translated
    // Only the low eight bits of the alpha count, so 0x1FF acts as 0xFF.
    EXPECT_EQ(basGdiPlus::MakeArgb(0x1FF, 1, 2, 3), 0xFF010203u);
}

// The corner stays at (3, 4) and only the size changes. Mode 0 divides the width, mode 1 the
// height. Modes 2 and 3 give a square, 50 / 2 = 25 or 50 / 4 = 12.5, unless the aspect is kept,
// which divides both sides to 100 x 25. An unknown mode returns the rectangle unchanged.
TEST(GradientRectForMode, Table)
{
    struct {
        int mode;
        float divisor;
        bool keepAspect;
        QRectF expected;
    } rows[] = {
        {0, 2, false, QRectF(3, 4, 100, 50)}, {1, 2, false, QRectF(3, 4, 200, 25)},
        {2, 2, false, QRectF(3, 4, 25, 25)},  {2, 2, true, QRectF(3, 4, 100, 25)},
        {3, 4, false, QRectF(3, 4, 12.5, 12.5)}, {7, 2, true, QRectF(3, 4, 200, 50)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(basGdiPlus::GradientRectForMode(QRectF(3, 4, 200, 50), r.mode, r.divisor, r.keepAspect), r.expected)
            << r.mode << " " << r.keepAspect;
}

// Sums the differences of the three channels, from 0 for equal colours to 765 for black against
// white. Alpha is left out.
int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

TEST(FillGradientBackground, CornersPerMode)
{
    const QRgb A = qRgb(255, 0, 0);
    const QRgb B = qRgb(0, 0, 255);
    // In the diagonal modes the two corners off the gradient's axis lie halfway between the end
    // colours: half of 255 in red and in blue.
    const QRgb mid = qRgb(128, 0, 128);
    struct {
        int mode;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    } rows[] = {
        {0, A, B, A, B},
        {1, A, A, B, B},
        {2, A, mid, mid, B},
        {3, mid, A, B, mid},
    };
    for (const auto& r : rows) {
        QImage box(300, 100, QImage::Format_RGB32);
        // Green occurs in neither end colour, so a corner that was not filled is far outside the
        // tolerance of 12. The tolerance itself allows for corner pixels lying slightly inside the
        // gradient's ends.
        box.fill(Qt::green);
        basGdiPlus::FillGradientBackground(box, r.mode, 0xFFFF0000u, 0xFF0000FFu);
        EXPECT_LE(Distance(box.pixel(0, 0), r.topLeft), 12) << r.mode;
        EXPECT_LE(Distance(box.pixel(299, 0), r.topRight), 12) << r.mode;
        EXPECT_LE(Distance(box.pixel(0, 99), r.bottomLeft), 12) << r.mode;
        EXPECT_LE(Distance(box.pixel(299, 99), r.bottomRight), 12) << r.mode;
    }
    QImage box(10, 10, QImage::Format_RGB32);
    box.fill(Qt::green);
    basGdiPlus::FillGradientBackground(box, 4, 0xFFFF0000u, 0xFF0000FFu);
    EXPECT_EQ(box.pixel(5, 5), qRgb(0, 255, 0)); // other modes fill nothing
}

// Draw starts each time from a box filled with (1, 2, 3), so a pixel that still has this colour
// shows that nothing was drawn there.
class BackgroundSettings : public testing::Test {
protected:
    QImage Draw()
    {
        QImage box(64, 48, QImage::Format_RGB32);
        box.fill(qRgb(1, 2, 3));
        DrawBackground(model_, box);
        return box;
    }
    AppModel model_;
};

TEST_F(BackgroundSettings, PictureSettingWithBlankPathFallsBackToSolid)
{
    model_.Settings.BackGroundSet = QStringLiteral("3");
    model_.Settings.BackGroundPicture = QStringLiteral(" ");
    // Red is in the low byte: 0x00204080 means red 0x80, green 0x40 and blue 0x20, as expected
    // below.
    model_.Settings.SolidColor = 0x00204080u;
    const QImage box = Draw();
    EXPECT_EQ(box.pixel(0, 0), qRgb(0x80, 0x40, 0x20));
    EXPECT_EQ(box.pixel(63, 47), qRgb(0x80, 0x40, 0x20));
}

TEST_F(BackgroundSettings, GradientModeTwoRunsTopLeftToBottomRight)
{
    model_.Settings.BackGroundSet = QStringLiteral("2");
    model_.Settings.BackgroundGradientMode = 2;
    model_.Settings.BeginColor = 0x000000FFu; // red
    model_.Settings.EndColor = 0x00FF0000u;   // blue
    const QImage box = Draw();
    EXPECT_LE(Distance(box.pixel(0, 0), qRgb(255, 0, 0)), 16);
    EXPECT_LE(Distance(box.pixel(63, 47), qRgb(0, 0, 255)), 16);
}

TEST_F(BackgroundSettings, PictureIsTiledOrStretchedAndOtherExtensionsDrawNothing)
{
    QTemporaryDir dir;
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.fill(Qt::red);
    // One blue pixel in a red tile tells the two ways of drawing apart. Tiled, it repeats at odd
    // coordinates, so (5, 5) is blue and (4, 4) red. Stretched, it lands in the bottom right
    // corner of the box.
    tile.setPixel(1, 1, qRgb(0, 0, 255));
    const QString png = dir.filePath("back.png");
    ASSERT_TRUE(tile.save(png));
    model_.Settings.BackGroundSet = QStringLiteral("3");
    model_.Settings.BackGroundPicture = png;
    model_.Settings.BackgroundDrawScale = 2;
    QImage box = Draw();
    EXPECT_EQ(box.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(box.pixel(4, 4), qRgb(255, 0, 0));
    model_.Settings.BackgroundDrawScale = 4;
    box = Draw();
    EXPECT_EQ(box.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(box.pixel(63, 47), qRgb(0, 0, 255));
    const QString webp = dir.filePath("back.xyz");
    // The bytes are still a valid PNG, so it is the extension alone that keeps the picture from
    // being drawn.
    QFile::copy(png, webp);
    model_.Settings.BackGroundPicture = webp;
    box = Draw();
    EXPECT_EQ(box.pixel(10, 10), qRgb(1, 2, 3)); // the box keeps what it had
}

} // namespace
