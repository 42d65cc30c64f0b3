// The preview cache test and the effect-preview source.
#include "PictureTestHelpers.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "render/ColorUtil.h"
#include "render/PictureDrawPreview.h"
#include "render/clsMemDC.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests when a cached preview may be reused and what the preview drawing leaves in the model.
// IsPreviewCacheValid both compares and stores its key, so a miss is followed by a hit if nothing
// else changes, and the tests rely on this pairing of calls. The later tests draw small solid
// pictures and find where they landed by comparing pixels with the background. They also read back
// the model fields that the drawing sets, the shape position and the source photo index.
class PreviewCache : public testing::Test {
protected:
    void SetUp() override
    {
        model_.Photos.NowI = 1;
        model_.Photos.ImgList = QStringList{QStringLiteral("/photos/a.jpg")};
        // The position arrays run from 1 while ImgList starts at 0, so photo 1 is ImgList[0]
        // together with ImgPosX[1] and ImgPosY[1].
        model_.Photos.ImgPosX.ReDim(1, 1);
        model_.Photos.ImgPosY.ReDim(1, 1);
        model_.Editor.CurrentPhoto = 1;
        // Kept equal to CurrentPhoto, because a change of photo is one of the things that
        // invalidate the cache.
        model_.Editor.LastDrawnPhoto = 1;
        picSource_ = QImage(700, 525, QImage::Format_RGB32);
        cache_.CreateMemDC(picSource_.size(), 0);
        // The first call misses and stores the key, the second finds it. Each test therefore
        // starts from a valid cache, and a later miss is due to the test's own change.
        ASSERT_FALSE(IsPreviewCacheValid(model_, picSource_, cache_)); // the key starts empty
        ASSERT_TRUE(IsPreviewCacheValid(model_, picSource_, cache_));
    }
    AppModel model_;
    QImage picSource_;
    clsMemDC cache_;
};

TEST_F(PreviewCache, EveryKeyedChangeInvalidatesOnceAndIsThenStored)
{
    // The changes pile up on one model and are not undone. A row must set a value that differs
    // from the current one or there is no miss to see; flipping the lowest colour bit or negating
    // a flag works whatever the default is.
    const std::pair<const char*, std::function<void(AppModel&)>> changes[] = {
        {"BeginColor", [](AppModel& m) { m.Settings.BeginColor ^= 1; }},
        {"EndColor", [](AppModel& m) { m.Settings.EndColor ^= 1; }},
        {"SolidColor", [](AppModel& m) { m.Settings.SolidColor ^= 1; }},
        {"ImgDrawScale", [](AppModel& m) { m.Settings.ImgDrawScale = 4; }},
        {"BackgroundGradientMode", [](AppModel& m) { m.Settings.BackgroundGradientMode = 3; }},
        {"BackgroundDrawScale", [](AppModel& m) { m.Settings.BackgroundDrawScale = 4; }},
        {"TitlePreviewMode", [](AppModel& m) { m.Editor.TitlePreviewMode = 2; }},
        {"BackGroundPicture", [](AppModel& m) { m.Settings.BackGroundPicture = QStringLiteral("/b.png"); }},
        {"BackGroundSet", [](AppModel& m) { m.Settings.BackGroundSet = QStringLiteral("2"); }},
        {"OpeningImage", [](AppModel& m) { m.Settings.OpeningImage = QStringLiteral("/o.png"); }},
        {"EndingImage", [](AppModel& m) { m.Settings.EndingImage = QStringLiteral("/e.png"); }},
        {"EnableOpening", [](AppModel& m) { m.Settings.EnableOpening = !m.Settings.EnableOpening; }},
        {"EnableEnding", [](AppModel& m) { m.Settings.EnableEnding = !m.Settings.EnableEnding; }},
        {"title_mode", [](AppModel& m) { m.Editor.EditRectKind = 4; }},
        {"photo_path", [](AppModel& m) { m.Photos.ImgList[0] = QStringLiteral("/photos/b.jpg"); }},
        {"photo_position", [](AppModel& m) { m.Photos.ImgPosY[1] = 9; }},
        {"current_photo", [](AppModel& m) { m.Editor.CurrentPhoto = 2; }},
    };
    for (const auto& [name, change] : changes) {
        change(model_);
        // This miss also stores the new key, which is what the check two lines below depends on.
        EXPECT_FALSE(IsPreviewCacheValid(model_, picSource_, cache_)) << name;
        model_.Editor.LastDrawnPhoto = model_.Editor.CurrentPhoto; // as the composition does
        EXPECT_TRUE(IsPreviewCacheValid(model_, picSource_, cache_)) << name;
    }
}

TEST_F(PreviewCache, HeightChangeAloneIsNotACacheHit)
{
    QImage taller(700, 600, QImage::Format_RGB32);
    // The model has not changed, so the miss comes from the size alone: 700 x 600 against a cache
    // of 700 x 525. A new cache of the right size then hits at once, which shows that the key is
    // not kept in the clsMemDC.
    EXPECT_FALSE(IsPreviewCacheValid(model_, taller, cache_));
    clsMemDC tallerCache;
    tallerCache.CreateMemDC(taller.size(), 0);
    EXPECT_TRUE(IsPreviewCacheValid(model_, taller, tallerCache));
    EXPECT_FALSE(IsPreviewCacheValid(model_, picSource_, tallerCache));
}

