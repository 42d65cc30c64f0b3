// The frame choice over the shipped packages in a program folder of its own.
#include "app/PhotoFrame.h"
#include "project/PropertyBagFiles.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "TestData.h"
#include "TestPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These tests drive the frame choice through a model rooted in a temporary folder, so loading and
// damaging packages there leaves the built ones alone. A test copies and loads the packages it
// needs, clicks a row or hands over a custom PNG, then checks the click result, the chosen frame
// number and two byte arrays: the frame as read, and the frame rendered for the canvas. A texture
// callback records the PNG bytes it is given in place of a device. Packages must be loaded before
// the first click, because they decide which rows the list has.
class PhotoFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters, since file names are appended to root directly.
        root = dir.path() + "/";
        m.Env.AppDir = root;
        m.D3D.IsD3DReady = true;
        // The photo count is set before GrowPhotoArrays, which is handed nothing but the model.
        // Photo numbers start at 1, and a CurrentPhoto of 0 means there is none.
        m.Photos.NowI = 1;
        GrowPhotoArrays(m);
        m.Photos.ImgList << root + "a.jpg";
        m.Editor.CurrentPhoto = 1;
        canvas = QImage(160, 120, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        texture = [this](const QByteArray& png) { textures << png; };
    }
    void CopyPackages(const QStringList& names)
    {
        // Files are copied before the two loaders run, because the loaders take their folder from
        // the model. With no *.frame file among the names, HasFramePackages stays false.
        const QDir built(KOVEX_TEST_PROGRAM_DIR);
        for (const QString& name : built.entryList(names, QDir::Files))
            ASSERT_TRUE(QFile::copy(built.filePath(name), root + name));
        basPropertyBag::LoadImagePackage(m);
        basPropertyBag::LoadFramePackages(m);
    }
    QString WriteImage(const QString& name, const char* format)
    {
        // The 40 by 30 size differs from the 160 by 120 canvas, so a test can tell the file's own
        // image from the rendered one. The format argument, not the extension, decides the
        // encoding, which lets a JPEG be stored under a .png name. EXPECT is used because ASSERT
        // needs a function returning void.
        QImage img(40, 30, QImage::Format_ARGB32);
        img.fill(QColor(200, 0, 0, 128));
        EXPECT_TRUE(img.save(root + name, format));
        return root + name;
    }
    photoframe::FrameClick Click(int index)
    {
        // The row count goes along with the index because a row's meaning depends on the list:
        // index 3 is the notice item in the four-row list, but the third package frame once
        // packages are loaded.
        const int count = photoframe::FrameListItems(m, m.Frames.HasFramePackages).size();
        return photoframe::ChooseFrameItem(m, index, count, canvas, texture);
    }

    QTemporaryDir dir;
    QString root;
    AppModel m;
    QImage canvas;
    QList<QByteArray> textures;
    photoframe::FrameTextureFn texture;
};

TEST_F(PhotoFrameTest, WithoutFramePackagesTheListOffersTheTestFrame)
{
    CopyPackages({"gmi.src"});
    ASSERT_FALSE(m.Frames.HasFramePackages);
    EXPECT_EQ(photoframe::FrameListItems(m, false),
              QStringList({"无", "测试用相框", "自定义 PNG 相框...", "更多相框下载..."}));
    const auto click = Click(1);
    EXPECT_TRUE(click.Handled);
    EXPECT_TRUE(click.Redraw);
    EXPECT_FALSE(click.CustomControlsVisible);
    // The number is a code, not a row: -2 is the test frame, -1 a custom file, 0 no frame, and a
    // positive value a package frame.
    EXPECT_EQ(m.Settings.PictureFrameNum, -2);
    EXPECT_FALSE(QImage::fromData(m.Frames.FrameFileBytes).isNull());
    // Rendered at the canvas' size, and given to the device.
    EXPECT_EQ(QImage::fromData(m.Frames.FramePngBytes).size(), canvas.size());
    // Fatal on purpose, as the next line indexes the first entry.
    ASSERT_EQ(textures.size(), 1);
    EXPECT_EQ(textures[0], m.Frames.FramePngBytes);
    // A flag left set would block the next click.
    EXPECT_FALSE(m.Editor.IsBusy);
}

