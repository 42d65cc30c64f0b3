/*
 * Takes the main window through whole sessions, from load to close, against real files in the
 * test's temporary folder. A test prepares the folder, starts a window on it and compares the
 * model, the controls and the disk with expected values, while prompter_ supplies queued answers
 * and records messages. Settings pass from one session to the next through Kovex.ini, which a
 * close writes under the conditions listed for CloseRequest. A folder admits one running window,
 * so an earlier window must be closed before the next can load. The last test repeats that rule
 * with separate processes.
 */
#include "ProgramFolder.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "app/AppInfo.h"
#include "app/CanvasOptionStrip.h"
#include "app/FrmMain.h"
#include "app/MainMenu.h"
#include "app/TipBox.h"
#include "app/ToolBar.h"
#include "app/PicBtn.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelScreen.h"
#include "app/panels/PanelTitles.h"
#include "app/panels/PanelTransition.h"
#include "project/model/ModelDefaults.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

TEST_F(ProgramFolder, StartPreparesTheFoldersAndTheCaption)
{
    // Both files must exist before Start, because the cleanup under test runs while the window
    // loads.
    Touch(root_ + "Temp/old.tmp");
    Touch(root_ + "Temp/sub/kept.txt");
    auto w = Start();
    const AppModel& m = w->Model();

    EXPECT_EQ(m.Env.AppDir, root_);
    EXPECT_TRUE(QFileInfo(root_ + "Project").isDir());
    EXPECT_FALSE(QFileInfo::exists(root_ + "Temp/old.tmp"));
    EXPECT_TRUE(QFileInfo::exists(root_ + "Temp/sub/kept.txt")); // sub-folders stay
    EXPECT_EQ(w->windowTitle(), m.Env.ProductTitle + m.Env.AppVersion);
    EXPECT_TRUE(m.Env.IsGdiPlusStarted);
    EXPECT_TRUE(m.Env.SystemDir.endsWith('/'));
    EXPECT_EQ(m.Env.D3dxDllPath, root_ + "d3dx9_42.dll");
    EXPECT_TRUE(prompter_.messages.isEmpty());

    // The shipped packages were read.
    EXPECT_GT(m.Pkg.PkgImgCount, 40);
    EXPECT_FALSE(m.Pkg.RainbowTexture.isEmpty());
    EXPECT_TRUE(m.Frames.HasFramePackages);
    EXPECT_GE(m.Frames.FrameSizes.Upper(), 5);

    // An empty thumbnail cache on the 10 x 10 grid.
    EXPECT_EQ(m.Thumbs.ThumbCellX[12], FrmMain::ThumbSlotWidth);
    // Cells count from 1, row by row. Cell 12 has zero-based index 11, so it lies in column 11 %
    // 10 = 1 and row 11 / 10 = 1, one slot right and one slot down. Cell 100 has index 99 and lies
    // in column 9.
    EXPECT_EQ(m.Thumbs.ThumbCellY[12], FrmMain::ThumbSlotHeight);
    EXPECT_EQ(m.Thumbs.ThumbCellX[100], 9 * FrmMain::ThumbSlotWidth);
    EXPECT_EQ(m.Thumbs.ThumbCellPhoto[1], 0);
    EXPECT_EQ(w->Thumbnails.PicMemoryDC.size(), QSize(10 * FrmMain::ThumbSlotWidth, 10 * FrmMain::ThumbSlotHeight));
}

TEST_F(ProgramFolder, StartsWithoutPackages)
{
    // SetUp has already copied the packages, so they are taken away again before the window can
    // read them.
    for (const QString& name : QDir(root_).entryList({"gmi.src", "*.frame"}, QDir::Files))
        QFile::remove(root_ + name);
    auto w = Start();
    EXPECT_EQ(w->Model().Pkg.PkgImgCount, 0);
    EXPECT_FALSE(w->Model().Frames.HasFramePackages);
    EXPECT_EQ(w->Panels().Screen->ListPicFrame->item(1)->text(), QStringLiteral("测试用相框"));
}

