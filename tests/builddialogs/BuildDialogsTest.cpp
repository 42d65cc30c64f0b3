// The build-options and finish dialogs, driven with clicks, and the build run after the first.
#include "ModalDialog.h"
#include "builder/BuilderFixture.h"
#include "ui/FileManager.h"
#include "ui/FrmBuild.h"
#include "ui/FrmFinish.h"
#include "ui/TextButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPlainTextDocumentLayout>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace buildertest;

namespace {

// Stands in for the desktop's file manager: it keeps what it was asked to show or open and returns
// a preset answer, so a test can make either request fail without a real window opening.
class RecordingLauncher : public FileManagerLauncher {
public:
    bool answerShow = true;
    bool answerOpen = true;
    QList<QList<QUrl>> shown;
    QList<QUrl> folders;
    bool ShowItems(const QList<QUrl>& files) override
    {
        shown << files;
        return answerShow;
    }
    bool OpenFolder(const QUrl& folder) override
    {
        folders << folder;
        return answerOpen;
    }
};

// Presses the first TextButton found in the dialog. A failed ASSERT leaves just this helper, not
// the test that called it, but it also keeps the click from using a null pointer.
void ClickButton(QDialog& d)
{
    auto* b = d.findChild<TextButton*>();
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The text a label, an option or check box, or a text button shows.
QString TextOf(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    // Radio buttons and check boxes share this base class, so one branch serves both.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* t = qobject_cast<const TextButton*>(w))
        return t->Caption();
    // This marker equals none of the expected texts, so a control of another type fails the
    // comparison instead of passing unseen.
    return QStringLiteral("<not a text control>");
}

struct TextRow {
    const QWidget* control;
    const char* text;
};

// Uses EXPECT, so one wrong text does not hide the rows after it; the class name in the message
// tells which kind of control differs.
void ExpectTexts(std::initializer_list<TextRow> rows)
{
    for (const TextRow& r : rows)
        EXPECT_EQ(TextOf(r.control), QString::fromUtf8(r.text)) << r.control->metaObject()->className();
}

using BuildDialog = BuilderTest;

TEST_F(BuildDialog, EveryControlShowsItsText)
{
    // The dialog is made but not shown, so the texts have to be in place once the constructor
    // returns.
    FrmBuild d(model);
    ExpectTexts({{d.OptPreview, "本机播放屏幕保护文件（不打包图片和音乐）"},
                 {d.Lbl1, "这个选项用于创建仅指向本地机器图片和音乐文件的"},
                 {d.Lbl2, "屏幕保护，如果被引用的图片和音乐被移动或删除，"},
                 {d.Lbl3, "那么屏保将不能正常播放"},
                 {d.OptPackage, "完整屏幕保护文件（包括图片和音乐）"},
                 {d.Lbl4, "请下载新版软件"},
                 {d.ChkIncludeFont, "打包字体"},
                 {d.OptExportAvi, "保存为AVI视频文件（不支持“图片动态漂移”）"},
                 {d.Label1, "请下载新版软件"},
                 {d.LblBtn0, "  创建  "}});
    EXPECT_EQ(d.ChkIncludeFont->toolTip(), "如果你使用了特殊字体");
    for (const QWidget* enabled : std::initializer_list<const QWidget*>{d.Lbl1, d.Lbl2, d.Lbl3, d.LblBtn0})
        EXPECT_TRUE(enabled->isEnabled()) << TextOf(enabled).toStdString();
}

TEST_F(BuildDialog, OffersTheOneKindOfBuildAndGreysTheOthers)
{
    // Both flags start as the opposite of what is expected at the end, so the two checks for false
    // prove that the dialog cleared them.
    model.Editor.IsPreviewMode = true;
    model.Settings.IsPackage = true;
    FrmBuild d(model);
    // Children of a window that was not shown count as invisible, so without this call the check
    // that the font box is hidden would pass for the wrong reason.
    d.show();
    EXPECT_EQ(d.windowTitle(), "创建屏幕保护");
    EXPECT_TRUE(d.OptPreview->isChecked());
    EXPECT_TRUE(d.OptPreview->isEnabled());
    for (QWidget* greyed : std::initializer_list<QWidget*>{d.OptPackage, d.Lbl4, d.OptExportAvi, d.Label1})
        EXPECT_FALSE(greyed->isEnabled());
    EXPECT_FALSE(d.ChkIncludeFont->isVisible());
    EXPECT_FALSE(d.ChkIncludeFont->isEnabled());
    // One sentence is spread over three labels; joining them shows that nothing is lost or doubled
    // where it is split.
    EXPECT_EQ(d.Lbl1->text() + d.Lbl2->text() + d.Lbl3->text(),
              "这个选项用于创建仅指向本地机器图片和音乐文件的屏幕保护，如果被引用的图片和音乐被移动或删除，"
              "那么屏保将不能正常播放");
    EXPECT_EQ(d.LblBtn0->Caption(), "  创建  ");
    EXPECT_EQ(d.LblBtn0->toolTip(), "创建屏幕保护");
    EXPECT_FALSE(model.Settings.IsPackage);
    EXPECT_FALSE(model.Editor.IsPreviewMode);
}

TEST_F(BuildDialog, NoTipWhenTipsAreOff)
{
    // Set before the dialog is made, since the tip is looked at straight after construction.
    model.Settings.IsShowTip = false;
    FrmBuild d(model);
    EXPECT_TRUE(d.LblBtn0->toolTip().isEmpty());
}

TEST_F(BuildDialog, ClosingWithoutABuildRestoresThePreviewModeAndBuildsNothing)
{
    model.Editor.IsPreviewMode = true;
    // RunBuildDialog returns after the dialog has closed, so the key press has to be arranged
    // before the call.
    WhenShown("FrmBuild", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    // An empty result means that no build was started. A build that was started and then given up
    // comes back as a result with the outcome Cancelled.
    EXPECT_FALSE(RunBuildDialog(model, prompter, host, nullptr, libraryCrc).has_value());
    // Opening the dialog clears the preview mode, so finding it true here shows that closing put
    // the old value back.
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    EXPECT_FALSE(model.Settings.IsPackage);
    EXPECT_TRUE(prompter.saveRequests.empty());
}

TEST_F(BuildDialog, CreatePressedTwiceBuildsOnceUnderTheProposedName)
{
    // With no name typed, the build has to use its default name, and the checks below expect it
    // both in the save dialog and written back to the model.
    model.Settings.TxtSetting[0] = "";
    const QString target = appDir + "Output/未命名屏幕保护.scr";
    prompter.saveAnswers.push_back(target);
    // The second click comes while the same dialog is being handled. It must not start a second
    // build, which would show up as another save request or another finish summary.
    WhenShown("FrmBuild", [](QDialog& d) {
        ClickButton(d);
        ClickButton(d);
    });
    const auto result = RunBuildDialog(model, prompter, host, nullptr, libraryCrc);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Outcome, BuildOutcome::Built);
    ASSERT_EQ(prompter.saveRequests.size(), 1u);
    EXPECT_EQ(prompter.saveRequests.front().fileName, "未命名屏幕保护");
    EXPECT_EQ(model.Settings.TxtSetting[0], "未命名屏幕保护");
    EXPECT_EQ(host.finishes.size(), 1u);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(model.Settings.IsPackage);
}

TEST_F(BuildDialog, PressEnterStartsTheBuild)
{
    prompter.saveAnswers.push_back(QString()); // the save dialog cancelled
    WhenShown("FrmBuild", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
    const auto result = RunBuildDialog(model, prompter, host, nullptr, libraryCrc);
    // The result is present although nothing was saved, which shows that the Return key got as far
    // as the save dialog.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Outcome, BuildOutcome::Cancelled);
}

// Puts a real file on disk for the summary to name, because whether the file still exists decides
// if it is shown in its folder.
class FinishDialog : public BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The space, quotes, semicolon and non-ASCII letters check that the path reaches the
        // launcher unchanged.
        built = appDir + "Output/海边 'a;b'.scr";
        QDir().mkpath(appDir + "Output");
        QFile f(built);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("built");
        f.close();
        model.Editor.OutputFile = built;
        // Name, pictures, songs, size in bytes and path. The size is made up and does not match
        // the 5 bytes written above: 3670016 / 1048576 gives the 3.50 MB looked for later.
        summary = {"海边", 2, 1, 3670016, built};
    }
    QString built;
    FinishSummary summary;
    RecordingLauncher launcher;
};

TEST_F(FinishDialog, ShowsTheSummaryOnTheButtonFace)
{
    FrmFinish d(model, summary);
    EXPECT_EQ(d.ChkOpenFolder->text(), "打开保存位置所在的文件夹");
    EXPECT_TRUE(d.LblCongratulations->font().bold());
    EXPECT_TRUE(d.LblFinish->font().bold());
    EXPECT_EQ(d.windowTitle(), "完成");
    EXPECT_EQ(d.LblCongratulations->text(), "祝贺您！");
    EXPECT_EQ(d.LblFinish->text(), "成功创建了以下图片屏保文件。");
    EXPECT_TRUE(d.TxtInfo->isReadOnly());
    // The edit box gives back its lines parted by a plain line feed. Five entries mean that no
    // line break of the summary turned into an extra blank line.
    const QStringList lines = d.TxtInfo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "屏保名称： 海边");
    EXPECT_EQ(lines[3], "文件大小： 3.50 MB");
    // The background of the box takes the window's colour, so the read-only text does not look
    // like an input field.
    EXPECT_EQ(d.TxtInfo->palette().color(QPalette::Base), d.palette().color(QPalette::Window));
    EXPECT_EQ(d.LblBtn0->Caption(), "  确定  ");
}

