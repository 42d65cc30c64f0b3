// The main window's dialog commands reach the shared dialogs, and its build side does its part.
#include "ModalDialog.h"
#include "ProgramFolder.h"
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/ToolBar.h"
#include "ui/HelpWindow.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Takes the place of the file manager: it records the files it is asked to show and reports
// success, so a test can compare them and no window opens on the desktop.
class RecordingLauncher : public FileManagerLauncher {
public:
    QList<QUrl> shown;
    bool ShowItems(const QList<QUrl>& files) override
    {
        shown << files;
        return true;
    }
    bool OpenFolder(const QUrl&) override { return true; }
};

TEST_F(ProgramFolder, EveryCommonDialogIsConnected)
{
    // Tests only that the hooks are set; none of them is called here.
    auto w = Start();
    const MainDialogs& d = w->Dialogs();
    EXPECT_TRUE(d.ShowBuild && d.ShowAbout && d.ShowNewVersion && d.OpenWebSite && d.OpenEmail && d.ShowHelpTopic &&
                d.ShowFullScreen && d.BrowseForFolder);
}

TEST_F(ProgramFolder, BuildDialogClosedWithoutCreatingLeavesThePreviewMode)
{
    auto w = Start();
    w->Model().Editor.IsPreviewMode = true;
    // Has to be armed before ShowBuild, which does not return until the dialog closes; the timer
    // presses Escape from inside the dialog's own event loop.
    WhenShown("FrmBuild", [](QDialog& b) { QTest::keyClick(&b, Qt::Key_Escape); });
    w->Dialogs().ShowBuild();
    EXPECT_TRUE(w->Model().Editor.IsPreviewMode);
    EXPECT_EQ(prompter_.saveDialogs, 0);
}

TEST_F(ProgramFolder, CreatingWithoutANameShowsTheProposedNameInTheNameBox)
{
    auto w = Start();
    AddPhotos(*w, 2);
    auto* nameBox = w->findChild<QLineEdit*>("TxtSetting0");
    ASSERT_NE(nameBox, nullptr);
    // Emptying the box also empties the project's name, as the next check confirms, so the
    // proposed name must come from the build.
    nameBox->clear();
    ASSERT_TRUE(w->Model().Settings.TxtSetting[0].isEmpty());
    WhenShown("FrmBuild", [](QDialog& b) { QTest::keyClick(&b, Qt::Key_Return); });
    w->Dialogs().ShowBuild();
    EXPECT_EQ(w->Model().Settings.TxtSetting[0], "未命名屏幕保护");
    EXPECT_EQ(nameBox->text(), "未命名屏幕保护") << "the box and the project agree";
}

// Without the player's files a preview or a build says which file is missing and that it goes
// into the program folder, before any file name is asked for; nothing is started or finished.
TEST_F(ProgramFolder, PreviewAndBuildWithoutThePlayerSayWhatIsMissingAndWhere)
{
    Touch(root_ + "d3dx9_42.dll"); // the library is there, the player is not
    auto w = Start();
    AddPhotos(*w, 2);
    w->show();
    // Button 0 opens the build dialog, which needs Return before the message can come; button 11
    // reaches the message without a dialog. The messages are cleared on each pass so that the
    // count of 1 holds for both.
    for (int button : {11, 0}) {
        prompter_.messages.clear();
        if (button == 0)
            WhenShown("FrmBuild", [](QDialog& b) { QTest::keyClick(&b, Qt::Key_Return); });
        QTest::mouseClick(w->Tools().Button(button), Qt::LeftButton);
        ASSERT_EQ(prompter_.messages.size(), 1) << button;
        const QString& text = prompter_.messages[0];
        EXPECT_TRUE(text.contains(root_ + "Kovex.bfq")) << text.toStdString();
        // The library exists in the folder, so the text must not list it on a line of its own. The
        // message breaks its lines with a carriage return.
        EXPECT_FALSE(text.contains(root_ + "d3dx9_42.dll\r")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("程序文件夹：\r" + root_)) << text.toStdString();
        EXPECT_EQ(prompter_.saveDialogs, 0) << button;
        EXPECT_TRUE(prompter_.opened.isEmpty()) << button;
        EXPECT_FALSE(w->Model().Editor.IsBusy);
    }
}

TEST_F(ProgramFolder, HelpWithoutItsPagesSaysWhichFileIsMissing)
{
    auto w = Start();
    w->Dialogs().ShowHelpTopic("faq");
    ASSERT_EQ(prompter_.messages.size(), 1);
    EXPECT_TRUE(prompter_.messages[0].contains("faq.htm"));
}

TEST_F(ProgramFolder, TheBuildSideSwitchesTheBackgroundAndShowsTheFinish)
{
    auto w = Start();
    w->show();
    // The screen panel's option by its name; a stand-in while the panel has none of that name.
    auto* gradient = w->findChild<QRadioButton*>("OptBK1");
    if (!gradient) {
        gradient = new QRadioButton(w.get());
        gradient->setObjectName("OptBK1");
    }
    w->BuildHost().ShowBackgroundOption(1);
    EXPECT_TRUE(gradient->isChecked());

    RecordingLauncher launcher;
    w->BuildHost().SetLauncher(&launcher);
    const QString built = root_ + "Output/a.scr";
    Touch(built);
    w->Model().Editor.OutputFile = built;
    w->Model().Settings.EnableOpenFolder = true;
    // Armed first, because ShowFinish waits in its dialog. With EnableOpenFolder on, closing it
    // with Return hands the built file to the launcher.
    WhenShown("FrmFinish", [](QDialog& f) { QTest::keyClick(&f, Qt::Key_Return); });
    w->BuildHost().ShowFinish({"a", 2, 0, 10, built});
    EXPECT_EQ(launcher.shown, QList<QUrl>{QUrl::fromLocalFile(built)});

    w->BuildHost().ShowProgress(50, "");
    // The strip is found by object name as a descendant of the window once progress has been
    // shown.
    auto* strip = w->findChild<QWidget*>("FrmFullScreen");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    w->BuildHost().EndProgress();
    // Looked up again instead of using strip, which may point to a deleted widget after
    // EndProgress.
    EXPECT_EQ(w->findChild<QWidget*>("FrmFullScreen"), nullptr);
}

} // namespace
