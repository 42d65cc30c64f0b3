/*
 * Draws slide previews into memory images and compares single pixels, pixel counts or whole images
 * with what the model's settings call for. The shared fixture supplies a model with one photo and
 * a 700 x 394 canvas; a test changes the model, redraws and reads PicSource, the composition, or
 * PicDst, the canvas made from it. Within a test, state carries from one redraw to the next
 * through the surfaces and LastDrawnPhoto, and setting the latter to 0 forces a new composition.
 * Positions in the model are screen pixels, so on the canvas they shrink by 700 / 1366 and 394 /
 * 768, about 0.51.
 */
#include "render/FullScreen.h"
#include "render/SlidePreview.h"

#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/PictureDrawRect.h"
#include "render/TextPath.h"

#include "TestData.h"
#include "TestPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// The test colours are pure channel mixes far apart from each other, so a pixel can be told to be
// background, photo, marker or text even after some blending.
constexpr QRgb kBackground = 0xFF00FF00; // the solid background, green
constexpr QRgb kPhoto = 0xFFFF0000;      // the photo, red with a blue top-left marker
constexpr QRgb kMarker = 0xFF0000FF;
constexpr QRgb kText = 0xFFFF00FF;       // caption fill, magenta
// Model colours keep blue in the high byte, the reverse of QRgb. Magenta reads the same both ways,
// so this value and kText name one colour.
constexpr uint32_t kTextBgr = 0x00FF00FF;
// Six full-block characters: nearly solid glyphs give large areas of plain fill colour, which
// makes counting text pixels dependable.
const QString kBlocks = QString(6, QChar(0x2588));

// Compares channel by channel and ignores alpha. The default tolerance of 8 absorbs small
// resampling and rounding differences.
bool Near(QRgb a, QRgb b, int tol = 8)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol && std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// The area is clipped to the image first, so a rectangle reaching over the edge is harmless and an
// empty one counts 0.
int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& pred)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += pred(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Encodes in memory, because the model holds frames as PNG bytes rather than as images.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A transparent frame of the given size with an opaque band of colour along its top quarter.
QByteArray FramePng(QSize size, QRgb colour)
{
    // The format needs an alpha channel: the part below the band must stay transparent for the
    // photo to show through.
    QImage frame(size, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is encoded. For a height of 394 the band covers rows 0 to 97, as 394 / 4
    // is 98.
    QPainter(&frame).fillRect(QRect(0, 0, size.width(), size.height() / 4), QColor::fromRgba(colour));
    return Png(frame);
}

// Base of the tests here. It selects photo 1 on a solid green background and sets plain magenta
// text in each style slot, so that a test has to change only the setting it is about.
class SlidePreview : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AppModel model;
    SlidePreviewSurfaces s;
    QString photo;

    void SetUp() override
    {
        // This screen size is the space in which the tests give photo and text positions. It is
        // set before the defaults are applied.
        model.Env.ScreenWidthPx = 1366;
        model.Env.ScreenHeightPx = 768;
        ApplyModelDefaults(model);
        model.Settings.BackGroundSet = QStringLiteral("1");
        // Green sits in the middle byte, so the value is the same colour as kBackground although
        // the byte order differs.
        model.Settings.SolidColor = 0x0000FF00;
        // Style slots count from 1, hence the inclusive end. No outline is set, so that glyphs
        // consist of the fill colour that the pixel counts look for.
        for (int k = 1; k <= TextStyle::SlotCount; ++k) {
            model.Styles.fFontName[k] = QStringLiteral("DejaVu Sans");
            model.Styles.fFontPattern[k] = 0;
            model.Styles.fBorderWidth[k] = 0;
            model.Styles.FontStartColor[k] = kTextBgr;
            model.Styles.fFontAlign[k] = 0;
        }
        photo = WritePhoto("photo.png", QSize(400, 300));
        AddPhoto(photo);
        model.Editor.CurrentPhoto = 1;
        // Black is none of the colours the tests look for, so a part of the canvas that is not
        // drawn fails their checks.
        s.PicDst = QImage(700, 394, QImage::Format_RGB32);
        s.PicDst.fill(Qt::black);
    }

    // The 20 x 20 marker shows where the photo's top left corner lands, which a plain red area
    // could not tell. PNG keeps the colours exact, so some tests compare pixels for equality. The
    // file lives in the temporary directory and goes away with the fixture.
    QString WritePhoto(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPhoto);
        QPainter(&image).fillRect(QRect(0, 0, 20, 20), QColor::fromRgba(kMarker));
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void AddPhoto(const QString& path)
    {
        // The count goes up first, since the growing of the arrays and the index below both follow
        // it. ImgList counts from 0 while ImgNames counts from 1, so photo 1 is ImgList[0] and
        // ImgNames[1].
        ++model.Photos.NowI;
        model.Photos.ImgList.append(path);
        GrowPhotoArrays(model);
        model.Photos.ImgNames[model.Photos.NowI] = path;
    }

    // CurrentPhoto counts from 1 and 0 means no photo; value() then turns the index -1 into an
    // empty path instead of reading out of range.
    void Draw() { DrawPreview(model, s, model.Photos.ImgList.value(model.Editor.CurrentPhoto - 1)); }
};

} // namespace

