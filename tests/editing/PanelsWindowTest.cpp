// The editing panels driven through their real controls in the window: texts written on every
// change, the number boxes and the name check, background kinds and colours, the frame list, the
// choosers, and a caption rectangle dragged on the canvas.
#include "TestPrinters.h"
#include "app/CanvasMouse.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/PlaybackControls.h"
#include "app/PreviewCanvas.h"
#include "ModalDialog.h"
#include "app/MainMenu.h"
#include "app/ProgramFolder.h"
#include "app/ToolBar.h"
#include "audio/LyricFiles.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"
#include "ui/FrmSetSlideTime.h"
#include "ui/TextButton.h"
#include "effects/basDirect3D.h"
#include "app/CanvasOptionStrip.h"
#include "app/panels/PanelCaption.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelInfo.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelScreen.h"
#include "app/panels/PanelTitles.h"

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class PanelsWindow : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
        // The window's dialogs are replaced by callbacks, so no real dialog can open and block the
        // test. They read the answers when called, which lets a test change fileAnswer_ or
        // colourAnswer_ between two clicks.
        w_->Dialogs().ChooseFile = [this](const choosers::FileChooserRequest& r) {
            requests_ << r;
            return fileAnswer_;
        };
        w_->Dialogs().PickColor = [this](uint32_t) { return colourAnswer_; };
        w_->Dialogs().ShowNewVersion = [this] { ++notices_; };
    }
    AppModel& M() { return w_->Model(); }
    // Goes through a real mouse click on the numbered tool button, so the window's own wiring from
    // button to action is tested as well.
    void Click(int button) { QTest::mouseClick(w_->Tools().Button(button), Qt::LeftButton); }
    // The format is passed apart from the file name, so a test can save a JPEG under a name ending
    // in .png. The result is the full path.
    QString Picture(const QString& name, QColor colour, const char* format = "PNG")
    {
        QImage img(200, 150, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(root_ + name, format));
        return root_ + name;
    }
    void AddTwoPhotos()
    {
        w_->AddPhotoPaths({Picture("a.png", QColor(200, 40, 40)), Picture("b.png", QColor(40, 40, 200))});
        // The first photo added becomes the current one. Tests that need the other call
        // PicList_Click(1), whose index starts at 0 while photo numbers start at 1.
        ASSERT_EQ(M().Editor.CurrentPhoto, 1);
    }
    // Shown and active, so that the boxes can hold the focus.
    bool ShowActive()
    {
        w_->show();
        w_->activateWindow();
        return QTest::qWaitForWindowActive(w_.get(), 5000);
    }
    static void LeaveBox(QWidget* box)
    {
        // Sends the event that leaving a box causes without moving the focus. The check in the box
        // runs even if the window is not active.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    void Mouse(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
    {
        // Qt gives a move event no button of its own; the buttons held down are passed separately.
        // A release passes none, because the button is already up by then.
        QMouseEvent e(type, pos, w_->PicDst->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(w_->PicDst, &e);
    }
    int DiffPixels(const QImage& a, const QImage& b)
    {
        // The loops take their limits from the first image, so both must have the same size. The
        // tests compare two states of the same canvas.
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    std::unique_ptr<FrmMain> w_;
    QList<choosers::FileChooserRequest> requests_;
    QString fileAnswer_;
    // -1 is the answer of a cancelled colour dialog.
    int32_t colourAnswer_ = -1;
    int notices_ = 0;
};

TEST_F(PanelsWindow, TypedCaptionIsWrittenAtEveryKeystrokeAndDrawn)
{
    AddTwoPhotos();
    Click(4);
    QPlainTextEdit* box = w_->Panels().Caption->TxtCaption;
    box->clear();
    // Taken after the box was emptied, so the difference measured below comes from the typed
    // caption alone.
    const QImage before = w_->PicDst->Shown();
    QTest::keyClicks(box, "Sea");
    EXPECT_EQ(M().Photos.ImgCaption[1], "Sea");
    EXPECT_GT(DiffPixels(before, w_->PicDst->Shown()), 50);
    // The other photo keeps its own caption and shows it when it becomes current.
    w_->PicList_Click(1);
    EXPECT_EQ(box->toPlainText(), M().Photos.ImgCaption[2]);
    EXPECT_EQ(M().Photos.ImgCaption[1], "Sea");
}

TEST_F(PanelsWindow, HeadlineTypedIsWrittenAndRefitted)
{
    AddTwoPhotos();
    Click(5);
    QLineEdit* box = w_->Panels().Headline->TxtHeadline;
    box->clear();
    QTest::keyClicks(box, "Hello");
    EXPECT_EQ(M().Photos.ImgHeadline[1], "Hello");
    // The width after the first word is kept for comparison: more text has to widen the rectangle
    // without a drag, while its height stays one line.
    const int32_t w = M().Photos.HeadPosW[1];
    QTest::keyClicks(box, " world, longer");
    EXPECT_GT(M().Photos.HeadPosW[1], w);
    EXPECT_EQ(M().Photos.HeadPosH[1], M().Editor.HeadlineLineHeight);
}

TEST_F(PanelsWindow, NumberBoxesAndTheNameCheckWhenLeavingTheBox)
{
    struct Row {
        QLineEdit* box;
        const char* typed;
        const char* shown;
        // The text setting that follows the box. It holds the raw text while typing and the
        // checked text once the box is left.
        QString* mirror;
    };
    PhotoPlaybackControls* playback = w_->Panels().Photos->Playback;
    PanelTitles* titles = w_->Panels().Titles;
    const Row rows[] = {
        {playback->TxtTime, "2", "3.5", &M().Settings.TxtTime},
        {playback->TxtTime, "05", "10", &M().Settings.TxtTime},
        {titles->TxtOpeningTime, "6.5", "6", &M().Settings.TxtOpeningTime},
        {titles->TxtEndingTime, "3", "5", &M().Settings.TxtEndingTime},
    };
    for (const Row& r : rows) {
        r.box->clear();
        QTest::keyClicks(r.box, r.typed);
        EXPECT_EQ(*r.mirror, r.typed) << r.typed; // written while typing
        LeaveBox(r.box);
        EXPECT_EQ(r.box->text(), r.shown) << r.typed;
        EXPECT_EQ(*r.mirror, r.shown) << r.typed;
    }
    // Letters never reach the box.
    playback->TxtTime->clear();
    // Typed keys pass the box's key filter, so the letter is lost and the digits on either side of
    // it remain.
    QTest::keyClicks(playback->TxtTime, "1a2");
    EXPECT_EQ(playback->TxtTime->text(), "12");

    QLineEdit* name = w_->Panels().Info->TxtSetting[0];
    name->setText("my:saver");
    LeaveBox(name);
    EXPECT_EQ(name->text(), "未命名屏幕保护");
    EXPECT_EQ(M().Settings.TxtSetting[0], "未命名屏幕保护");
}

// Tool buttons, menus and shortcuts take no focus: the box still being typed in is checked
// before they act, as a click on another control would, and the file holds the checked text.
TEST_F(PanelsWindow, CommandsCheckTheBoxStillBeingTypedInBeforeTheyAct)
{
    AddTwoPhotos();
    ASSERT_TRUE(ShowActive());
    const QString saved = root_ + "Project/p.kvx";
    PanelTitles* titles = w_->Panels().Titles;
    QLineEdit* name = w_->Panels().Info->TxtSetting[0];
    QLineEdit* interval = w_->Panels().Photos->Playback->TxtTime;
    struct Row {
        const char* name;
        int panel;
        QLineEdit* box;
        const char* typed;
        // The command under test, reached in a different way in each row: tool button, shortcut
        // and menu item. None of them takes the focus, so the box has not been left when it runs.
        std::function<void()> act;
        const char* key;
        // The value expected in the saved file, with its type. The time boxes are stored as
        // floats, not as the text shown.
        platform::PropValue stored;
        const char* shown;
    };
    // Each typed text is one the check has to change: 3 is below 5, "a:b" cannot be a file name
    // and 1e-50 is below 3.5. A save that skipped the check would show up in the file.
    const Row rows[] = {
        {"tool button 13", 8, titles->TxtOpeningTime, "3", [this] { Click(13); }, "OpeningDurationTime",
         platform::PropValue(5.0f), "5"},
        {"shortcut Ctrl+S", 9, name, "a:b", [name] { QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier); },
         "TxtSetting(0)", platform::PropValue(QStringLiteral("未命名屏幕保护")), "未命名屏幕保护"},
        {"menu item", 1, interval, "1e-50",
         [this] { w_->Menu().Item(QStringLiteral("mnuSaveProject"))->trigger(); }, "TimeInterval",
         platform::PropValue(3.5f), "3.5"},
    };
    for (const Row& r : rows) {
        // The panel holding the box has to be open, because a hidden box cannot take the focus.
        Click(r.panel);
        r.box->setFocus();
        ASSERT_TRUE(r.box->hasFocus()) << r.name;
        r.box->selectAll();
        QTest::keyClick(r.box, Qt::Key_Backspace);
        // Typed or pasted: the number boxes let a pasted text through to the check.
        r.box->insert(QString::fromUtf8(r.typed));
        // The file from the row before is removed, so a command that saved nothing makes the load
        // below fail instead of reading old values.
        QFile::remove(saved);
        // With no current project file the save has to ask for a name, and the scripted answer
        // supplies it.
        M().Editor.CurrentProjectFile.clear();
        prompter_.saveAnswers = {saved};
        r.act();
        EXPECT_EQ(r.box->text(), QString::fromUtf8(r.shown)) << r.name;
        // The file is loaded into a separate model, so the comparison sees what was written to
        // disk and not what the window holds in memory.
        AppModel file;
        ASSERT_TRUE(basPropertyBag::LoadBagFromFile(file, saved)) << r.name;
        EXPECT_EQ(file.PropBag.Read(QString::fromUtf8(r.key)), r.stored) << r.name;
    }

    // The slide-time dialog lists photos without their own time by the checked interval.
    Click(1);
    interval->setFocus();
    interval->selectAll();
    // The box is left empty and focused. An empty interval is checked to 10, which is the time the
    // dialog must list for both photos.
    QTest::keyClick(interval, Qt::Key_Backspace);
    QStringList items;
    // The handler is registered before the click, because the dialog is modal and the click
    // returns after it has closed. Rejecting it at the end lets the test go on.
    WhenShown<FrmSetSlideTime>("", [&items](FrmSetSlideTime& d) {
        for (int i = 0; i < d.ImgList->count(); ++i)
            items << d.ImgList->item(i)->text();
        d.reject();
    });
    Click(43);
    EXPECT_EQ(items, (QStringList{"a.png: 10 秒", "b.png: 10 秒"}));
    EXPECT_EQ(interval->text(), "10");
}

// Closing the window is a command too: the project saved again on the way out and the settings
// file hold the checked text of the box still being typed in.
TEST_F(PanelsWindow, ClosingChecksTheBoxStillBeingTypedIn)
{
    AddTwoPhotos();
    ASSERT_TRUE(ShowActive());
    const QString saved = root_ + "Project/p.kvx";
    prompter_.saveAnswers = {saved};
    // This first save gives the project its file, so the save made while closing has a place to
    // write to.
    w_->Menu().Item(QStringLiteral("mnuSaveProject"))->trigger();
    ASSERT_EQ(M().Editor.CurrentProjectFile, saved);
    Click(8);
    QLineEdit* box = w_->Panels().Titles->TxtOpeningTime;
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->selectAll();
    // 3 is below the minimum of 5, so finding 5 in the files proves that the check ran before they
    // were written.
    QTest::keyClicks(box, "3");
    ASSERT_EQ(box->text(), "3");
    ASSERT_TRUE(w_->close());
    // Closing must not bring up a message, which would mean that a question or an error got in the
    // way.
    EXPECT_TRUE(prompter_.messages.isEmpty()) << prompter_.messages.join('|').toStdString();
    // Project file and settings file are written separately, so both are read back.
    for (const QString& path : {saved, root_ + "Kovex.ini"}) {
        AppModel file;
        ASSERT_TRUE(basPropertyBag::LoadBagFromFile(file, path)) << path.toStdString();
        EXPECT_EQ(file.PropBag.Read(QStringLiteral("OpeningDurationTime")), platform::PropValue(5.0f)) << path.toStdString();
    }
}

// The slide-time dialog shows the photo chosen in it while open; closed, saved or not, the
// window's current photo, its selection and its canvas are as before, and only the times change.
TEST_F(PanelsWindow, TheSlideTimeDialogLeavesTheCurrentPhotoAsItWas)
{
    AddTwoPhotos();
    QListWidget* list = w_->Panels().Photos->ImgList;
    w_->PicList_Click(1);
    ASSERT_EQ(M().Editor.CurrentPhoto, 2);
    const QImage shown = w_->PicDst->Shown();
    // The items are kept as pointers. Comparing them later also shows that the list was not filled
    // again with new items.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // The cancelled run has to come first. Saving leaves 12 in the model, and the check for 0
    // after a cancel would then fail.
    for (int button : {1, 0}) { // " 取消 ", then " 保存 "
        int currentAtOpen = -1, currentAfterClick = -1;
        WhenShown<FrmSetSlideTime>("", [&](FrmSetSlideTime& d) {
            currentAtOpen = M().Editor.CurrentPhoto;
            QListWidgetItem* first = d.ImgList->item(0);
            // The clicks go to the first photo, the second and the first again, so the dialog ends
            // on photo 1 although the window was on photo 2. Going back to 2 after closing is then
            // a real change.
            QTest::mouseClick(d.ImgList->viewport(), Qt::LeftButton, {}, d.ImgList->visualItemRect(first).center());
            QTest::mouseClick(d.ImgList->viewport(), Qt::LeftButton, {},
                              d.ImgList->visualItemRect(d.ImgList->item(1)).center());
            QTest::mouseClick(d.ImgList->viewport(), Qt::LeftButton, {}, d.ImgList->visualItemRect(first).center());
            currentAfterClick = M().Editor.CurrentPhoto;
            d.TxtTime->setText("12");
            // This button is pressed after the time was entered and before the dialog is closed.
            // The time reaches photo 1 if the dialog is then saved, and neither photo if it is
            // cancelled.
            QTest::mouseClick(d.LblBtn[2], Qt::LeftButton);
            QTest::mouseClick(d.LblBtn[static_cast<size_t>(button)], Qt::LeftButton);
        });
        Click(43);
        EXPECT_EQ(currentAtOpen, 2) << button;
        EXPECT_EQ(currentAfterClick, 1) << button; // shown while the dialog is open
        EXPECT_EQ(M().Editor.CurrentPhoto, 2) << button;
        EXPECT_EQ(list->selectedItems(), selected) << button;
        EXPECT_EQ(w_->PicDst->Shown(), shown) << button;
        EXPECT_EQ(M().Photos.SlideDuration[1], button == 0 ? 12.0f : 0.0f) << button;
        EXPECT_EQ(M().Photos.SlideDuration[2], 0.0f) << button;
    }
}

// Deleting a shown window while a box with a check has the focus: the check runs while the model
// it writes into still lives (AddressSanitizer reports the use after free otherwise).
TEST_F(PanelsWindow, AShownWindowIsDeletedSafelyWithAFocusedBox)
{
    w_.reset(); // one window at a time in a program folder
    for (int panel : {1, 8, 9}) {
        auto w = Start();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 5000));
        QTest::mouseClick(w->Tools().Button(panel), Qt::LeftButton);
        QLineEdit* box = panel == 1 ? w->Panels().Photos->Playback->TxtTime
                                    : panel == 8 ? w->Panels().Titles->TxtOpeningTime : w->Panels().Info->TxtSetting[0];
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        // Each text is one the check would change, so losing the focus during deletion makes the
        // check write into the model at that moment.
        box->setText(panel == 9 ? "a:b" : "2");
        w.reset();
    }
    SUCCEED();
}