using testpic::Covered;

// The last argument of DrawPictureFile is the photo number, here 2, so its position is read from
// index 2 of the arrays. Mode 0 centres instead: (100 - 20) / 2 = 40 and (100 - 10) / 2 = 45.
TEST(DrawPictureFile, ModeOneTakesThePhotosStoredPositionOthersIgnoreIt)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("p.png");
    ASSERT_TRUE(testpic::SaveSolid(png, 20, 10, qRgb(255, 0, 0)));
    const QString pcx = QStringLiteral(KOVEX_TEST_DATA_DIR "/pcx/valid/ppm_24bit.pcx"); // 11 x 5
    const QString other = dir.filePath("p.webp");
    // The content is still PNG, but the expected rectangle is empty: the extension decides whether
    // anything is drawn.
    QFile::copy(png, other);
    AppModel model;
    model.Photos.ImgPosX.ReDim(1, 2);
    model.Photos.ImgPosY.ReDim(1, 2);
    model.Photos.ImgPosX[2] = 30;
    model.Photos.ImgPosY[2] = 40;
    struct {
        const char* name;
        QString path;
        int mode;
        QRect covered;
        bool shapeMoved;
    } rows[] = {
        {"png_mode1", png, 1, QRect(30, 40, 20, 10), true},
        {"png_mode0", png, 0, QRect(40, 45, 20, 10), false},
        {"pcx_mode1", pcx, 1, QRect(30, 40, 11, 5), false},
        {"other_extension", other, 1, QRect(), false},
    };
    for (const auto& r : rows) {
        model.Settings.ImgDrawScale = r.mode;
        // Recognisable values, set again for each row, so that a shape left alone can be told from
        // one that was moved. Of these rows only the PNG in mode 1 moves the shape onto the
        // picture and hides it.
        model.Editor.ShapePhotoPos = PhotoShape{1, 2, 3, 4, true};
        QImage box(100, 100, QImage::Format_RGB32);
        box.fill(Qt::black);
        DrawPictureFile(model, r.path, box, 2);
        EXPECT_EQ(Covered(box, qRgb(0, 0, 0)), r.covered) << r.name;
        const PhotoShape& sh = model.Editor.ShapePhotoPos;
        if (r.shapeMoved) {
            EXPECT_EQ(QRectF(sh.Left, sh.Top, sh.Width, sh.Height), QRectF(30, 40, 20, 10)) << r.name;
            EXPECT_FALSE(sh.Visible) << r.name;
        } else {
            EXPECT_EQ(QRectF(sh.Left, sh.Top, sh.Width, sh.Height), QRectF(1, 2, 3, 4)) << r.name;
        }
    }
}

TEST(RenderPhotoPreview, ComposesAtCanvasSizeAndSetsTheSourcePhoto)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(testpic::SaveSolid(path, 100, 50, qRgb(255, 0, 0)));
    AppModel model;
    model.Env.ScreenWidthPx = 800;
    model.Env.ScreenHeightPx = 600;
    model.Settings.BackGroundSet = QStringLiteral("1");
    model.Settings.SolidColor = 0x00FF0000u; // blue
    QImage picSource;
    // The centre shows the photo in all three modes. The corner tells them apart: mode 4 covers
    // it, while modes 0 and 3 leave the blue background there.
    for (int mode : {0, 3, 4}) {
        model.Settings.ImgDrawScale = mode;
        RenderPhotoPreview(model, path, 7, picSource, QSize(400, 300), QSize(400, 300));
        EXPECT_EQ(picSource.size(), QSize(400, 300)) << mode;
        EXPECT_EQ(model.Editor.SourcePhotoIndex, 7);
        EXPECT_EQ(picSource.pixel(200, 150), qRgb(255, 0, 0)) << mode;
        EXPECT_EQ(picSource.pixel(1, 1), mode == 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << mode;
    }
    // Without a screen size the source is the cleared canvas, never unset memory.
    model.Env.ScreenWidthPx = 0;
    model.Settings.ImgDrawScale = 1;
    RenderPhotoPreview(model, path, 5, picSource, QSize(40, 30), QSize(40, 30));
    ASSERT_EQ(picSource.size(), QSize(40, 30));
    const QRgb face = render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)).rgb();
    // An empty rectangle means that no pixel differs from the button face colour, so neither the
    // photo nor the background was painted.
    EXPECT_EQ(Covered(picSource, face), QRect());
    EXPECT_EQ(model.Editor.SourcePhotoIndex, 5);
    model.Env.ScreenWidthPx = 800;
    // Mode 0 composes at screen size: the 100 x 50 photo is half as wide on the 400-pixel canvas.
    model.Settings.ImgDrawScale = 0;
    RenderPhotoPreview(model, path, 1, picSource, QSize(400, 300), QSize(400, 300));
    // The 800-pixel screen is halved, so the photo is 50 wide and its left edge lies at 200 - 25 =
    // 175. The samples at 177 and 172 keep clear of the edge, where scaling may blend the colours.
    EXPECT_EQ(picSource.pixel(200 - 23, 150), qRgb(255, 0, 0));
    EXPECT_EQ(picSource.pixel(200 - 28, 150), qRgb(0, 0, 255));
}

} // namespace