// Each scale mode: the composition's size, what the canvas shows at a few points and whether the
// canvas took a plain copy.
struct ModeCase {
    int mode;
    QSize source;
    // Both are canvas points. A backgroundAt of (-1, -1) skips that check, as for the tiled and
    // stretched modes, where the photo leaves no background to look at.
    QPoint photoAt, backgroundAt;
    QPoint markerAt; // a canvas point on the blue marker of some tile; (-1, -1) for none checked
};
class SlidePreviewModes : public SlidePreview, public ::testing::WithParamInterface<ModeCase> {};

// The position (100, 50) is set for every mode, but only mode 1 may follow it; the expected points
// of the other modes would miss if they did too.
TEST_P(SlidePreviewModes, PhotoSitsWhereTheModeSays)
{
    const ModeCase& c = GetParam();
    model.Settings.ImgDrawScale = c.mode;
    model.Photos.ImgPosX[1] = 100;
    model.Photos.ImgPosY[1] = 50;
    Draw();
    EXPECT_EQ(s.PicSource.size(), c.source);
    EXPECT_TRUE(Near(s.PicDst.pixel(c.photoAt), kPhoto)) << std::hex << s.PicDst.pixel(c.photoAt);
    if (c.backgroundAt.x() >= 0) {
        EXPECT_TRUE(Near(s.PicDst.pixel(c.backgroundAt), kBackground)) << std::hex << s.PicDst.pixel(c.backgroundAt);
    }
    if (c.markerAt.x() >= 0) {
        // The marker is only about 10 canvas pixels wide once a screen-size composition is scaled
        // down, so the tolerance leaves room for red bleeding in from around it.
        EXPECT_TRUE(Near(s.PicDst.pixel(c.markerAt), kMarker, 40)) << std::hex << s.PicDst.pixel(c.markerAt);
    }
    // A composition as wide as the canvas needs no resampling, so both images must agree in every
    // pixel.
    if (c.source.width() == 700) {
        EXPECT_EQ(s.PicDst, s.PicSource); // plain copy
    }
    // These two fields record which photo was composed, and later redraws depend on them to decide
    // whether the cache still fits.
    EXPECT_EQ(model.Editor.LastDrawnPhoto, 1);
    EXPECT_EQ(model.Editor.SourcePhotoIndex, 1);
}

// To derive a canvas point, scale the screen point. In mode 1 the marker covers screen x 100 to
// 120 and y 50 to 70, which is about 51 to 61 and 26 to 36 on the canvas, so (53, 28) lies on it.
// In mode 3 the photo grows by 394 / 300, so its marker is about 26 pixels wide from x = 87.5 and
// (95, 8) lies on it.
INSTANTIATE_TEST_SUITE_P(
    AllFive, SlidePreviewModes,
    ::testing::Values(
        // Centred at native size: screen (483, 234) to (883, 534), a fifth of it on the canvas.
        ModeCase{0, QSize(1366, 768), QPoint(350, 200), QPoint(200, 100), QPoint(251, 122)},
        // Native size at (100, 50).
        ModeCase{1, QSize(1366, 768), QPoint(150, 120), QPoint(300, 250), QPoint(53, 28)},
        // Tiles of 400 x 300 from the origin: the second column's marker at screen (405, 5).
        ModeCase{2, QSize(1366, 768), QPoint(350, 200), QPoint(-1, -1), QPoint(210, 3)},
        // Fitted into the 700 x 394 canvas: 525 wide from x = 87.5.
        ModeCase{3, QSize(700, 394), QPoint(350, 200), QPoint(50, 200), QPoint(95, 8)},
        ModeCase{4, QSize(700, 394), QPoint(690, 390), QPoint(-1, -1), QPoint(5, 5)}));

// The shape starts in screen pixels and is scaled in place, so converting it again on a cached
// redraw would shrink it twice: Left would go from 100 to 51.2 and then to 26.3.
TEST_F(SlidePreview, ModeOneShapeIsConvertedToCanvasPixelsOnce)
{
    model.Settings.ImgDrawScale = 1;
    model.Photos.ImgPosX[1] = 100;
    model.Photos.ImgPosY[1] = 50;
    Draw();
    const float sx = 700.0f / 1366.0f, sy = 394.0f / 768.0f;
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Left, 100 * sx);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Width, 400 * sx);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Top, 50 * sy);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Height, 300 * sy);
    // Kept as a copy, since the next redraw works on the same field in the model.
    const PhotoShape first = model.Editor.ShapePhotoPos;
    // A second redraw from the cache leaves the shape where the first put it.
    model.Photos.ImgCaption[1] = QStringLiteral("typed");
    Draw();
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Left, first.Left);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Width, first.Width);
}