TEST_F(FinishDialog, ALongSavePathWrapsInsideTheBox)
{
    // Forty letters with no place to break, then sixty wide characters, make a path too long for
    // one line.
    summary.Path = "/home/someone/" + QString(40, 'x') + "/" + QString(60, QChar(0x6D77)) + ".scr";
    FrmFinish d(model, summary);
    d.show();
    // The layout and the scroll bar can be judged once the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_FALSE(d.TxtInfo->horizontalScrollBar()->isVisible());
    // The layout of a plain text edit measures its height in lines, not pixels, so more than 5
    // means that at least one of the five lines was wrapped.
    EXPECT_GT(d.TxtInfo->document()->documentLayout()->documentSize().height(), 5)
        << "the path takes more than one line";
    // Wrapping changes the display alone: the text keeps five lines and the path stays in one
    // piece.
    EXPECT_EQ(d.TxtInfo->toPlainText().split('\n').size(), 5);
    EXPECT_TRUE(d.TxtInfo->toPlainText().endsWith(summary.Path));
}

// The first three flags steer what the user does; the last says whether the launcher should be
// asked to show the file.
struct OkCase {
    const char* name;
    bool openFolder;
    bool deleteFile;
    bool closeBox; // closed with Esc instead of OK
    bool shown;
};