TEST_F(ProgramFolder, ATrailingSeparatorIsAddedOnce)
{
    // Each window is closed and destroyed at the end of its round; otherwise the second round
    // would count as a second instance on the same folder and Form_Load would return false.
    for (const QString& given : {dir_.path(), dir_.path() + "/"}) {
        FrmMain w(given);
        w.SetPrompter(&prompter_);
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.Model().Env.AppDir, root_) << given.toStdString();
        w.close();
    }
}

TEST_F(ProgramFolder, WithoutSettingsFileTheControlsShowTheDefaults)
{
    auto w = Start();
    const AppModel& m = w->Model();
    EXPECT_EQ(w->CanvasOptions->ComboPhotoScale->currentText(), QStringLiteral("全屏保持宽高比例"));
    EXPECT_EQ(w->CanvasOptions->ComboPhotoScale->count(), 5);
    EXPECT_EQ(w->Panels().Screen->CboBackgroundGradient->currentText(), QStringLiteral("垂直"));
    EXPECT_EQ(w->Panels().Screen->CboBackgroundPictureMode->currentText(), QStringLiteral("原始大小平铺"));
    EXPECT_EQ(w->Panels().Lyric->ListLyricStyle->currentItem()->text(), QStringLiteral("两行静态字"));
    EXPECT_EQ(w->Panels().Titles->ListTitleStyle->currentItem()->text(), QStringLiteral("淡入淡出"));
    EXPECT_EQ(w->Panels().Headline->FontList->currentRow(), 0);
    EXPECT_EQ(w->Panels().Headline->FontList->count(), 9);
    ASSERT_EQ(w->Panels().Transition->StyleList->count(), 23);
    // All 23 transitions start selected. StyleSelect keeps the same choice as text, one '1' for
    // each selected style, which is why its first 23 characters are compared below.
    EXPECT_EQ(w->Panels().Transition->StyleList->selectedItems().size(), 23);
    EXPECT_EQ(w->Panels().Transition->StyleList->item(22)->text(), QStringLiteral("卷帘切换三(2)"));
    EXPECT_EQ(w->Panels().Screen->ListPicFrame->item(0)->text(), QStringLiteral("无"));
    EXPECT_EQ(w->Panels().Screen->ListPicFrame->currentRow(), 0);

    EXPECT_EQ(m.Settings.ImgDrawScale, 3);
    EXPECT_EQ(m.Settings.BackgroundGradientMode, 1);
    EXPECT_EQ(m.Settings.BackgroundDrawScale, 2);
    EXPECT_EQ(m.Settings.TimeInterval, 10.0f);
    EXPECT_EQ(m.Editor.TransitionDuration, 1000);
    EXPECT_EQ(m.Editor.SelectedToolButton, 1);
    EXPECT_TRUE(m.Editor.IsPreviewMode);
    EXPECT_FALSE(m.Editor.IsSettingsOnlyLoad);
    EXPECT_EQ(m.Settings.StyleSelect.left(23), QString(23, '1'));
    // The expected positions are worked out from the screen size the model measured, so the test
    // does not depend on one resolution.
    const int w0 = m.Env.ScreenWidthPx, h0 = m.Env.ScreenHeightPx;
    EXPECT_EQ(m.Rects.TitlePosX, ScreenFraction(0.1, w0));
    EXPECT_EQ(m.Rects.TitlePosH, ScreenFraction(0.6, h0));
    EXPECT_EQ(m.Rects.LyricPosY, ScreenFraction(0.75, h0));
    // One measured line of the lyric and headline fonts.
    EXPECT_GT(m.Rects.LyricPosH, m.Styles.fFontSize[LyricSlot] / 2);
    EXPECT_GT(m.Editor.HeadlineLineHeight, m.Rects.LyricPosH); // 64 against 56 pixels
}