// TGA and PCX photos are drawn by their own decoders, which do not place the shape.
class SlidePreviewOwnDecoders : public SlidePreview, public ::testing::WithParamInterface<const char*> {};

// The photo's corner (100, 50) falls at about (51.2, 25.6) on the canvas, so the pixel (52, 26)
// read at the end is just inside it and shows that the decoder did draw.
TEST_P(SlidePreviewOwnDecoders, ModeOneShapeStaysWhereItWas)
{
    model.Settings.ImgDrawScale = 1;
    model.Photos.ImgPosX[1] = 100;
    model.Photos.ImgPosY[1] = 50;
    // Values that neither the position nor the picture's size would give, so any write to the
    // shape shows up.
    model.Editor.ShapePhotoPos = PhotoShape{10, 20, 30, 40, true};
    model.Photos.ImgList[0] = QStringLiteral(KOVEX_TEST_DATA_DIR "/") + GetParam();
    model.Photos.ImgNames[1] = model.Photos.ImgList[0];
    Draw();
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Left, 10);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Top, 20);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Width, 30);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Height, 40);
    // The photo itself was drawn: the canvas at its top left corner is no longer the background.
    EXPECT_FALSE(Near(s.PicDst.pixel(52, 26), kBackground, 2)) << std::hex << s.PicDst.pixel(52, 26);
}

INSTANTIATE_TEST_SUITE_P(Formats, SlidePreviewOwnDecoders,
                         ::testing::Values("tga/valid/c16_rle.tga", "pcx/valid/im_truecolor.pcx"));

// A file that cannot be decoded leaves the plain background on the canvas and must not touch the
// shape either.
TEST_F(SlidePreview, ModeOneShapeStaysForPicturesThatDoNotPlaceIt)
{
    model.Settings.ImgDrawScale = 1;
    model.Editor.ShapePhotoPos = PhotoShape{10, 20, 30, 40, true};
    QFile broken(dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes out the buffered text, so the redraw finds the whole broken file on disk.
    broken.close();
    // Replacing the ImgList entry is enough here, because the helper takes the path it draws from
    // that list.
    model.Photos.ImgList[0] = broken.fileName();
    Draw();
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Left, 10);
    EXPECT_FLOAT_EQ(model.Editor.ShapePhotoPos.Width, 30);
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 200), kBackground));
}

// Deleting the file is what proves the caching: after that, the photo can only come from pixels
// kept in the surfaces.
TEST_F(SlidePreview, TypingReusesTheCachedPhoto)
{
    model.Editor.EditRectKind = 1;
    model.Photos.ImgCaption[1] = QStringLiteral("A");
    Draw();
    // Fatal, because the steps below mean nothing unless the photo was drawn and cached first.
    ASSERT_TRUE(Near(s.PicDst.pixel(350, 200), kPhoto));
    // The photo's file goes away: a redraw for a typed character still shows it from the cache.
    ASSERT_TRUE(QFile::remove(photo));
    model.Photos.ImgCaption[1] = QStringLiteral("AB");
    Draw();
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 200), kPhoto));
    // Forcing a composition reads the file again.
    model.Editor.LastDrawnPhoto = 0;
    // With the file gone, a real reload can show only the background, which tells it apart from a
    // cached redraw.
    Draw();
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 200), kBackground));
}

// LastDrawnPhoto is not reset between the redraws, so the changed composition size alone has to
// make the cache invalid. Modes 0 to 2 compose at screen size, modes 3 and 4 at canvas size.
TEST_F(SlidePreview, CacheFollowsTheCompositionSize)
{
    model.Settings.ImgDrawScale = 0;
    Draw();
    EXPECT_EQ(s.PreviewCache.Width(), 1366);
    model.Settings.ImgDrawScale = 3;
    Draw();
    EXPECT_EQ(s.PreviewCache.Width(), 700);
    EXPECT_EQ(s.PreviewCache.Height(), 394);
    // Only the height of the canvas changes: composed anew at the new height.
    s.PicDst = QImage(700, 600, QImage::Format_RGB32);
    Draw();
    EXPECT_EQ(s.PreviewCache.Height(), 600);
    EXPECT_EQ(s.PicSource.size(), QSize(700, 600));
    // Fitted by width now (400 x 300 into 700 x 600, 525 high from y = 37.5): background above.
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 30), kBackground));
    // Rows 30 and 45 lie on either side of the upper edge at 37.5. A photo still placed for the
    // old height would fill row 30 as well.
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 45), kPhoto));
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 300), kPhoto));
}