// Numbers beyond every integer's range typed or pasted into the time boxes follow the boxes' rule
// (at most three decimals, the minimum, whole seconds for the titles), then reach the saved times.
TEST_F(PanelsWindow, NumbersBeyondTheIntegerRangesFollowTheBoxRules)
{
    AddTwoPhotos();
    PhotoPlaybackControls* playback = w_->Panels().Photos->Playback;
    PanelTitles* titles = w_->Panels().Titles;
    // Twenty nines are beyond a 64-bit integer. As a single they round to 1E+20, which is what the
    // box must show.
    const QString nines(20, QLatin1Char('9'));
    struct Row {
        QLineEdit* box;
        QString entered;
        bool typed; // else pasted (keys other than digits and "." never get typed)
        const char* shown;
        float* saved;
    };
    ProjectSettings& s = M().Settings;
    // The shown text has at most seven significant digits, with an exponent for the large values:
    // 2147483648 becomes 2.147484E+09. The largest single is about 3.4E+38, so 3.4E+38 is kept and
    // 1E+39 falls back to 8. A large negative number is still a number and goes to the minimum, 5
    // or 3.5. 1234567.5 lies halfway and goes to the even 1234568.
    const Row rows[] = {
        {titles->TxtOpeningTime, nines, true, "1E+20", &s.OpeningDurationTime},
        {titles->TxtEndingTime, nines, true, "1E+20", &s.EndingDurationTime},
        {playback->TxtTime, nines, true, "1E+20", &s.TimeInterval},
        {titles->TxtOpeningTime, "10000000000", true, "1E+10", &s.OpeningDurationTime},
        {titles->TxtOpeningTime, "2147483648", true, "2.147484E+09", &s.OpeningDurationTime},
        {titles->TxtOpeningTime, "2147483647.5", true, "2.147484E+09", &s.OpeningDurationTime},
        {titles->TxtOpeningTime, "9223372036854775808", true, "9.223372E+18", &s.OpeningDurationTime},
        {titles->TxtEndingTime, "1E+30", false, "1E+30", &s.EndingDurationTime},
        {titles->TxtEndingTime, "3.4E+38", false, "3.4E+38", &s.EndingDurationTime},
        {titles->TxtEndingTime, "1E+39", false, "8", &s.EndingDurationTime}, // beyond a single: the default
        {titles->TxtEndingTime, "-1E+30", false, "5", &s.EndingDurationTime},
        {playback->TxtTime, "3.4E+38", false, "3.4E+38", &s.TimeInterval},
        {playback->TxtTime, "-2147483649", false, "3.5", &s.TimeInterval},
        {titles->TxtOpeningTime, "1234567.5", true, "1234568", &s.OpeningDurationTime},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entered.toStdString());
        r.box->clear();
        if (r.typed)
            QTest::keyClicks(r.box, r.entered);
        else
            r.box->insert(r.entered);
        // Makes sure that the box took the whole text. A filter or a length limit that cut it
        // short would make the row test another number.
        ASSERT_EQ(r.box->text(), r.entered);
        LeaveBox(r.box);
        EXPECT_EQ(r.box->text(), r.shown);
        // The saved times are compared after the settings keys were written, which is the step
        // that matters for a project file. The bag is emptied so that its keys do not carry over
        // into the next row.
        WriteSettingsKeys(M());
        M().PropBag.Clear();
        // The expected time is read back from the text in the box, so what is saved has to agree
        // with what the user sees.
        EXPECT_FLOAT_EQ(*r.saved, QString::fromLatin1(r.shown).toFloat());
    }
}