TEST_F(PhotoFrameTest, PackageFramesInPackageOrderEachReadFromItsPackage)
{
    CopyPackages({"gmi.src", "*.frame"});
    ASSERT_TRUE(m.Frames.HasFramePackages);
    const QStringList items = photoframe::FrameListItems(m, true);
    ASSERT_GE(items.size(), 2 + 4 + 2);
    EXPECT_EQ(items[1], m.Frames.FrameNamesCN[1]);
    EXPECT_EQ(items.last(), "更多相框下载...");
    ASSERT_EQ(m.Frames.FramePkgNo[3], 2); // the third frame comes from the second package
    QList<QImage> seen;
    for (int n : {1, 3}) {
        ASSERT_TRUE(Click(n).Redraw) << n;
        EXPECT_EQ(m.Settings.PictureFrameNum, n);
        // The hex escape ends after 89 because P is not a hex digit, so the bytes compared are
        // 0x89, P, N, G.
        EXPECT_TRUE(m.Frames.FrameFileBytes.startsWith("\x89PNG")) << n;
        seen << QImage::fromData(m.Frames.FrameFileBytes);
        EXPECT_FALSE(seen.last().isNull()) << n;
    }
    // Reading the same picture for both numbers would pass the checks inside the loop, so the two
    // images are compared as well.
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(PhotoFrameTest, ClickGuards)
{
    CopyPackages({"gmi.src"});
    ASSERT_TRUE(Click(1).Handled);
    // The item already chosen does nothing.
    EXPECT_FALSE(Click(1).Handled);
    struct Row {
        const char* name;
        bool busy, loading, ready;
    };
    // All three flags are rewritten for every row, so one condition at a time blocks the click.
    // Row 0 is clicked because row 1 is the current choice and would be refused for that reason
    // alone.
    const Row rows[] = {{"busy", true, false, true}, {"loading", false, true, true}, {"no device", false, false, false}};
    for (const Row& r : rows) {
        m.Editor.IsBusy = r.busy;
        m.Editor.IsLoading = r.loading;
        m.D3D.IsD3DReady = r.ready;
        EXPECT_FALSE(Click(0).Handled) << r.name;
        EXPECT_EQ(m.Settings.PictureFrameNum, -2) << r.name;
        // A refused click must leave the busy flag as it found it, neither clearing one set
        // elsewhere nor leaving its own behind.
        EXPECT_EQ(m.Editor.IsBusy, r.busy) << r.name;
    }
}

TEST_F(PhotoFrameTest, NoneAndTheNoticeItem)
{
    CopyPackages({"gmi.src"});
    Click(1);
    const QByteArray frame = m.Frames.FrameFileBytes;
    const auto more = Click(3);
    EXPECT_TRUE(more.ShowNotice);
    EXPECT_FALSE(more.Redraw);
    EXPECT_EQ(m.Settings.PictureFrameNum, -2);
    EXPECT_EQ(m.Frames.FrameFileBytes, frame);
    // The notice item counts as the last row clicked even though the frame stays, so the row
    // number and PictureFrameNum can disagree.
    EXPECT_EQ(m.Frames.LastFrameIndex, 3);

    const auto none = Click(0);
    EXPECT_TRUE(none.Redraw);
    EXPECT_EQ(m.Settings.PictureFrameNum, 0);
    EXPECT_TRUE(m.Frames.FrameFileBytes.isEmpty());

    // Without a current photo the choice is made but nothing is drawn.
    m.Editor.CurrentPhoto = 0;
    EXPECT_FALSE(Click(1).Redraw);
    EXPECT_EQ(m.Settings.PictureFrameNum, -2);
}

TEST_F(PhotoFrameTest, CustomFrameMustBeAPngByNameAndContent)
{
    CopyPackages({"gmi.src"});
    struct Row {
        const char* name;
        QString path;
        photoframe::CustomFrameResult result;
    };
    const QString jpegAsPng = WriteImage("frame.png", "JPG");
    const QString png = WriteImage("frame2.png", "PNG");
    const QString pngAsBmp = root + "frame3.bmp";
    QFile::copy(png, pngAsBmp);
    using R = photoframe::CustomFrameResult;
    // Both the name and the content have to be PNG, so the first two rows break one condition
    // each. A seven-character path is answered like a cancelled dialog, not like a bad file.
    const Row rows[] = {
        {"a JPEG named .png", jpegAsPng, R::Refused},
        {"a PNG named .bmp", pngAsBmp, R::Refused},
        {"a missing file", root + "gone.png", R::Refused},
        {"cancelled", "", R::Cancelled},
        {"seven characters", "/a/b.pn", R::Cancelled},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(photoframe::SetCustomPngFrame(m, r.path, canvas, texture), r.result) << r.name;
        // These checks rely on no frame having been set yet, which is why the valid PNG comes
        // after the loop.
        EXPECT_EQ(m.Settings.PictureFrameNum, 0) << r.name;
        EXPECT_TRUE(m.Frames.FrameFileBytes.isEmpty()) << r.name;
    }
    EXPECT_EQ(photoframe::SetCustomPngFrame(m, png, canvas, texture), R::Set);
    EXPECT_EQ(m.Settings.PictureFrameNum, -1);
    EXPECT_EQ(m.Settings.PictureFrameImage, png);
    // The file's bytes are kept at their own size, 40 by 30, beside a rendering at 160 by 120.
    EXPECT_EQ(QImage::fromData(m.Frames.FrameFileBytes).size(), QSize(40, 30));
    EXPECT_EQ(QImage::fromData(m.Frames.FramePngBytes).size(), canvas.size());

    // The custom item takes the file chosen before; without one the frame stays.
    m.Frames.LastFrameIndex = 0;
    const auto again = Click(2);
    EXPECT_TRUE(again.CustomControlsVisible);
    EXPECT_EQ(m.Settings.PictureFrameNum, -1);
    photoframe::ClearFrame(m);
    // The click before left row 2 as the last one, so without this reset the next click would be
    // dropped as a repeat and the test would not reach the case of no remembered file.
    m.Frames.LastFrameIndex = 0;
    EXPECT_FALSE(Click(2).Redraw);
    EXPECT_EQ(m.Settings.PictureFrameNum, 0);
}

TEST_F(PhotoFrameTest, ADamagedPackageLeavesTheFrameAsItWas)
{
    CopyPackages({"gmi.src", "*.frame"});
    Click(1);
    const QByteArray before = m.Frames.FrameFileBytes;
    QFile f(root + "2.frame");
    // The cut comes after loading, so the offsets in memory still describe the full file. Lengths
    // are indexed by package and offsets by frame: with a length of 1000 and an offset of 200 the
    // file would end at byte 1205, leaving five bytes from the frame's position.
    ASSERT_TRUE(f.resize(m.Frames.FramePkgBagLen[2] + m.Frames.FrameOffSets[3] + 5));
    const auto click = Click(3);
    EXPECT_FALSE(click.Redraw);
    // The earlier choice, frame 1, survives together with its bytes, so number and picture still
    // match.
    EXPECT_EQ(m.Settings.PictureFrameNum, 1);
    EXPECT_EQ(m.Frames.FrameFileBytes, before);
}

} // namespace
