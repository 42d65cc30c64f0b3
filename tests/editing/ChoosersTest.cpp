// The picture and icon choosers with a scripted dialog.
#include "app/Choosers.h"
#include "project/model/AppModel.h"
#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PictureChoice, ACancelledDialogKeepsThePictureChosenBefore)
{
    struct Row {
        const char* name;
        QString before, chosen, after;
        bool changed;
    };
    // An empty choice is a cancelled dialog. A path of seven characters is treated the same way:
    // "/a/b.jp" has exactly seven and leaves the old picture in place.
    const Row rows[] = {
        {"chosen", "", "/home/u/bg.jpg", "/home/u/bg.jpg", true},
        {"replaced", "/home/u/a.jpg", "/home/u/b.jpg", "/home/u/b.jpg", true},
        {"cancelled", "/home/u/a.jpg", "", "/home/u/a.jpg", false},
        {"seven characters count as none", "/home/u/a.jpg", "/a/b.jp", "/home/u/a.jpg", false},
        {"the same again", "/home/u/a.jpg", "/home/u/a.jpg", "/home/u/a.jpg", false},
    };
    for (const Row& r : rows) {
        QString target = r.before;
        // The target is changed in place, and the result tells whether it differs afterwards.
        // Choosing the same file again is therefore false, like a cancel.
        EXPECT_EQ(choosers::ApplyPictureChoice(target, r.chosen), r.changed) << r.name;
        EXPECT_EQ(target, r.after) << r.name;
    }
}

TEST(PictureChoice, RequestTitleFolderAndFilters)
{
    AppModel m;
    m.Env.PictureDialogFolder = "/home/u/pics";
    QList<choosers::FileChooserRequest> asked;
    // The scripted dialog stores the request and answers at once, so the test can look at what a
    // user would have been shown.
    const auto dialog = [&](const choosers::FileChooserRequest& r) {
        asked << r;
        return QStringLiteral("/home/u/pics/x.png");
    };
    // Called without a filter, the chooser asks for all picture formats. The second call passes
    // the frame filter, and asked[1] must then list PNG alone.
    EXPECT_EQ(choosers::ChoosePictureFile(m, dialog), "/home/u/pics/x.png");
    EXPECT_EQ(choosers::ChoosePictureFile(m, dialog, choosers::PngFrameFilter()), "/home/u/pics/x.png");
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].Title, "选择图片");
    EXPECT_EQ(asked[0].Folder, "/home/u/pics");
    EXPECT_FALSE(asked[0].IconMode);
    EXPECT_TRUE(asked[0].Filter.startsWith("所有支持的图片格式 ("));
    for (const char* ext : {"*.Bmp", "*.Jpg", "*.Gif", "*.Png", "*.Tga", "*.Pcx", "*.Tif"})
        EXPECT_TRUE(asked[0].Filter.contains(ext)) << ext;
    EXPECT_EQ(asked[1].Filter, "所有支持的格式 (*.Png)");
    // A picture request must not leave the model marked as being in the icon dialog.
    EXPECT_FALSE(m.Editor.IsIconDialog);
}

class IconChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Env.AppDir = dir.path() + "/";
        // QFile creates a file but no missing folders, so Temp is made before a test writes
        // anything.
        QDir().mkpath(dir.path() + "/Temp");
    }
    void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so comparing with the expected bytes fails
        // instead of passing unnoticed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    AppModel m;
};

TEST_F(IconChooserTest, OkWithoutAPickedImageChangesNothing)
{
    bool iconMode = false;
    const auto ok = [&](const choosers::FileChooserRequest& r) {
        // The icon flags are read inside the callback because this is the moment the dialog is
        // open. Both the request and the model must say icon mode.
        iconMode = r.IconMode && m.Editor.IsIconDialog;
        EXPECT_EQ(r.Title, "加入图标文件");
        // A path is returned, which means OK, but nothing was written to PickedIconFile. Without a
        // picked image the path alone must not switch to a custom icon.
        return QStringLiteral("/usr/lib/x.dll");
    };
    EXPECT_FALSE(choosers::ChooseIconFile(m, ok));
    EXPECT_TRUE(iconMode);
    EXPECT_FALSE(m.Editor.UseCustomIcon);
    EXPECT_FALSE(QFile::exists(choosers::CustomIconFile(m)));
}

TEST_F(IconChooserTest, ThePickedImageBecomesTheCustomIconAndCancelKeepsIt)
{
    // An older icon is already in place, so the test also shows that a new pick overwrites it.
    Write(choosers::CustomIconFile(m), "old icon");
    const auto ok = [&](const choosers::FileChooserRequest&) {
        // Clicking an image in the dialog leaves it in PickedIconFile; the returned path then
        // confirms it.
        Write(choosers::PickedIconFile(m), "picked icon");
        return QStringLiteral("/usr/lib/x.dll");
    };
    EXPECT_TRUE(choosers::ChooseIconFile(m, ok));
    EXPECT_TRUE(m.Editor.UseCustomIcon);
    EXPECT_EQ(Read(choosers::CustomIconFile(m)), "picked icon");

    const auto cancel = [&](const choosers::FileChooserRequest&) {
        // The click has already written the file when the dialog is cancelled. The empty answer
        // must keep it from being copied, and the icon accepted before stays in use.
        Write(choosers::PickedIconFile(m), "clicked then cancelled");
        return QString();
    };
    EXPECT_FALSE(choosers::ChooseIconFile(m, cancel));
    EXPECT_TRUE(m.Editor.UseCustomIcon);
    EXPECT_EQ(Read(choosers::CustomIconFile(m)), "picked icon");
}

} // namespace