TEST_F(PanelsWindow, EverySwitchShowsItsCaptionAndWritesItsValueWhenClicked)
{
    struct Row {
        const char* name;
        const char* caption;
        // A pointer to the member lets the table name the setting itself, so the loop can read the
        // switch's value before and after a click.
        bool ProjectSettings::*value;
    };
    const Row rows[] = {
        {"ChkPhotoRandom", "随机不重复地循环显示图片", &ProjectSettings::PlayPhotoInRamdomOrder},
        {"ChkMuteSound", "静音(禁止播放音乐)", &ProjectSettings::MuteSound},
        {"ChkEnableCaption", "允许显示静态文字：", &ProjectSettings::EnableCaption},
        {"ChkFilenameAsCaption", "取图片文件名作为静态文字", &ProjectSettings::FilenameAsCaption},
        {"ChkEnableFontEffect", "允许显示动态文字", &ProjectSettings::EnableHeadlineEffect},
        {"ChkEnableTransition", "允许使用图片切换特效", &ProjectSettings::EnableTransition},
        {"ChkEnableLyric", "允许显示歌词", &ProjectSettings::EnableLyric},
        {"ChkEnableOpening", "允许显示屏保片头标题文字：", &ProjectSettings::EnableOpening},
        {"ChkEnableEnding", "允许显示屏保片尾标题文字：", &ProjectSettings::EnableEnding},
        {"ChkIgnoreMouseMove", "忽略鼠标的移动", &ProjectSettings::IgnoreMouseMove},
        {"ChkIgnoreMouseEvents", "显示鼠标并且忽略所有鼠标事件", &ProjectSettings::ShowCursor},
    };
    for (const Row& r : rows) {
        const auto boxes = w_->findChildren<QCheckBox*>(QString::fromLatin1(r.name));
        // The switches are found by object name in the whole window, so a missing or duplicated
        // name fails here.
        ASSERT_EQ(boxes.size(), 1) << r.name;
        QCheckBox* box = boxes.first();
        EXPECT_EQ(box->text(), QString::fromUtf8(r.caption)) << r.name;
        // The starting value comes from the model instead of being assumed, and the box must
        // already agree with it. Two clicks test both directions and leave the setting as it was
        // for the next row.
        const bool before = M().Settings.*r.value;
        EXPECT_EQ(box->isChecked(), before) << r.name;
        box->click();
        EXPECT_EQ(M().Settings.*r.value, !before) << r.name;
        box->click();
        EXPECT_EQ(M().Settings.*r.value, before) << r.name;
    }
}