// A settings file neither reader takes keeps the defaults without a message: it is written
// again only with two photos, so a message would come at every start.
TEST_F(ProgramFolder, AnUnreadableSettingsFileKeepsTheDefaultsSilently)
{
    // Two kinds of unreadable settings: a file of 3000 equal bytes that cannot be valid UTF-8,
    // since 0xC3 must be followed by a continuation byte, and a directory standing where the file
    // should be.
    const std::function<void(const QString&)> makes[] = {
        [](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, '\xC3'));
        },
        [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
    };
    for (const auto& make : makes) {
        const QString path = root_ + "Kovex.ini";
        // The path may hold a file or a directory from before. QFile::remove clears the first and
        // removeRecursively the second; without this, mkpath would fail in the second round
        // because the garbage file is still there.
        QFile::remove(path);
        QDir(path).removeRecursively();
        make(path);
        // The second start meets whatever the first close left at the path, so it shows that the
        // silence lasts beyond one session.
        for (int start = 0; start < 2; ++start) {
            auto w = Start();
            const AppModel& m = w->Model();
            EXPECT_TRUE(prompter_.messages.isEmpty()) << prompter_.messages.join('|').toStdString();
            EXPECT_EQ(m.Settings.TimeInterval, 10.0f);
            EXPECT_EQ(m.Settings.StyleSelect.left(23), QString(23, '1'));
            EXPECT_EQ(w->CanvasOptions->ComboPhotoScale->currentText(), QStringLiteral("全屏保持宽高比例"));
            w->close();
        }
    }
}

TEST_F(ProgramFolder, FrameListHoldsThePackagesFramesOrTheTestFrame)
{
    auto w = Start();
    const FrameTable& f = w->Model().Frames;
    QStringList items;
    for (int i = 0; i < w->Panels().Screen->ListPicFrame->count(); ++i)
        items << w->Panels().Screen->ListPicFrame->item(i)->text();
    // The order is part of the check: the "no frame" row first, then the package frames from index
    // 1 to Upper(), or one test frame without packages, and the two command rows last.
    QStringList expected{QStringLiteral("无")};
    if (f.HasFramePackages)
        for (int64_t k = 1; k <= f.FrameSizes.Upper(); ++k)
            expected << f.FrameNamesCN[k];
    else
        expected << QStringLiteral("测试用相框");
    expected << QStringLiteral("自定义 PNG 相框...") << QStringLiteral("更多相框下载...");
    EXPECT_EQ(items, expected);
}

TEST_F(ProgramFolder, ASecondInstanceEndsWithoutTouchingAnything)
{
    auto first = Start();
    // Created after the first start, which would have deleted it. Its survival shows that the
    // refused second window gave up before the cleanup of Temp/.
    Touch(root_ + "Temp/in-use.tmp");
    FrmMain second(dir_.path());
    second.SetPrompter(&prompter_);
    EXPECT_FALSE(second.Form_Load());
    EXPECT_TRUE(QFileInfo::exists(root_ + "Temp/in-use.tmp"));
    EXPECT_TRUE(prompter_.messages.isEmpty());
    // The first window object lives on until the test ends, so it is close(), not destruction,
    // that must free the folder for the third one.
    first->close();
    // Once the first has gone, a new start is allowed again.
    FrmMain third(dir_.path());
    third.SetPrompter(&prompter_);
    EXPECT_TRUE(third.Form_Load());
}

struct CloseCase {
    const char* name;
    int photos;
    bool withProjectFile;
    // Has an effect only together with withProjectFile: the model keeps the path while the file
    // itself is gone.
    bool projectFileDeleted;
    bool busy;
    // No value means that no message may appear at all; the test expects exactly one message when
    // a value is given and none otherwise.
    std::optional<platform::MsgResult> answer; // the save prompt's answer, when it is asked
    bool closes;
    bool saveDialogShown;
    bool settingsWritten;
};

