// The page peel's page back against the plain formula: every level of every channel, both
// mirrors, bitmaps cut from a larger screen or padded past a smaller one, on one thread and
// shared out in bands.
#include "EffectFixture.h"
#include "effects/PageBack.h"

#include <string>

namespace {

int PlainPale(int c) { return (c * 155 + 255 * 100 + 127) / 255; }

TEST(PaleLevel, IsThePlainFormulaAtEveryLevel)
{
    for (int c = 0; c <= 255; ++c)
        ASSERT_EQ(basTransitionD3D::PaleLevel(static_cast<uint8_t>(c)), PlainPale(c)) << "level " << c;
}

struct PageBackCase {
    const char* Name;
    QSize Screen;
    QSize Bitmap;
    bool UpsideDown;
    int Threads;
};

class PageBack : public ::testing::TestWithParam<PageBackCase> {};

// Every level in each channel, the three channels out of step with each other and with x and y.
QImage Levels(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int i = y * size.width() + x;
            img.setPixel(x, y, qRgb(i & 0xFF, (255 - i * 3) & 0xFF, (i * 7 + y) & 0xFF));
        }
    return img;
}

// The page back as a picture of its own, pixel by pixel, then its bitmap.
QByteArray PlainPageBack(const QImage& screen, bool upsideDown, QSize bitmap, BitmapInfoHeader& info)
{
    QImage back = screen.mirrored(!upsideDown, upsideDown);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb p = back.pixel(x, y);
            back.setPixel(x, y, qRgb(PlainPale(qRed(p)), PlainPale(qGreen(p)), PlainPale(qBlue(p))));
        }
    AppModel model;
    QByteArray bytes;
    basDirect3D::BitmapToBmpBytes(model, back, bitmap.width(), bitmap.height(), bytes);
    info = model.D3D.PictureBitmapInfo;
    return bytes;
}

TEST_P(PageBack, IsTheBitmapOfTheMirrorWithEveryChannelPaled)
{
    const PageBackCase& c = GetParam();
    const QImage screen = Levels(c.Screen);
    BitmapInfoHeader plainInfo;
    const QByteArray plain = PlainPageBack(screen, c.UpsideDown, c.Bitmap, plainInfo);
    d3d::ScopedAdapter adapter;
    adapter->RasterThreads = c.Threads;
    adapter->RasterSerialPixels = 0;
    AppModel model;
    QByteArray got;
    basTransitionD3D::PageBackToBmpBytes(model, screen, c.UpsideDown, c.Bitmap.width(), c.Bitmap.height(), got);
    ASSERT_EQ(got.size(), plain.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(got[i]), static_cast<uint8_t>(plain[i])) << "byte " << i;
    EXPECT_EQ(model.D3D.PictureBitmapInfo.biWidth, plainInfo.biWidth);
    EXPECT_EQ(model.D3D.PictureBitmapInfo.biHeight, plainInfo.biHeight);
    EXPECT_EQ(model.D3D.PictureBitmapInfo.biSizeImage, plainInfo.biSizeImage);
}

const PageBackCase PageBackCases[] = {
    {"AllLevelsSideways", QSize(256, 3), QSize(256, 3), false, 1},
    {"AllLevelsUpsideDown", QSize(256, 3), QSize(256, 3), true, 1},
    {"OnePixel", QSize(1, 1), QSize(1, 1), false, 1},
    {"UnevenBandsSideways", QSize(257, 75), QSize(257, 75), false, 4},
    {"UnevenBandsUpsideDown", QSize(257, 75), QSize(257, 75), true, 4},
    {"OddWidthThreeThreads", QSize(33, 101), QSize(33, 101), true, 3},
    {"CutFromALargerScreen", QSize(40, 30), QSize(25, 17), false, 2},
    {"CutUpsideDown", QSize(40, 30), QSize(25, 17), true, 2},
    {"PaddedPastASmallerScreen", QSize(10, 20), QSize(13, 24), false, 2},
    {"PaddedUpsideDown", QSize(10, 20), QSize(13, 24), true, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, PageBack, ::testing::ValuesIn(PageBackCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PageBackOfNothing, IsNoBitmap)
{
    AppModel model;
    QByteArray bytes("stale");
    basTransitionD3D::PageBackToBmpBytes(model, QImage(), false, 8, 8, bytes);
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