TEST_F(PanelsWindow, OptionGroupsShowTheirCaptionsAndWriteTheirValues)
{
    struct Row {
        const char* name;
        const char* caption;
        // A function instead of a pointer to a member, because the groups write different types: a
        // bool, a number or a text.
        std::function<bool(const ProjectSettings&)> written;
    };
    // The order within a group matters, since clicking a radio button that is already on changes
    // nothing. OptMusicOrder0 follows 2 and 1, and OptBK0 follows 1 and 2, so both are off when
    // their turn comes.
    const Row rows[] = {
        {"OptSync", "图片播放时间和音乐同步(约10 - 15秒)", [](const ProjectSettings& s) { return s.EnableSync; }},
        {"OptSlideDuration", "指定图片播放的间隔时间(秒)", [](const ProjectSettings& s) { return !s.EnableSync; }},
        {"OptMusicOrder2", "在列表中随机选择一首歌曲播放", [](const ProjectSettings& s) { return s.PlayMusicOrder == 2; }},
        {"OptMusicOrder1", "随机播放音乐文件", [](const ProjectSettings& s) { return s.PlayMusicOrder == 1; }},
        {"OptMusicOrder0", "按顺序播放音乐文件", [](const ProjectSettings& s) { return s.PlayMusicOrder == 0; }},
        {"OptBK1", "渐变颜色", [](const ProjectSettings& s) { return s.BackGroundSet == "2"; }},
        {"OptBK2", "用图片作为背景", [](const ProjectSettings& s) { return s.BackGroundSet == "3"; }},
        {"OptBK0", "固定单种颜色", [](const ProjectSettings& s) { return s.BackGroundSet == "1"; }},
        {"OptPhotoState0", "静态图片", [](const ProjectSettings& s) { return !s.EnableFloating; }},
    };
    for (const Row& r : rows) {
        const auto options = w_->findChildren<QRadioButton*>(QString::fromLatin1(r.name));
        ASSERT_EQ(options.size(), 1) << r.name;
        EXPECT_EQ(options.first()->text(), QString::fromUtf8(r.caption)) << r.name;
        options.first()->click();
        EXPECT_TRUE(r.written(M().Settings)) << r.name;
    }
    PhotoPlaybackControls* playback = w_->Panels().Photos->Playback;
    w_->findChild<QRadioButton*>("OptSync")->click();
    // The interval box can be used only while the photos have a fixed time, so it must follow the
    // two options both ways.
    EXPECT_FALSE(playback->TxtTime->isEnabled());
    w_->findChild<QRadioButton*>("OptSlideDuration")->click();
    EXPECT_TRUE(playback->TxtTime->isEnabled());
    QRadioButton* floating = w_->findChild<QRadioButton*>("OptPhotoState1");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->text(), "动态漂移(需新版本)");
    EXPECT_FALSE(floating->isEnabled());
}

