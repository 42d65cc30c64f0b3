// The off-screen surface: sizes from the box or the arguments, colour fills and release.
#include "TestPrinters.h"
#include "render/ColorUtil.h"
#include "render/clsMemDC.h"

#include <gtest/gtest.h>

namespace {

TEST(clsMemDC, ButtonFaceBoxGivesItsRgb)
{
    clsMemDC dc;
    dc.CreateMemDC(QSize(400, 300), render::SysColorButtonFace);
    const uint32_t face = render::SystemColor(15);
    EXPECT_EQ(dc.Width(), 400);
    EXPECT_EQ(dc.Height(), 300);
    EXPECT_EQ(dc.hBitmap().size(), QSize(400, 300));
    // BackColor answers the resolved system colour, not the constant passed in.
    EXPECT_EQ(dc.BackColor(), face);
    EXPECT_EQ(dc.hBitmap().pixel(399, 299) & 0xFFFFFF, render::QColorFromBgr(face).rgb() & 0xFFFFFF);
}

TEST(clsMemDC, GivenWidthWithBoxHeight)
{
    clsMemDC dc;
    // A size of 0 stands for the box's own: the width is 200 as given, the height falls back to
    // 300.
    dc.CreateMemDC(QSize(400, 300), 0x00FFFFFFu, 200, 0);
    EXPECT_EQ(dc.Width(), 200);
    EXPECT_EQ(dc.Height(), 300);
}

// SetBackColor repaints at once but leaves the creation colour stored for Clear. Red is in the low
// byte, so 0x00123456 shows red 0x56 and blue 0x12.
TEST(clsMemDC, ClearReturnsToTheBoxColour)
{
    clsMemDC dc;
    dc.CreateMemDC(QSize(10, 10), 0x00123456u);
    dc.SetBackColor(0x00FFFFFFu);
    EXPECT_EQ(dc.hBitmap().pixel(5, 5), qRgb(255, 255, 255));
    dc.Clear();
    EXPECT_EQ(dc.BackColor(), 0x00123456u);
    EXPECT_EQ(dc.hBitmap().pixel(5, 5), qRgb(0x56, 0x34, 0x12));
}

// With no surface, the last two calls have only to return without crashing.
TEST(clsMemDC, NeverCreatedIsEmptyAndHarmless)
{
    clsMemDC dc;
    EXPECT_TRUE(dc.hDC().isNull());
    EXPECT_EQ(dc.Width(), 0);
    dc.SetBackColor(0x00FF00FFu);
    dc.Clear();
}

} // namespace