// The text of each edit kind lies in its rectangle, scaled to the canvas, and nowhere else.
struct KindCase {
    const char* name;
    // Value for EditRectKind: 0 shows no text, 1 the caption, 2 the headline, 3 the lyric and 4
    // the title.
    int kind;
    // Runs after the common settings and just before the redraw, so it can override any of them.
    std::function<void(AppModel&)> setUp;
    QRect rect; // screen pixels, where the text may show
    bool drawn;
};
// Each kind in each scale mode: composed at canvas size (3, 4) or at screen size and resampled
// (0-2, titles), the text lands in the same canvas rectangle.
class SlidePreviewKinds : public SlidePreview, public ::testing::WithParamInterface<std::tuple<KindCase, int>> {};

// Caption, headline and title text are all filled in whatever the kind, so text of a kind that
// should be hidden would add magenta pixels outside the expected rectangle.
TEST_P(SlidePreviewKinds, TextOfTheEditKindOnly)
{
    const KindCase& c = std::get<0>(GetParam());
    model.Settings.ImgDrawScale = std::get<1>(GetParam());
    model.Photos.ImgPosX[1] = 500;
    model.Photos.ImgPosY[1] = 300;
    model.Photos.ImgCaption[1] = kBlocks;
    model.Photos.CapPosX[1] = 100, model.Photos.CapPosY[1] = 100, model.Photos.CapPosW[1] = 500, model.Photos.CapPosH[1] = 200;
    model.Photos.ImgHeadline[1] = kBlocks;
    model.Photos.HeadPosX[1] = 700, model.Photos.HeadPosY[1] = 100, model.Photos.HeadPosW[1] = 600, model.Photos.HeadPosH[1] = 200;
    // The first four values place the lyric and the last four the title, each as left, top, width
    // and height.
    model.Rects = TextRects{100, 500, 1100, 120, 300, 450, 700, 200};
    model.Settings.TitleText[1] = kBlocks;
    model.Editor.EditRectKind = c.kind;
    c.setUp(model);
    Draw();
    const double rx = 700.0 / 1366.0, ry = 394.0 / 768.0;
    // The margin of a pixel on each side takes up truncation and edge smoothing. The caption at
    // (100, 100) with size 500 x 200 scales to 51.2, 51.3, 256.2 and 102.6 and gives QRect(50, 50,
    // 259, 105).
    const QRect inCanvas(static_cast<int>(c.rect.x() * rx) - 1, static_cast<int>(c.rect.y() * ry) - 1,
                         static_cast<int>(c.rect.width() * rx) + 3, static_cast<int>(c.rect.height() * ry) + 3);
    // The wide tolerance also counts blended glyph edges, yet stays far from the green, red and
    // blue used elsewhere.
    auto isText = [](QRgb p) { return Near(p, kText, 60); };
    const int inside = Count(s.PicDst, inCanvas, isText);
    const int all = Count(s.PicDst, s.PicDst.rect(), isText);
    if (c.drawn) {
        EXPECT_GT(inside, 300);
        // Equal counts mean that no text pixel lies outside the rectangle.
        EXPECT_EQ(all, inside);
    } else {
        EXPECT_EQ(all, 0);
    }
}