TEST_F(PanelsWindow, BackgroundKindsColoursAndPicture)
{
    AddTwoPhotos();
    M().Settings.ImgDrawScale = 0; // centred at its size: the background shows around the photo
    // The scale mode was set directly in the model, so the canvas has to be redrawn before the
    // reference image is taken.
    w_->DrawCurrentPreview();
    PanelScreen* s = w_->Panels().Screen;
    Click(3);
    const QImage solid = w_->PicDst->Shown();
    s->OptBK[1]->click();
    EXPECT_EQ(M().Settings.BackGroundSet, "2");
    // isVisibleTo asks whether the control would be visible if the panel were, so the result does
    // not depend on the window being shown.
    EXPECT_TRUE(s->CboBackgroundGradient->isVisibleTo(s));
    EXPECT_FALSE(s->LblSolidColor->isVisibleTo(s));
    EXPECT_GT(DiffPixels(solid, w_->PicDst->Shown()), 1000);

    s->OptBK[0]->click();
    colourAnswer_ = -1; // cancelled: the colour stays
    const uint32_t old = M().Settings.SolidColor;
    QTest::mouseClick(s->LblSolidColor, Qt::LeftButton);
    EXPECT_EQ(M().Settings.SolidColor, old);
    // Green is the middle byte, so the value means the same colour in RGB and BGR order.
    colourAnswer_ = 0x0000FF00;
    QTest::mouseClick(s->LblSolidColor, Qt::LeftButton);
    EXPECT_EQ(M().Settings.SolidColor, 0x0000FF00u);
    const QImage green = w_->PicDst->Shown();
    // The photo is centred, so a pixel near the corner shows the background. Full green there
    // means that the colour reached the canvas and not just the model.
    EXPECT_EQ(QColor(green.pixel(2, 2)).green(), 255);

    // A picture chosen, then a cancelled dialog: the picture stays.
    s->OptBK[2]->click();
    fileAnswer_ = Picture("bg.png", QColor(250, 250, 0));
    Click(30);
    EXPECT_EQ(M().Settings.BackGroundPicture, fileAnswer_);
    EXPECT_EQ(requests_.last().Title, "选择图片");
    // An empty answer is a cancelled dialog. The picture from the first click must stay, and no
    // empty path may replace it.
    fileAnswer_.clear();
    Click(30);
    EXPECT_EQ(M().Settings.BackGroundPicture, root_ + "bg.png");
}