// Every case runs as a test of its own with a fresh folder, so files left by one case cannot
// satisfy the checks of another.
class CloseRequest : public ProgramFolder, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, FollowsTheRules)
{
    const CloseCase& c = GetParam();
    auto w = Start();
    AddPhotos(*w, c.photos);
    const QString project = root_ + "mine.kvx";
    if (c.withProjectFile) {
        // Touch writes a single byte. The size check at the end relies on this: more than 8 bytes
        // can only come from a new save.
        Touch(project);
        w->Model().Editor.CurrentProjectFile = project;
        if (c.projectFileDeleted)
            QFile::remove(project);
    }
    if (c.answer)
        prompter_.answers.push_back(*c.answer);
    w->Model().Editor.IsBusy = c.busy;
    // Placed after Start, which empties Temp/ itself, so its disappearance can be put down to the
    // close.
    Touch(root_ + "Temp/work.tmp");

    const bool closed = w->close();

    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(prompter_.messages.size(), c.answer ? 1 : 0);
    // No file name is queued for the save dialog. In the Yes case the dialog therefore opens
    // without an answer, and the window is expected to stay open.
    EXPECT_EQ(prompter_.saveDialogs > 0, c.saveDialogShown);
    EXPECT_EQ(QFileInfo::exists(root_ + "Kovex.ini"), c.settingsWritten);
    EXPECT_EQ(QFileInfo::exists(root_ + "Temp/work.tmp"), !c.closes); // Temp/ emptied on unload
    if (c.withProjectFile && c.projectFileDeleted) {
        EXPECT_FALSE(QFileInfo::exists(project));
    }
    if (c.withProjectFile && !c.projectFileDeleted && c.closes) {
        EXPECT_GT(QFileInfo(project).size(), 8); // re-saved silently
    }
}

using platform::MsgResult;
// Read as rules: a busy window refuses without asking; one photo closes without asking and writes
// no settings; two photos without a project file bring the prompt, where No closes and writes
// settings while Cancel does neither. A known project path closes without a prompt, even if its
// file was deleted, and a deleted file is not created again.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseRequest,
    ::testing::Values(
        CloseCase{"OnePhotoNoFile", 1, false, false, false, std::nullopt, true, false, false},
        CloseCase{"TwoPhotosYes", 2, false, false, false, MsgResult::Yes, false, true, false},
        CloseCase{"TwoPhotosNo", 2, false, false, false, MsgResult::No, true, false, true},
        CloseCase{"TwoPhotosCancel", 2, false, false, false, MsgResult::Cancel, false, false, false},
        CloseCase{"ProjectFileResaved", 2, true, false, false, std::nullopt, true, false, true},
        CloseCase{"ProjectFileDeleted", 2, true, true, false, std::nullopt, true, false, true},
        CloseCase{"Busy", 2, false, false, true, std::nullopt, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramFolder, TipsSwitchedOffStayOffWithTheirCheckMarkInTheNextSession)
{
    {
        // The inner block destroys the first window before the second starts. Two photos and the
        // answer No are needed because that close writes the settings file; with fewer photos
        // nothing would be carried over.
        auto w = Start();
        AddPhotos(*w, 2);
        w->Menu().Item("mnuTooltips")->trigger();
        ASSERT_FALSE(w->Model().Settings.IsShowTip);
        prompter_.answers.push_back(platform::MsgResult::No);
        ASSERT_TRUE(w->close());
    }
    auto w = Start();
    EXPECT_FALSE(w->Model().Settings.IsShowTip);
    EXPECT_FALSE(w->Menu().Item("mnuTooltips")->isChecked());
    w->show();
    QTest::mouseMove(w->Tools().Button(20));
    // The timer handler is called directly, so the tip gets its chances to appear without real
    // waiting.
    for (int t = 0; t < 3; ++t)
        w->Timer1_Timer();
    EXPECT_FALSE(w->PicToolTip->isVisible());
    w->Menu().Item("mnuTooltips")->trigger(); // and back on
    EXPECT_TRUE(w->Model().Settings.IsShowTip);
    EXPECT_TRUE(w->Menu().Item("mnuTooltips")->isChecked());
    w->close();
}

TEST_F(ProgramFolder, SettingsOfTheLastSessionComeBack)
{
    {
        auto w = Start();
        AddPhotos(*w, 2);
        // Both values differ from the defaults, 3 and 1, so finding 4 and 2 in the next session
        // proves that they were read from the file.
        w->Model().Settings.ImgDrawScale = 4;
        w->Model().Settings.BackgroundGradientMode = 2;
        prompter_.answers.push_back(platform::MsgResult::No);
        ASSERT_TRUE(w->close());
    }
    auto w = Start();
    EXPECT_EQ(w->Model().Settings.ImgDrawScale, 4);
    EXPECT_EQ(w->CanvasOptions->ComboPhotoScale->currentText(), QStringLiteral("全屏拉伸"));
    EXPECT_EQ(w->Panels().Screen->CboBackgroundGradient->currentIndex(), 2);
    EXPECT_EQ(w->Model().Photos.NowI, 0); // the settings file holds no lists
}

TEST_F(ProgramFolder, FirstActivationMovesAnOversizedWindowToTheEdge)
{
    auto w = Start();
    const AppModel& m = w->Model();
    w->move(50, 40);
    // At x = 50 a window 100 pixels wider than the screen cannot fit, so x must become 0. The
    // height of 200 raises no such need, and y stays 40.
    w->resize(m.Env.ScreenWidthPx + 100, 200);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), 5000));
    EXPECT_EQ(w->frameGeometry().x(), 0);
    EXPECT_EQ(w->frameGeometry().y(), 40);
    // The window is still too wide here. Keeping x = 60 after the second showing proves that the
    // correction runs once and not at each showing.
    w->move(60, 40);
    w->hide();
    w->show();
    EXPECT_EQ(w->frameGeometry().x(), 60); // later activations change nothing
    w->close();
}

