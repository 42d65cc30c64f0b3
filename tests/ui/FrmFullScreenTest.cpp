// The progress strip docked in a window and the full-screen view that closes on a click or key.
#include "TestPrinters.h"
#include "project/model/AppModel.h"
#include "project/model/ModelDefaults.h"
#include "render/ColorUtil.h"
#include "render/SlidePreview.h"
#include "ui/FrmFullScreen.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// FrmFullScreen is tested in its two roles: a progress strip docked as a child of another window,
// and a window of its own that shows a picture until it is closed. The strip tests check its place
// and bar colours and that input leaves it up. The view tests check that each way of closing
// clears IsFullScreenView and sends viewClosed once. The last two run RunFullScreenView, which
// hides the editor and returns only when the view has closed, so a timer queued beforehand has to
// look at the view and click it.
struct PositionCase {
    QSize window;
    QPoint strip;
};

class StripPlace : public ::testing::TestWithParam<PositionCase> {};

TEST_P(StripPlace, CentredAndSlightlyBelowTheMiddle)
{
    // The strip is 400 px wide and centred across: (800 - 400) / 2 = 200, (1000 - 400) / 2 = 300,
    // and 0 in a window just as wide as the strip.
    EXPECT_EQ(FrmFullScreen::StripPosition(GetParam().window), GetParam().strip);
}

// Top = (height - 24) / 2 x 1.1, rounded: 316.8 -> 317, 409.2 -> 409, 11 -> 11.
INSTANTIATE_TEST_SUITE_P(Sizes, StripPlace,
                         ::testing::Values(PositionCase{{800, 600}, {200, 317}}, PositionCase{{1000, 768}, {300, 409}},
                                           PositionCase{{400, 44}, {0, 11}}));

// Both expected colours go through TranslateColor, so they follow its system colours and are not
// fixed RGB values here.
QColor Bar() { return render::QColorFromBgr(render::TranslateColor(render::SysColorFlag | 13u)); }
QColor Face() { return render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)); }

class FullScreenWindow : public ::testing::Test {
protected:
    AppModel model;
};

TEST_F(FullScreenWindow, StripDocksIntoTheWindowAndShowsTheBar)
{
    QWidget main;
    main.resize(800, 600);
    // The window has to be shown first, because a child is visible only when its parent is.
    main.show();
    FrmFullScreen strip(model.Editor, model.Env);
    strip.InitProgress(main);
    EXPECT_EQ(strip.parentWidget(), &main);
    EXPECT_EQ(strip.geometry(), QRect(200, 317, 400, 24));
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.Strip().LblProgressBar, "进度");

    strip.ShowProgress(50, QString());
    EXPECT_EQ(strip.Strip().LblProgressBar, " 50%");
    const QImage shown = strip.grab().toImage();
    // At 50% the bar covers the left 200 of 400 px, so x = 10 lies on the bar and x = 300 on the
    // plain face.
    EXPECT_EQ(shown.pixelColor(10, 4), Bar());
    EXPECT_EQ(shown.pixelColor(300, 4), Face());

    // A click or key on the strip during the work leaves it up.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&strip, Qt::Key_Space);
    EXPECT_TRUE(strip.isVisible());
}

struct CloseCase {
    const char* name;
    std::function<void(FrmFullScreen&)> close;
};

class ViewCloses : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ViewCloses, AndClearsTheFlag)
{
    AppModel model;
    // Set by hand because this test opens the view directly; otherwise the check after closing
    // would prove nothing.
    model.Editor.IsFullScreenView = true;
    FrmFullScreen view(model.Editor, model.Env);
    QSignalSpy closed(&view, &FrmFullScreen::viewClosed);
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture has the same size as the view, so a pixel of the grab can be compared without
    // any scaling.
    view.OpenView(picture, QRect(0, 0, 320, 200));
    ASSERT_TRUE(view.isVisible());
    EXPECT_TRUE(view.isWindow());
    EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(view.grab().toImage().pixelColor(100, 100), QColor(Qt::red));
    GetParam().close(view);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(model.Editor.IsFullScreenView);
    // A handler that both signalled and then closed the window, which signals again, would count 2
    // here.
    EXPECT_EQ(closed.count(), 1);
}