TEST_F(PanelsWindow, FrameListWithTheDevice)
{
    AddTwoPhotos();
    // The flag is set by hand and the texture loader replaced, so the frame list can be tested
    // without loading a real texture. The list is enabled for the same reason.
    M().D3D.IsD3DReady = true;
    QList<QByteArray> textures;
    w_->FrameTextureLoader = [&](const QByteArray& png) { textures << png; };
    PanelScreen* s = w_->Panels().Screen;
    s->ListPicFrame->setEnabled(true);
    Click(3);
    const QImage plain = w_->PicDst->Shown();
    s->ListPicFrame->setCurrentRow(1);
    EXPECT_EQ(M().Settings.PictureFrameNum, 1);
    // Choosing a frame loads its texture once. A count of 2 would mean that the selection was
    // handled twice.
    EXPECT_EQ(textures.size(), 1);
    EXPECT_GT(DiffPixels(plain, w_->PicDst->Shown()), 100);
    // The last entry is not a frame. It brings up the new-version notice and leaves the frame
    // number at 1.
    s->ListPicFrame->setCurrentRow(s->ListPicFrame->count() - 1);
    EXPECT_EQ(notices_, 1);
    EXPECT_EQ(M().Settings.PictureFrameNum, 1);

    // The custom item shows its button; a JPEG named .png is refused, a PNG taken.
    s->ListPicFrame->setCurrentRow(s->ListPicFrame->count() - 2);
    EXPECT_TRUE(s->PicBtn44->isVisibleTo(s));
    // The name passes the filter but the content is JPEG, so the file has to be refused by what it
    // contains. The frame chosen earlier stays, because selecting the custom entry does not change
    // the number by itself.
    fileAnswer_ = Picture("fake.png", Qt::red, "JPG");
    Click(44);
    EXPECT_EQ(M().Settings.PictureFrameNum, 1);
    EXPECT_EQ(requests_.last().Filter, "所有支持的格式 (*.Png)");
    fileAnswer_ = Picture("frame.png", Qt::green, "PNG");
    Click(44);
    // -1 stands for the user's own picture; the frames in the list have their row number and 0 is
    // no frame.
    EXPECT_EQ(M().Settings.PictureFrameNum, -1);
    EXPECT_EQ(M().Settings.PictureFrameImage, fileAnswer_);
    fileAnswer_.clear(); // a cancelled frame dialog keeps the frame
    Click(44);
    EXPECT_EQ(M().Settings.PictureFrameNum, -1);
    EXPECT_FALSE(M().Frames.FrameFileBytes.isEmpty());
    s->ListPicFrame->setCurrentRow(0);
    EXPECT_EQ(M().Settings.PictureFrameNum, 0);
    EXPECT_FALSE(s->PicBtn44->isVisibleTo(s));
}