// Ten kinds in five modes make fifty tests, named like caption_mode3. The two-line lyric is given
// twice the height, 240 for 120, because its second line sits one rectangle below the first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SlidePreviewKinds,
    ::testing::Combine(::testing::Values(
        KindCase{"none", 0, [](AppModel&) {}, QRect(), false},
        KindCase{"caption", 1, [](AppModel&) {}, QRect(100, 100, 500, 200), true},
        KindCase{"caption_no_photo", 1, [](AppModel& m) { m.Editor.CurrentPhoto = 0; }, QRect(), false},
        KindCase{"caption_empty", 1, [](AppModel& m) { m.Photos.ImgCaption[1].clear(); }, QRect(), false},
        // The headline shows in the slot's style, not in the photo's own colours.
        KindCase{"headline", 2, [](AppModel& m) { m.Photos.HeadStartColor[1] = 0x0000FFFF; }, QRect(700, 100, 600, 200), true},
        KindCase{"lyric", 3, [](AppModel& m) { m.Settings.LyricStyle = 2; }, QRect(100, 500, 1100, 120), true},
        KindCase{"lyric_two_lines", 3, [](AppModel& m) { m.Settings.LyricStyle = 1; }, QRect(100, 500, 1100, 240), true},
        KindCase{"title_opening", 4, [](AppModel& m) { m.Settings.EnableOpening = true; }, QRect(300, 450, 700, 200), true},
        KindCase{"title_disabled", 4, [](AppModel& m) { m.Settings.EnableOpening = false; }, QRect(), false},
        KindCase{"title_other_enabled", 4,
                 [](AppModel& m) {
                     m.Settings.EnableEnding = true; // the ending is on, but the opening text is shown
                 },
                 QRect(300, 450, 700, 200), true}),
                       ::testing::Values(0, 1, 2, 3, 4)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_mode" + std::to_string(std::get<1>(info.param)); });

// The canvas is as large as the screen and the mode composes at canvas size, so the ratio is 1 and
// model positions can be used as pixel positions. The 1100-wide rectangle is split at x = 650, and
// the second line is looked for 100 pixels lower.
TEST_F(SlidePreview, TwoLineLyricIsLeftThenRightOneRectangleLower)
{
    model.Settings.ImgDrawScale = 4;
    s.PicDst = QImage(1366, 768, QImage::Format_RGB32);
    model.Rects = TextRects{100, 400, 1100, 100, 0, 0, 0, 0};
    model.Editor.EditRectKind = 3;
    model.Settings.LyricStyle = 1;
    // Small enough for each line to stay within its own half; a wider line would cross x = 650 and
    // break the zero counts.
    model.Styles.fFontSize[3] = 30;
    Draw();
    auto isText = [](QRgb p) { return Near(p, kText, 60); };
    const int firstLeft = Count(s.PicDst, QRect(100, 400, 550, 100), isText);
    const int firstRight = Count(s.PicDst, QRect(650, 400, 550, 100), isText);
    const int secondLeft = Count(s.PicDst, QRect(100, 500, 550, 100), isText);
    const int secondRight = Count(s.PicDst, QRect(650, 500, 550, 100), isText);
    EXPECT_GT(firstLeft, 500);
    EXPECT_EQ(firstRight, 0);
    EXPECT_EQ(secondLeft, 0);
    EXPECT_GT(secondRight, 500);
}

// The expected image is built separately: the same photo composed without text, with the caption
// then drawn on it using values scaled by hand. A stored border width of 3 comes to 3 x 700 / 1366
// = 1.54, and the drawing below is given 2.
TEST_F(SlidePreview, CaptionIsScaledByTheCanvasRatio)
{
    // Mode 3 on a 1366-pixel screen with a 700-pixel canvas: the caption of size 40 is drawn at
    // 40 x 700 / 1366 in the scaled rectangle, with the outline rounded from 2 x the ratio.
    model.Settings.ImgDrawScale = 3;
    model.Editor.EditRectKind = 1;
    model.Photos.ImgCaption[1] = QStringLiteral("Kovex 屏保");
    model.Photos.CapPosX[1] = 200, model.Photos.CapPosY[1] = 300, model.Photos.CapPosW[1] = 800, model.Photos.CapPosH[1] = 100;
    model.Styles.fFontSize[1] = 40;
    model.Styles.fBorderWidth[1] = 3;
    model.Styles.fFontAlign[1] = 4;
    model.Styles.BorderColor[1] = 0x00FF0000;
    Draw();

    QImage expected(700, 394, QImage::Format_RGB32);
    // Turns the caption off for the reference image. The canvas under test is already drawn and is
    // not affected.
    model.Editor.EditRectKind = 0;
    SlidePreviewSurfaces plain;
    plain.PicDst = expected;
    // The new surfaces hold no photo yet, so the model must not claim that photo 1 is already
    // composed.
    model.Editor.LastDrawnPhoto = 0;
    DrawPreview(model, plain, photo);
    expected = plain.PicDst;
    const float rx = 700.0f / 1366.0f, ry = 394.0f / 768.0f;
    // Style slot 1 belongs to the caption. Its border colour 0x00FF0000 has blue in the high byte
    // and so appears here as 0xAA0000FF, blue with an alpha of 0xAA.
    basGdiPlus::DrawTextPath(expected, basGdiPlus::TextFillFor(model, 700, 394), model.Photos.ImgCaption[1], 4,
                             QStringLiteral("DejaVu Sans"), 40 * rx, 1, QRectF(200 * rx, 300 * ry, 800 * rx, 100 * ry), 2, 0,
                             false, 0xFFFF00FF, basGdiPlus::ColorToArgb(model.Styles.FontEndColor[1], 255), 0xAA0000FF);
    // Exact equality can be asked for because mode 3 composes at canvas size and copies the result
    // without resampling.
    EXPECT_EQ(s.PicDst, expected);
}

// A missing title picture leaves just the solid background, and text after the first line break is
// not drawn. Both kinds of line break have to give the same image, with no stray carriage return
// in the text.
TEST_F(SlidePreview, EndingTitleShowsItsFirstLineOverTheBackground)
{
    // Ending title, its picture missing on disk, text "完" followed by more lines (CR LF or LF).
    for (const QString& text : {QStringLiteral("完\r\n第二行\r\n"), QStringLiteral("完\n第二行\n")}) {
        model.Editor.EditRectKind = 4;
        // Selects the ending title, whose text is TitleText[2]; mode 1 selects the opening title
        // with TitleText[1].
        model.Editor.TitlePreviewMode = 2;
        model.Settings.EnableEnding = true;
        model.Settings.EndingImage = dir.filePath("missing-ending.png");
        model.Settings.TitleText[2] = text;
        model.Styles.fFontName[4] = QStringLiteral("WenQuanYi Micro Hei");
        model.Styles.fFontAlign[4] = 4;
        // Makes the second round compose anew instead of keeping the first round's result.
        model.Editor.LastDrawnPhoto = 0;
        Draw();
        ASSERT_EQ(s.PicSource.size(), QSize(1366, 768));

        QImage expected(1366, 768, QImage::Format_RGB32);
        expected.fill(kBackground);
        basGdiPlus::DrawTextPath(expected, basGdiPlus::TextFillFor(model, 1366, 768), QStringLiteral("完"), 4,
                                 QStringLiteral("WenQuanYi Micro Hei"), model.Styles.fFontSize[4], model.Styles.fFontStyle[4],
                                 QRectF(model.Rects.TitlePosX, model.Rects.TitlePosY, model.Rects.TitlePosW, model.Rects.TitlePosH),
                                 0, 0, false, 0xFFFF00FF, basGdiPlus::ColorToArgb(model.Styles.FontEndColor[4], 255), 0);
        // The composition is compared rather than the canvas, which is a scaled-down copy of it.
        // The printed length tells the two texts apart: 8 characters with CR LF, 6 with LF.
        EXPECT_EQ(s.PicSource, expected) << text.size();
    }
}

// The picture is not scaled, so it covers x 583 to 782 and y 334 to 433, and colours can be
// compared exactly. The three points lie on its marker, on its red part and to the left of it.
TEST_F(SlidePreview, TitlePictureIsDrawnCentredAtScreenSize)
{
    model.Editor.EditRectKind = 4;
    model.Editor.TitlePreviewMode = 1;
    model.Settings.OpeningImage = WritePhoto("opening.png", QSize(200, 100));
    model.Settings.ImgDrawScale = 3; // titles are composed at screen size whatever the photos use
    Draw();
    ASSERT_EQ(s.PicSource.size(), QSize(1366, 768));
    EXPECT_EQ(s.PicSource.pixel(583, 334), kMarker); // (1366 - 200) / 2, (768 - 100) / 2
    EXPECT_EQ(s.PicSource.pixel(700, 400), kPhoto);
    EXPECT_EQ(s.PicSource.pixel(500, 400), kBackground);
}

// Adds a picture frame to the base fixture. The setup is a separate method, so that a test calls
// it first and then changes single settings.
class SlidePreviewFrame : public SlidePreview {
protected:
    void SetUpFrame()
    {
        model.Settings.ImgDrawScale = 3;
        model.Settings.PictureFrameNum = 2;
        model.D3D.IsD3DReady = true;
        // The two stored frames differ in size and in colour, so a single pixel of the top band
        // tells which of them was drawn.
        model.Frames.FramePngBytes = FramePng(QSize(700, 394), 0xFF00FFFF);   // cyan
        model.Frames.FrameFileBytes = FramePng(QSize(1366, 768), 0xFFFFFF00); // yellow
    }
};

// Row 20 lies in the frame's opaque band and row 200 in its transparent part. Direct3D being ready
// and a frame number other than 0 are both required, so each is switched off in turn.
// LastDrawnPhoto stays set, so a cached redraw has to notice the frame coming and going.
TEST_F(SlidePreviewFrame, FrameOverThePhotoWhenDirect3DIsReady)
{
    SetUpFrame();
    Draw();
    EXPECT_EQ(s.PicDst.pixel(350, 20), 0xFF00FFFFu);
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 200), kPhoto));

    model.D3D.IsD3DReady = false;
    Draw();
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 20), kPhoto));

    model.D3D.IsD3DReady = true;
    model.Settings.PictureFrameNum = 0;
    Draw();
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 20), kPhoto));
}