TEST_F(ProgramFolder, AWindowTallerThanTheDesktopIsFittedIntoItOnItsFirstShowing)
{
    auto w = Start();
    const QRect area = w->screen()->availableGeometry();
    w->move(area.left(), area.top() + 30);
    // The window is 60 pixels too tall and starts 30 below the top, so moving it up is not enough:
    // its height must shrink as well.
    w->resize(w->width(), area.height() + 60);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get(), 5000));
    EXPECT_EQ(w->frameGeometry().top(), area.top());
    EXPECT_LE(w->frameGeometry().bottom(), area.bottom());
    w->close();
}

// The real program, as a user starts it: a second start ends at once, and a termination request
// closes it cleanly.
TEST_F(ProgramFolder, TheProgramRunsAsOneInstanceAndShutsDownCleanly)
{
    const QString exe = root_ + "Kovex";
    ASSERT_TRUE(QFile::copy(QString(KOVEX_TEST_PROGRAM_DIR) + "/Kovex", exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both child processes inherit this setting and so need no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(exe, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // waitForStarted only tells that the process exists. The folders show how far its loading has
    // come, and the second process must not start before the first has claimed the program folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(root_ + "Project").isDir() && QFileInfo(root_ + "Temp").isDir(); }, 30000));
    // Temp/ is made after Project/ and after the old work files are deleted.
    Touch(root_ + "Temp/work.tmp");

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The second process must end normally with code 0 and still leave the first one's work file
    // alone.
    EXPECT_TRUE(QFileInfo::exists(root_ + "Temp/work.tmp"));
    EXPECT_EQ(first.state(), QProcess::Running);

    // On Unix this sends SIGTERM, whose default action would count as a crash exit. A normal exit
    // with code 0 and an emptied Temp/ shows that the program handled the request and went through
    // its unload.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(root_ + "Temp/work.tmp"));
}

} // namespace