TEST_F(PanelsWindow, AProjectBringsBackOnlyAUsersOwnFrame)
{
    AddTwoPhotos();
    // This test does not set the flag itself, so it stops here if the window started without a
    // device.
    ASSERT_TRUE(M().D3D.IsD3DReady);
    PanelScreen* s = w_->Panels().Screen;
    s->ListPicFrame->setCurrentRow(s->ListPicFrame->count() - 2);
    fileAnswer_ = Picture("own.png", Qt::green, "PNG");
    Click(44);
    ASSERT_EQ(M().Settings.PictureFrameNum, -1);
    const QString withOwn = root_ + "Project/own.kvx";
    ASSERT_TRUE(SaveProjectToFile(M(), withOwn));
    s->ListPicFrame->setCurrentRow(1);
    // The two projects differ in the frame alone: -1 with the user's own picture in the first,
    // number 1 from the list in the second.
    ASSERT_EQ(M().Settings.PictureFrameNum, 1);
    const QString withPackage = root_ + "Project/package.kvx";
    ASSERT_TRUE(SaveProjectToFile(M(), withPackage));

    struct Row {
        QString project;
        int frame;
        bool customControls;
    };
    // The project with list frame 1 is expected to open with frame 0, while the user's own frame
    // comes back with its bytes and controls. The own frame is opened first, so the second round
    // also shows that its leftovers are cleared.
    for (const Row& r : {Row{withOwn, -1, true}, Row{withPackage, 0, false}}) {
        // The answers are queued before the click, because the message box and the file dialog
        // both ask while the click is still running.
        prompter_.answers.push_back(platform::MsgResult::No);
        prompter_.openAnswers.push_back({r.project});
        Click(12);
        EXPECT_EQ(M().Settings.PictureFrameNum, r.frame) << r.project.toStdString();
        EXPECT_EQ(s->PicBtn44->isVisibleTo(s), r.customControls) << r.project.toStdString();
        EXPECT_EQ(M().Frames.FramePngBytes.isEmpty(), r.frame == 0) << r.project.toStdString();
        EXPECT_EQ(s->ListPicFrame->currentRow(), r.frame == -1 ? s->ListPicFrame->count() - 2 : 0);
        EXPECT_EQ(M().Frames.LastFrameIndex, -2);
    }
}

TEST_F(PanelsWindow, CaptionRectangleDraggedOnTheCanvas)
{
    AddTwoPhotos();
    Click(4);
    QTest::keyClicks(w_->Panels().Caption->TxtCaption, "Sea"); // an empty caption has no rectangle
    const QSize canvas = w_->PicDst->CanvasSize();
    // Canvas pixels for one screen pixel, so dividing the outline's width by it gives the stored
    // width. The difference of up to 1 allowed below covers rounding.
    const double fx = double(canvas.width()) / M().Env.ScreenWidthPx;
    const PhotoShape start = M().Editor.ShapeTextPos;
    // A width above 50 keeps the centre at least 25 pixels from either side, clear of the resize
    // handles, so the hover below must find the move cursor.
    ASSERT_GT(start.Width, 50);
    const QPointF inside(start.Left + start.Width / 2, start.Top + start.Height / 2);
    const QImage before = w_->PicDst->Shown();
    // The move has to come before the press, because the press acts on what the hover found.
    Mouse(QEvent::MouseMove, inside, Qt::NoButton);
    EXPECT_EQ(w_->PicDst->cursor().shape(), Qt::SizeAllCursor);
    Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    Mouse(QEvent::MouseMove, inside - QPointF(20, 10), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, inside - QPointF(20, 10), Qt::NoButton);
    // The left side moved by 20 canvas pixels. ToScreen is used for the expected value too, so the
    // test follows the same rounding as the release.
    EXPECT_EQ(M().Photos.CapPosX[1], CanvasDrag::ToScreen(start.Left - 20, M().Env.ScreenWidthPx, canvas.width()));
    EXPECT_NEAR(M().Photos.CapPosW[1], start.Width / fx, 1.0);
    EXPECT_GT(DiffPixels(before, w_->PicDst->Shown()), 50);
    EXPECT_FALSE(M().Editor.ShapeTextPos.Visible);

    // Hovered again, the outline shows; the pointer over the window hides it.
    Mouse(QEvent::MouseMove, inside - QPointF(24, 10), Qt::NoButton);
    EXPECT_TRUE(M().Editor.ShapeTextPos.Visible);
    w_->ResetHover();
    EXPECT_FALSE(M().Editor.ShapeTextPos.Visible);
}

TEST_F(PanelsWindow, IconChooserAndTitlePictures)
{
    AddTwoPhotos();
    fileAnswer_ = Picture("open.png", Qt::white);
    Click(8);
    Click(37);
    EXPECT_EQ(M().Settings.OpeningImage, fileAnswer_);
    EXPECT_EQ(M().Editor.TitlePreviewMode, 1);
    fileAnswer_.clear();
    // The dialog is cancelled here, yet the preview changes to the ending title. Neither picture
    // changes: the ending one stays empty and the opening one is kept.
    Click(34);
    EXPECT_EQ(M().Editor.TitlePreviewMode, 2);
    EXPECT_EQ(M().Settings.EndingImage, "");
    EXPECT_EQ(M().Settings.OpeningImage, root_ + "open.png");

    fileAnswer_ = "/usr/lib/none.dll"; // OK without an icon image picked: nothing changes
    Click(9);
    Click(50);
    // Shows that the icon request was really made, so the unchanged flag below is not just the
    // result of a click that did nothing.
    EXPECT_TRUE(requests_.last().IconMode);
    EXPECT_FALSE(M().Editor.UseCustomIcon);
}