// The parameter comes in through the interface class because FinishDialog already brings the test
// base class with it.
class FinishOk : public FinishDialog, public ::testing::WithParamInterface<OkCase> {};

TEST_P(FinishOk, ShowsTheBuiltFileOnlyWhenAskedAndStillThere)
{
    const OkCase c = GetParam();
    model.Settings.EnableOpenFolder = !c.openFolder; // the box is what counts
    WhenShown("FrmFinish", [this, c](QDialog& d) {
        auto* box = d.findChild<QCheckBox*>();
        EXPECT_EQ(box->isChecked(), !c.openFolder);
        // The click lands near the left edge, on the box itself, because the middle of a wide
        // check box may lie beyond its text and do nothing.
        if (box->isChecked() != c.openFolder)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        EXPECT_EQ(model.Settings.EnableOpenFolder, c.openFolder) << "written as the box is clicked";
        // The file goes while the dialog is open, so a check made before opening it would be too
        // early.
        if (c.deleteFile)
            QFile::remove(built);
        if (c.closeBox)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            ClickButton(d);
    });
    ShowFinishDialog(model, summary, launcher, nullptr);
    // The setting keeps the clicked value even when the dialog was closed with Esc.
    EXPECT_EQ(model.Settings.EnableOpenFolder, c.openFolder);
    if (c.shown) {
        ASSERT_EQ(launcher.shown.size(), 1);
        EXPECT_EQ(launcher.shown[0], QList<QUrl>{QUrl::fromLocalFile(built)});
        EXPECT_TRUE(launcher.folders.isEmpty()) << "the file manager answered";
    } else {
        EXPECT_TRUE(launcher.shown.isEmpty());
    }
}

// In the first row the setting starts false, the click turns it on and OK shows the file. The
// third does the same with the file removed, and the fourth leaves with Esc, so neither shows
// anything.
INSTANTIATE_TEST_SUITE_P(Rows, FinishOk,
                         ::testing::Values(OkCase{"Checked", true, false, false, true},
                                           OkCase{"Unchecked", false, false, false, false},
                                           OkCase{"FileDeletedMeanwhile", true, true, false, false},
                                           OkCase{"ClosedByTheCloseBox", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowInFolder, FallsBackToOpeningTheFolder)
{
    RecordingLauncher launcher;
    // The refusal to show the file leads to the second request, which opens its parent folder,
    // /tmp/a b.
    launcher.answerShow = false;
    const QString path = "/tmp/a b/x\";rm -rf ~.scr";
    EXPECT_TRUE(ShowFileInFolder(path, launcher));
    ASSERT_EQ(launcher.shown.size(), 1);
    EXPECT_EQ(launcher.shown[0].front().toLocalFile(), path) << "the name travels whole, as data";
    EXPECT_EQ(launcher.folders, QList<QUrl>{QUrl::fromLocalFile("/tmp/a b")});
    // With both requests refused there is nothing left to try, and the caller is told so.
    launcher.answerOpen = false;
    EXPECT_FALSE(ShowFileInFolder(path, launcher));
}

TEST(ShowInFolder, AsksTheFileManagerInterface)
{
    // The call is only put together here and not sent, so the test needs no session bus.
    const QDBusMessage call = ShowItemsCall({QUrl::fromLocalFile("/tmp/海边 1.scr")});
    EXPECT_EQ(call.service(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.path(), "/org/freedesktop/FileManager1");
    EXPECT_EQ(call.interface(), "org.freedesktop.FileManager1");
    EXPECT_EQ(call.member(), "ShowItems");
    ASSERT_EQ(call.arguments().size(), 2);
    // The address is percent-encoded UTF-8: each of the two Chinese characters becomes three bytes
    // and the space becomes %20.
    EXPECT_EQ(call.arguments()[0].toStringList(),
              QStringList{"file:///tmp/%E6%B5%B7%E8%BE%B9%201.scr"});
    // The interface takes a startup id as its second argument, which is left empty.
    EXPECT_EQ(call.arguments()[1].toString(), "");
}

} // namespace