TEST_F(SlidePreviewFrame, FrameOfAnotherSizeIsStretchedOverTheWhole)
{
    // A frame stored at half the canvas size, with a translucent gradient: stretched over the
    // whole composition as the picture-in-rectangle drawing does it.
    SetUpFrame();
    // Exactly half of 700 x 394 in both directions. The top 40 rows are opaque and the rest varies
    // in alpha, so errors in scaling and in blending both show.
    QImage small(350, 197, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            small.setPixel(x, y, qRgba(x % 256, (x + y) % 256, 200, y < 40 ? 255 : (x * 7) % 200));
    model.Frames.FramePngBytes = Png(small);
    Draw();

    // A copy without the frame gives the bare composition, on which the reference drawing then
    // lays the same bytes.
    AppModel bare = model;
    bare.D3D.IsD3DReady = false;
    bare.Editor.LastDrawnPhoto = 0;
    SlidePreviewSurfaces plain;
    plain.PicDst = QImage(700, 394, QImage::Format_RGB32);
    DrawPreview(bare, plain, photo);
    QImage expected = plain.PicSource;
    basGdiPlus::DrawImageBytesRect(expected, model.Frames.FramePngBytes, 0, 0, 700, 394);
    int worst = 0;
    for (int y = 0; y < 394; ++y)
        for (int x = 0; x < 700; ++x) {
            const QRgb a = s.PicSource.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    // The largest difference in any channel may be 1, which allows for rounding between two ways
    // of drawing but not for a shifted or wrongly blended frame.
    EXPECT_LE(worst, 1);
}

// The point lies where the band would be, so green there shows that the frame was left out
// although one is selected.
TEST_F(SlidePreviewFrame, NoFrameOnTitles)
{
    SetUpFrame();
    model.Editor.EditRectKind = 4;
    Draw();
    EXPECT_TRUE(Near(s.PicDst.pixel(350, 20), kBackground));
}

// Fixes the order of the layers: photo, caption, frame, lyric. Both texts use the same rectangle,
// about 77 canvas rows high and so inside the band of 98 rows, and only the one drawn after the
// frame can be seen.
TEST_F(SlidePreviewFrame, LyricSampleOverTheFrameCaptionUnderIt)
{
    SetUpFrame();
    // Both texts in the frame's opaque top band.
    model.Photos.ImgCaption[1] = kBlocks;
    model.Photos.CapPosX[1] = 0, model.Photos.CapPosY[1] = 0, model.Photos.CapPosW[1] = 1366, model.Photos.CapPosH[1] = 150;
    model.Editor.EditRectKind = 1;
    Draw();
    EXPECT_EQ(Count(s.PicDst, QRect(0, 0, 700, 90), [](QRgb p) { return Near(p, kText, 60); }), 0);

    model.Rects = TextRects{0, 0, 1366, 150, 0, 0, 0, 0};
    model.Settings.LyricStyle = 0;
    model.Editor.EditRectKind = 3;
    Draw();
    EXPECT_GT(Count(s.PicDst, QRect(0, 0, 700, 90), [](QRgb p) { return Near(p, kText, 60); }), 100);
}

// The view works by switching the model to the new screen size and composing again, so leaving it
// has to bring back the canvas size and the canvas frame.
TEST_F(SlidePreviewFrame, FullScreenViewUsesTheStoredFrameAndRestoresTheCanvas)
{
    SetUpFrame();
    model.Settings.ImgDrawScale = 0;
    // At 1600 x 900 the centred photo covers x 600 to 999 and y 300 to 599, so the middle point
    // read below lies on it, while row 20 lies in the frame's band.
    const QImage full = ShowFullScreenPreview(model, s, QSize(1600, 900));
    ASSERT_EQ(full.size(), QSize(1600, 900));
    EXPECT_TRUE(model.Editor.IsFullScreenView);
    EXPECT_EQ(model.Env.ScreenWidthPx, 1600);
    EXPECT_EQ(s.PicSource.size(), QSize(1600, 900));
    EXPECT_EQ(full.pixel(800, 20), 0xFFFFFF00u); // the stored frame, yellow
    EXPECT_TRUE(Near(full.pixel(800, 450), kPhoto));

    model.Editor.IsFullScreenView = false; // the view window closed
    EndFullScreenPreview(model, s, QSize(700, 394));
    EXPECT_EQ(s.PicDst.size(), QSize(700, 394));
    EXPECT_EQ(s.PicDst.pixel(350, 20), 0xFF00FFFFu); // the canvas-size frame again
}

// The early return has to come before any change to the model or the surfaces: screen size, flag
// and canvas all stay as they were.
TEST_F(SlidePreview, FullScreenWithoutAPhotoDoesNothing)
{
    model.Editor.CurrentPhoto = 0;
    EXPECT_TRUE(ShowFullScreenPreview(model, s, QSize(1600, 900)).isNull());
    EXPECT_FALSE(model.Editor.IsFullScreenView);
    EXPECT_EQ(model.Env.ScreenWidthPx, 1366);
    EXPECT_EQ(s.PicDst.size(), QSize(700, 394));
}

// A redraw from the cache draws again only where texts were or are; whatever the steps between,
// the canvas and the composition equal a fresh composition of the same state.
class SlidePreviewRedraw : public SlidePreviewFrame, public ::testing::WithParamInterface<int> {
protected:
    // Works on a copy of the model and on its own surfaces, so making the reference does not
    // disturb the cached state under test.
    void Fresh(QImage& canvas, QImage& composition)
    {
        AppModel m = model;
        m.Editor.LastDrawnPhoto = 0;
        SlidePreviewSurfaces f;
        f.PicDst = QImage(s.PicDst.size(), QImage::Format_RGB32);
        f.PicDst.fill(Qt::black);
        DrawPreview(m, f, photo);
        canvas = f.PicDst;
        composition = f.PicSource;
    }
};

// The steps build on each other, so each redraw starts from whatever the previous one left in the
// cache and on the canvas. Comparing with a fresh composition after every step reveals both text
// that was not erased and areas drawn twice.
TEST_P(SlidePreviewRedraw, CachedRedrawEqualsAFreshComposition)
{
    SetUpFrame();
    model.Settings.ImgDrawScale = GetParam();
    // Translucent on purpose: laying such a band a second time over an area that already has it
    // would change the colours, which an opaque one would hide.
    model.Frames.FramePngBytes = FramePng(QSize(700, 394), 0x8000FFFF); // translucent band over the texts
    model.Photos.ImgPosX[1] = 300;
    model.Photos.ImgPosY[1] = 200;
    // The text rectangles overlap, such as the caption with the title and the headline with the
    // lyric, so changing the kind means erasing one text where the next is drawn.
    model.Photos.CapPosX[1] = 100, model.Photos.CapPosY[1] = 80, model.Photos.CapPosW[1] = 1100, model.Photos.CapPosH[1] = 300;
    model.Photos.HeadPosX[1] = 200, model.Photos.HeadPosY[1] = 400, model.Photos.HeadPosW[1] = 900, model.Photos.HeadPosH[1] = 200;
    model.Rects = TextRects{100, 500, 1100, 100, 300, 300, 700, 200};
    model.Settings.TitleText[1] = QStringLiteral("开场");
    model.Settings.EnableOpening = true;
    for (int k = 1; k <= TextStyle::SlotCount; ++k) {
        model.Styles.fFontName[k] = QStringLiteral("WenQuanYi Micro Hei");
        model.Styles.fFontSize[k] = 60;
        model.Styles.fFontPattern[k] = 4 + 2 * k;
        // An outline reaches beyond the glyphs, so the area to restore has to be larger than the
        // letters alone.
        model.Styles.fBorderWidth[k] = 3;
        model.Styles.fFontAlign[k] = 8;
    }
    // Most steps change the model; the two named as drawn over damage a surface instead, and the
    // redraw must repair it although no setting has changed.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first letter", [&] { model.Editor.EditRectKind = 1, model.Photos.ImgCaption[1] = QStringLiteral("假"); }},
        {"typed", [&] { model.Photos.ImgCaption[1] = QStringLiteral("假期 Summer"); }},
        {"typed more", [&] { model.Photos.ImgCaption[1] = QStringLiteral("假期 Summer holiday"); }},
        {"deleted", [&] { model.Photos.ImgCaption[1] = QStringLiteral("假期 Sum"); }},
        {"second line", [&] { model.Photos.ImgCaption[1] = QStringLiteral("假期 Sum\r\nmer"); }},
        {"emptied", [&] { model.Photos.ImgCaption[1].clear(); }},
        {"headline", [&] { model.Editor.EditRectKind = 2, model.Photos.ImgHeadline[1] = QStringLiteral("标题 Title"); }},
        {"lyric", [&] { model.Editor.EditRectKind = 3, model.Settings.LyricStyle = 0; }},
        {"two lyric lines", [&] { model.Settings.LyricStyle = 1; }},
        {"outline wider", [&] { model.Styles.fBorderWidth[3] = 5; }},
        {"title", [&] { model.Editor.EditRectKind = 4; }},
        {"caption again", [&] { model.Editor.EditRectKind = 1, model.Photos.ImgCaption[1] = QStringLiteral("Back"); }},
        {"canvas drawn over", [&] { s.PicDst.fill(Qt::white); }},
        {"typed after", [&] { model.Photos.ImgCaption[1] = QStringLiteral("Back again"); }},
        {"composition drawn over", [&] { s.PicSource.fill(Qt::white); }},
        {"no frame", [&] { model.D3D.IsD3DReady = false, model.Photos.ImgCaption[1] = QStringLiteral("Back"); }},
        {"frame back", [&] { model.D3D.IsD3DReady = true; }},
    };
    for (const auto& [name, step] : steps) {
        step();
        Draw();
        QImage canvas, composition;
        Fresh(canvas, composition);
        // Fatal, because a wrong surface would carry over into the later steps and hide where the
        // trouble began.
        ASSERT_EQ(s.PicSource, composition) << name;
        ASSERT_EQ(s.PicDst, canvas) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFive, SlidePreviewRedraw, ::testing::Values(0, 1, 2, 3, 4));
