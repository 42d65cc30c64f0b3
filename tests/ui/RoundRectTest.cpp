// The rounded rectangle of the buttons: its extent and what it leaves of the corners.
#include "render/RoundRect.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

TEST(RoundRect, StaysOnePixelInsideRightAndBottom)
{
    const QRectF bounds = basGdiPlus::RoundRectPath(4, 0, 0, 40, 20).boundingRect();
    EXPECT_DOUBLE_EQ(bounds.left(), 0);
    EXPECT_DOUBLE_EQ(bounds.top(), 0);
    EXPECT_DOUBLE_EQ(bounds.right(), 39);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 19);
}

TEST(RoundRect, FillsTheMiddleAndLeavesTheCornerPixels)
{
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 255));
    {
        QPainter p(&img);
        basGdiPlus::DrawRoundRect(p, 5, 0, 0, 40, 20, 0xFF000000u, 0xFFFF0000u, 1);
    }
    EXPECT_EQ(img.pixelColor(20, 10), QColor(255, 0, 0));
    // The corner pixels lie outside the arcs: at most grazed by the smoothed outline.
    EXPECT_GT(img.pixelColor(0, 0).blue(), 128);
    EXPECT_GT(img.pixelColor(39, 19).blue(), 128);
    EXPECT_EQ(img.pixelColor(39, 19).red(), 0);
    // The outline runs along the straight edges.
    EXPECT_LT(img.pixelColor(20, 0).red(), 128);
    EXPECT_LT(img.pixelColor(0, 10).red(), 128);
}

// The 1-pixel pen lies on pixel centres: each straight edge is one full pixel of the pen, the
// pixel inside it all fill.
TEST(RoundRect, OutlineIsOneFullPixelOnEveryEdge)
{
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 255));
    {
        QPainter p(&img);
        basGdiPlus::DrawRoundRect(p, 5, 0, 0, 40, 20, 0xFF000000u, 0xFFFF0000u, 1);
    }
    const QColor pen(0, 0, 0), fill(255, 0, 0);
    const struct {
        const char* edge;
        QPoint on, inside;
    } edges[] = {{"left", {0, 10}, {1, 10}},
                 {"right", {39, 10}, {38, 10}},
                 {"top", {20, 0}, {20, 1}},
                 {"bottom", {20, 19}, {20, 18}}};
    for (const auto& e : edges) {
        EXPECT_EQ(img.pixelColor(e.on), pen) << e.edge;
        EXPECT_EQ(img.pixelColor(e.inside), fill) << e.edge;
    }
}

} // namespace