TEST_F(PanelsWindow, FileNamesAsCaptionsAndTheCaptionGivenToAllPhotos)
{
    AddTwoPhotos();
    Click(4);
    PanelCaption* c = w_->Panels().Caption;
    c->ChkFilenameAsCaption->setChecked(true);
    EXPECT_EQ(M().Photos.ImgCaption[1], "a");
    EXPECT_EQ(M().Photos.ImgCaption[2], "b");
    EXPECT_EQ(c->TxtCaption->toPlainText(), "a");
    // Switching the option off does not bring the earlier captions back; the file names stay as
    // ordinary captions.
    c->ChkFilenameAsCaption->setChecked(false);
    EXPECT_EQ(M().Photos.ImgCaption[2], "b");

    c->TxtCaption->setPlainText("Same\nfor all");
    // The outline is hidden, which would make a release on the canvas ignore it. The button for
    // all photos takes its position and size all the same.
    M().Editor.ShapeTextPos = PhotoShape{10.25f, 20, 100, 50, false};
    const double gx = double(M().Env.ScreenWidthPx) / w_->PicDst->CanvasSize().width();
    const int shown = prompter_.messages.size();
    Click(42);
    for (int i = 1; i <= 2; ++i) {
        // The box uses a plain line feed, while the model stores a carriage return before it.
        EXPECT_EQ(M().Photos.ImgCaption[i], "Same\r\nfor all") << i;
        EXPECT_EQ(M().Photos.CapPosX[i], CanvasDrag::ToScreen(10.25f, M().Env.ScreenWidthPx, w_->PicDst->CanvasSize().width())) << i;
        EXPECT_NEAR(M().Photos.CapPosW[i], 100 * gx, 0.5) << i;
    }
    // Exactly one message for the whole action, not one for each photo.
    ASSERT_EQ(prompter_.messages.size(), shown + 1);
    EXPECT_EQ(prompter_.messages.last(), "设置完成");
}

TEST_F(PanelsWindow, PhotoStateOptionsAndTheTipOfTheEffectListsWithoutTheDevice)
{
    const auto& state = w_->CanvasOptions->OptPhotoState;
    EXPECT_TRUE(state[0]->isChecked());
    EXPECT_FALSE(state[1]->isEnabled());
    EXPECT_EQ(state[0]->text(), "静态图片");
    // The second option's text is compared only when the device is ready; that it is disabled is
    // checked in both cases.
    if (M().D3D.IsD3DReady)
        EXPECT_EQ(state[1]->text(), "动态漂移(需新版本)");

    // Tips are switched on and the device is marked as failed with state 4, whose error text must
    // then open the tip of the effect list.
    M().Settings.IsShowTip = true;
    M().D3D.IsD3DReady = false;
    M().D3D.D3DInitState = 4;
    QWidget* list = w_->Panels().Headline->FontList->viewport();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The event goes to the viewport, because that is the widget that receives the mouse in a Qt
    // list.
    QApplication::sendEvent(list, &move);
    EXPECT_TRUE(w_->Tips().TipText().startsWith(basDirect3D::D3DErrorText(4) + ": ")) << w_->Tips().TipText().toStdString();
}

TEST_F(PanelsWindow, AnEffectNumberOutsideTheListSelectsNothing)
{
    AddTwoPhotos();
    QListWidget* effects = w_->Panels().Headline->FontList;
    // The valid number comes last, so the loop also shows that a selection works again after two
    // numbers without an entry. Row -1 means that nothing is selected.
    for (int effect : {-1, 99, 3}) {
        M().Photos.HeadDynamicStyle[1] = effect;
        w_->LoadPhotoTextSettings();
        EXPECT_EQ(effects->currentRow(), effect == 3 ? 3 : -1) << effect;
        EXPECT_EQ(M().Photos.HeadDynamicStyle[1], effect) << effect; // the stored value is left alone
    }
}

TEST_F(PanelsWindow, LyricFilesOfAddedSongsShowWhenTheLyricPanelOpens)
{
    QFile song(root_ + "tune.wav");
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    // An empty file is enough, because the lyric file is found by the song's name and the song is
    // never played.
    song.close();
    QFile lyric(root_ + "tune.lrc");
    ASSERT_TRUE(lyric.open(QIODevice::WriteOnly));
    lyric.write("[00:01.00]la\n");
    lyric.close();
    M().Songs.MusicList << root_ + "tune.wav";
    // The song count is kept by hand next to the list, so both have to be set before the rescan.
    M().Songs.NowM = 1;
    RescanLyricFiles(M());
    ASSERT_EQ(M().Songs.ListLyricFile.size(), 1);
    w_->show();
    // The file is already in the model here. Opening the panel is what has to bring it into the
    // visible list.
    Click(7);
    EXPECT_EQ(w_->Panels().Lyric->ListLyricFile->count(), 1);
    EXPECT_EQ(w_->Panels().Lyric->ListLyricFile->item(0)->text(), root_ + "tune.lrc");
}

} // namespace