// The click uses the right button and the key is an ordinary letter, so closing is not tied to the
// left button or Escape. The third way sends no input to the view, only close().
INSTANTIATE_TEST_SUITE_P(
    Ways, ViewCloses,
    ::testing::Values(CloseCase{"Click", [](FrmFullScreen& v) { QTest::mouseClick(&v, Qt::RightButton); }},
                      CloseCase{"Key", [](FrmFullScreen& v) { QTest::keyClick(&v, Qt::Key_A); }},
                      CloseCase{"WindowManager", [](FrmFullScreen& v) { v.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FullScreenView, ShowsTheSlideHidesTheEditorAndRestoresBoth)
{
    QTemporaryDir dir;
    AppModel model;
    ApplyModelDefaults(model);
    model.Settings.BackGroundSet = QStringLiteral("1");
    model.Settings.SolidColor = 0x0000FF00; // green
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString path = dir.filePath("photo.png");
    ASSERT_TRUE(photo.save(path));
    // The first photo has index 1, not 0. GrowPhotoArrays has to run before ImgNames[1] is
    // written, so that the entry exists.
    ++model.Photos.NowI;
    model.Photos.ImgList.append(path);
    GrowPhotoArrays(model);
    model.Photos.ImgNames[1] = path;
    model.Editor.CurrentPhoto = 1;
    SlidePreviewSurfaces surfaces;
    surfaces.PicDst = QImage(350, 197, QImage::Format_RGB32);

    QWidget editor;
    editor.show();
    bool editorHidden = false;
    QImage seen;
    // Queued before RunFullScreenView, since that call blocks. The timer fires once the view's
    // wait handles events.
    QTimer::singleShot(0, [&] {
        // The view is looked for first as the active modal window, then among the open top-level
        // windows, so the test does not depend on how it is made to block.
        auto* view = qobject_cast<FrmFullScreen*>(QApplication::activeModalWidget());
        if (!view) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<FrmFullScreen*>(w); f && f->IsViewOpen())
                    view = f;
        }
        // A failed ASSERT in here leaves only the lambda, not the test, so the guard below has to
        // end the wait.
        ASSERT_NE(view, nullptr);
        editorHidden = !editor.isVisible();
        EXPECT_TRUE(model.Editor.IsFullScreenView);
        // The grab comes before the click, which closes the view.
        seen = view->grab().toImage();
        QTest::mouseClick(view, Qt::LeftButton);
    });
    // A guard, so that a view that did not close cannot hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FrmFullScreen*>(w))
                f->close();
    });
    guard.start(5000);
    ASSERT_TRUE(RunFullScreenView(model, surfaces, editor, QSize(350, 197), QRect(0, 0, 640, 360)));
    // A single-shot timer stops being active once it fires, so an active guard means that the
    // click ended the view within the 5000 ms.
    EXPECT_TRUE(guard.isActive()) << "closed by the guard, not by the click";
    EXPECT_TRUE(editorHidden);
    ASSERT_EQ(seen.size(), QSize(640, 360));
    // The photo is 4:3 and the view 16:9, so the photo shows in the middle while the corner keeps
    // the green background.
    EXPECT_EQ(seen.pixelColor(320, 180), QColor(Qt::red));
    EXPECT_EQ(seen.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(model.Editor.IsFullScreenView);
    // The view was drawn at 640 x 360, yet the editor's preview surface must come back at its own
    // size.
    EXPECT_EQ(surfaces.PicDst.size(), QSize(350, 197));
}

TEST(FullScreenView, WithoutAPhotoNothingIsShown)
{
    AppModel model;
    ApplyModelDefaults(model);
    SlidePreviewSurfaces surfaces;
    QWidget editor;
    editor.show();
    // No timer or guard is needed: without a photo the call returns false at once, and the editor
    // stays as it was.
    EXPECT_FALSE(RunFullScreenView(model, surfaces, editor, QSize(350, 197), QRect(0, 0, 640, 360)));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(model.Editor.IsFullScreenView);
}

} // namespace
