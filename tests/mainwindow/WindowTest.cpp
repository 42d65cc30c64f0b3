// The window driven headless: tool buttons, menu items and shortcuts, tips through the timer,
// the autosave, drops while busy and the guides with a recording cursor.
#include "TestPrinters.h"
#include "app/CursorMover.h"
#include "app/FrmMain.h"
#include "app/MainMenu.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ProgramFolder.h"
#include "app/TipBox.h"
#include "app/ToolBar.h"
#include "app/ToolButtonFace.h"
#include "app/panels/PanelMusic.h"
#include "app/panels/PanelPhotos.h"
#include "effects/basDirect3D.h"
#include "platform/FileReplace.h"
#include "project/AutoSave.h"
#include "project/ProjectFiles.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QDropEvent>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <map>
#include <optional>

namespace {

// Runs the main window under test control and checks what buttons, menu items, shortcuts, timer
// ticks, drops and guided demos do to the model, the panels and the project files. A recording
// cursor stands in for the mouse pointer, so a demo's glides become a list of points, and a
// callback can step in at a chosen move. The window fixture replaces the dialogs with hooks that
// log a word, while questions and messages go to the base fixture's prompter. Time passes through
// direct calls of the timer handler. Many tests loop over rows and reset the logs between them,
// because the checks compare whole lists.
class RecordingCursor : public CursorMover {
public:
    QPoint Pos() const override { return pos; }
    // The position and the list are updated before the callback runs, so it receives 1 for the
    // first move and sees the cursor already there. The number is the list's size, so clearing the
    // list starts the count again.
    void SetPos(QPoint p) override
    {
        pos = p;
        moves.push_back(p);
        if (onMove)
            onMove(static_cast<int>(moves.size()));
    }
    QPoint pos{0, 0};
    std::vector<QPoint> moves;
    // May be empty. When set it runs inside the glide, which lets a test close the window or pick
    // another demo halfway.
    std::function<void(int)> onMove;
};

// Holds the window, the recording cursor and the log of dialog calls that the tests below share.
class Window : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        w_ = Start();
        w_->SetCursorMover(&cursor_);
        // An empty wait lets a glide of 100 moves finish without any real delay.
        w_->Guide().SetWait([](int) {});
        MainDialogs& d = w_->Dialogs();
        // Assigned afresh before the hooks are set, so whatever start-up installed is gone and a
        // hook not listed below has its default value.
        d = MainDialogs{};
        d.ShowBuild = [this] { calls_ << "build"; };
        d.ShowFont = [this](int slot) { calls_ << QStringLiteral("font%1").arg(slot); };
        d.ShowSlideTime = [this] { calls_ << "slidetime"; };
        d.ShowAbout = [this] { calls_ << "about"; };
        d.ShowNewVersion = [this] { calls_ << "newversion"; };
        d.OpenWebSite = [this] { calls_ << "web"; };
        d.OpenEmail = [this] { calls_ << "email"; };
        // The topic is appended to the prefix, so help opened without a topic is logged as a bare
        // "help:".
        d.ShowHelpTopic = [this](const QString& t) { calls_ << "help:" + t; };
        d.ShowFullScreen = [this] { calls_ << "fullscreen"; };
        d.BrowseForFolder = [this](const QString&, const QString&) { return folderAnswer_; };
        d.OpenPictures = [this](const platform::FileDialogRequest&) { return picturesAnswer_; };
    }

    AppModel& M() { return w_->Model(); }
    // Pages count from 0 and panel buttons from 1, so button b shows page b - 1.
    int Panel() const { return w_->PanelStack->currentIndex(); }
    // Global coordinates, because the demos move the cursor in those.
    QPoint CentreOf(QWidget* c) const { return c->mapToGlobal(c->rect().center()); }
    void Click(int button) { QTest::mouseClick(w_->Tools().Button(button), Qt::LeftButton); }

    // Real pictures made by ImageMagick, so the probe accepts them.
    QStringList MakePictures(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names) {
            // A name may contain a subfolder such as drop/b.png, but that folder must exist
            // already. ImageMagick picks the format from the extension.
            const QString path = root_ + name;
            const int rc = QProcess::execute("convert", {"-size", "40x30", "xc:#3080c0", path});
            EXPECT_EQ(rc, 0) << name.toStdString();
            paths << path;
        }
        return paths;
    }

    std::unique_ptr<FrmMain> w_;
    RecordingCursor cursor_;
    QStringList calls_;
    QString folderAnswer_;
    QStringList picturesAnswer_;
};

TEST_F(Window, EveryPanelButtonSwitchesItsPanel)
{
    // The order jumps about so that the panel left behind is not simply the previous number. It
    // ends on button 6, which is why the refused click below has to leave page 5 showing.
    for (int b : {3, 1, 10, 2, 9, 4, 8, 5, 7, 6}) {
        // Has to be read before the click, which overwrites it. If the first button is selected
        // already, the released state is not checked, since the same button is then the pressed
        // one.
        const int before = M().Editor.SelectedToolButton;
        Click(b);
        EXPECT_EQ(Panel(), b - 1) << b;
        EXPECT_TRUE(w_->FraCT[static_cast<size_t>(b - 1)]->isVisibleTo(w_.get())) << b;
        EXPECT_EQ(M().Editor.SelectedToolButton, b);
        EXPECT_EQ(w_->Tools().PaintedState(b), CommandDispatcher::Pressed) << b;
        if (before != b) {
            EXPECT_EQ(w_->Tools().PaintedState(before), CommandDispatcher::Normal) << b;
        }
    }
    M().Editor.IsBusy = true;
    Click(2);
    EXPECT_EQ(Panel(), 5);
    M().Editor.IsBusy = false;
}

TEST_F(Window, EachPanelButtonPicksTheTextRectangleTheCanvasEdits)
{
    // A screen twice the canvas: every shape is half the stored rectangle.
    const QSize canvas = w_->PicDst->CanvasSize();
    M().Env.ScreenWidthPx = 2 * canvas.width();
    M().Env.ScreenHeightPx = 2 * canvas.height();
    TextRects& r = M().Rects;
    r.LyricPosX = 100, r.LyricPosY = 600, r.LyricPosW = 800, r.LyricPosH = 40;
    r.TitlePosX = 80, r.TitlePosY = 160, r.TitlePosW = 640, r.TitlePosH = 480;
    // Kept as a step for a later row, so that the rows before it run without any photo. The photo
    // arrays are indexed from 1.
    const auto addPhoto = [this] {
        AddPhotos(*w_, 1);
        PhotoEntry& p = M().Photos;
        p.CapPosX[1] = 200, p.CapPosY[1] = 100, p.CapPosW[1] = 400, p.CapPosH[1] = 60;
        p.HeadPosX[1] = 300, p.HeadPosY[1] = 400, p.HeadPosW[1] = 500, p.HeadPosH[1] = 80;
        M().Editor.CurrentPhoto = 1;
    };
    // Moves the stored left edge from 200 to 240; on the halved canvas the expected edge goes from
    // 100 to 120.
    const auto moveCaption = [this] { M().Photos.CapPosX[1] = 240; };
    struct Row {
        int button;
        int lyricStyle;
        std::function<void()> before;
        int kind;
        QRectF shape; // empty: where the last row left it
    };
    // The stored lyric height of 40 halves to 20 for one line; styles 1 and 3 expect twice that,
    // 40.
    const QRectF lyric(50, 300, 400, 20), lyricTwoLines(50, 300, 400, 40), title(40, 80, 320, 240);
    // The rows depend on their order. A panel without a text rectangle sets the kind to 0 but
    // leaves the shape where it was, so button 8 is pressed again between them to give each one a
    // kind of 4 to reset.
    const Row rows[] = {
        {7, 0, {}, 3, lyric},
        {4, 0, {}, 3, lyric}, // no photo: the caption kind is not taken, nothing moves
        {5, 0, {}, 3, lyric},
        {7, 1, {}, 3, lyricTwoLines},
        {7, 2, {}, 3, lyric},
        {7, 3, {}, 3, lyricTwoLines},
        {8, 0, {}, 4, title},
        {2, 0, {}, 0, title},
        {8, 0, {}, 4, title},
        {3, 0, {}, 0, title},
        {8, 0, {}, 4, title},
        {6, 0, {}, 0, title},
        {8, 0, {}, 4, title},
        {9, 0, {}, 0, title},
        {8, 0, {}, 4, title},
        {10, 0, {}, 0, title},
        {8, 0, {}, 4, title},
        {1, 0, {}, 0, title},
        {4, 0, addPhoto, 1, QRectF(100, 50, 200, 30)},
        {4, 0, moveCaption, 1, QRectF(120, 50, 200, 30)}, // the selected button again re-places the shape
        {5, 0, {}, 2, QRectF(150, 200, 250, 40)},
        {1, 0, {}, 0, QRectF(150, 200, 250, 40)},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << n++ << ", button " << row.button);
        // The style is set before the click, because the click is what computes the shape from it.
        M().Settings.LyricStyle = row.lyricStyle;
        // Calling an empty std::function throws, so rows without a step are skipped here.
        if (row.before)
            row.before();
        Click(row.button);
        EXPECT_EQ(Panel(), row.button - 1);
        EXPECT_EQ(M().Editor.EditRectKind, row.kind);
        const PhotoShape& s = M().Editor.ShapeTextPos;
        EXPECT_EQ(QRectF(s.Left, s.Top, s.Width, s.Height), row.shape);
    }
}

TEST_F(Window, EveryToolButtonIsDrawnFromThePackage)
{
    for (int i = 0; i < CommandDispatcher::ButtonCount; ++i) {
        PicBtn* b = w_->Tools().Button(i);
        // The numbering has gaps: a button must be there exactly for the numbers the dispatcher
        // knows, and null for the rest.
        ASSERT_EQ(b != nullptr, CommandDispatcher::Exists(i)) << i;
        if (!b)
            continue;
        const QImage& face = b->Face();
        ASSERT_FALSE(face.isNull()) << i;
        // The package art puts colour on the face: not every pixel is the button face.
        const QRgb corner = face.pixel(0, 0);
        // One pixel that differs from the corner is enough, and both loops stop at the first one
        // found.
        bool drawn = false;
        for (int y = 0; y < face.height() && !drawn; ++y)
            for (int x = 0; x < face.width() && !drawn; ++x)
                drawn = face.pixel(x, y) != corner;
        EXPECT_TRUE(drawn) << i;
    }
}

TEST_F(Window, TheBannersWhiteTakesTheHighlightOnlyOnAStandardScreenOfSevenHundredPixels)
{
    AppEnvironment& env = M().Env;
    env.LastHighlightColor = 0x00C08040; // BGR: a blue that the artwork does not hold
    // The setting holds blue in the high byte, so 0xC08040 means red 0x40, green 0x80 and blue
    // 0xC0, which is the order qRgb takes.
    const QRgb highlight = qRgb(0x40, 0x80, 0xC0);
    const QSize size(200, 60);
    // Turning the standard setting off gives the banner as it looks without recolouring, the
    // baseline for the comparisons below.
    env.IsStandardDpi = false;
    const QImage plain = DrawBanner(M(), size);
    int white = 0;
    // The mask drops the alpha byte, so a pixel counts as white by its colour alone.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            white += (plain.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    // With no white in the artwork a banner that is never recoloured would meet the same counts,
    // so the test stops here.
    ASSERT_GT(white, 0) << "the package banner has no white to recolour";
    const struct {
        bool standardDpi;
        int screenHeight;
        bool recoloured;
    } rows[] = {{true, 700, true}, {true, 1080, true}, {true, 699, false}, {false, 1080, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "standard " << r.standardDpi << ", height " << r.screenHeight);
        env.IsStandardDpi = r.standardDpi;
        env.ScreenHeightPx = r.screenHeight;
        const QImage banner = DrawBanner(M(), size);
        int changed = 0, wrong = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const bool isWhite = (plain.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                // A white pixel must become the highlight on a recolouring row; any other pixel
                // must keep its colour. Counting changed pixels as well proves that the white ones
                // were all replaced and nothing else was touched.
                const QRgb want = isWhite && r.recoloured ? highlight : plain.pixel(x, y);
                changed += banner.pixel(x, y) != plain.pixel(x, y);
                wrong += (banner.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(changed, r.recoloured ? white : 0);
    }
}

TEST_F(Window, EveryMenuItemReachesItsHandler)
{
    const QString twoPhotos = QStringLiteral("请首先添加至少两张图片到屏幕保护中");
    // Each check runs straight after its item is triggered. The keys must match the menu's own
    // item names letter for letter, munLyric included. An empty check asks just that the item
    // exists and can be triggered.
    const std::map<QString, std::function<void()>> checks = {
        {"mnuNewProject", [&] {}},
        {"mnuOpenProject", [&] { EXPECT_EQ(prompter_.openDialogs, 1); }},
        {"mnuSaveProject", [&] { EXPECT_EQ(prompter_.messages.value(0), twoPhotos); }},
        {"mnuPreview", [&] { EXPECT_EQ(prompter_.messages.value(0), twoPhotos); }},
        {"mnuBuildScreenSaver", [&] { EXPECT_EQ(calls_, QStringList{"build"}); }},
        {"mnuExit", [&] { EXPECT_FALSE(w_->isVisible()); }},
        {"mnuPhoto", [&] { EXPECT_EQ(Panel(), 0); }},
        {"mnuMusic", [&] { EXPECT_EQ(Panel(), 1); }},
        {"mnuScreen", [&] { EXPECT_EQ(Panel(), 2); }},
        {"mnuCaption", [&] { EXPECT_EQ(Panel(), 3); }},
        {"mnuHeadline", [&] { EXPECT_EQ(Panel(), 4); }},
        {"mnuTransition", [&] { EXPECT_EQ(Panel(), 5); }},
        {"munLyric", [&] { EXPECT_EQ(Panel(), 6); }},
        {"mnuOpeningEnding", [&] { EXPECT_EQ(Panel(), 7); }},
        {"mnuInfo", [&] { EXPECT_EQ(Panel(), 8); }},
        {"mnuOtherSettings", [&] { EXPECT_EQ(Panel(), 9); }},
        {"mnuTooltips", [&] { EXPECT_FALSE(M().Settings.IsShowTip); }},
        {"mnuHowToAddPhoto", [&] { EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(20))); }},
        {"mnuHowToAddMusic", [&] { EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(25))); }},
        {"mnuHowToAddLyric", [&] { EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(39))); }},
        {"mnuHowToBackground", [&] { EXPECT_EQ(Panel(), 2); }},
        {"mnuHowToFrame", [&] { EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(44))); }},
        {"HowToCaption", [&] { EXPECT_EQ(Panel(), 3); }},
        {"HowToHeadline", [&] { EXPECT_EQ(Panel(), 4); }},
        {"mnuHowToPhotoPos", [&] { EXPECT_EQ(M().Editor.SelectedToolButton, 1); }},
        {"mnuHowToBuild", [&] { EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(0))); }},
        {"mnuFAQ", [&] { EXPECT_EQ(calls_, QStringList{"help:faq"}); }},
        {"mnuHelpFile", [&] { EXPECT_EQ(calls_, QStringList{"help:"}); }},
        {"mnuWebSite", [&] { EXPECT_EQ(calls_, QStringList{"web"}); }},
        {"mnuEmail", [&] { EXPECT_EQ(calls_, QStringList{"email"}); }},
        {"mnuAbout", [&] { EXPECT_EQ(calls_, QStringList{"about"}); }},
        {"mnuPurchase", [&] { EXPECT_EQ(calls_, QStringList{"newversion"}); }},
    };
    w_->show();
    const QStringList names = w_->Menu().ItemNames();
    // Equal counts, together with the lookup in the loop, show that no menu item lacks a check and
    // no check lacks its item.
    EXPECT_EQ(names.size(), static_cast<int>(checks.size()));
    for (const QString& name : names) {
        ASSERT_TRUE(checks.count(name)) << name.toStdString();
        // Exit hides the window the other items work on, so it is triggered after the loop.
        if (name == "mnuExit")
            continue;
        // The checks compare complete logs and counters, so traces of the previous item have to go
        // first.
        calls_.clear();
        prompter_.messages.clear();
        prompter_.openDialogs = 0;
        // The photo item starts from panel 2, because its check for page 0 would already hold if
        // it started from panel 1.
        Click(name == "mnuPhoto" ? 2 : 1); // start from another panel
        QAction* item = w_->Menu().Item(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->trigger();
        SCOPED_TRACE(name.toStdString());
        checks.at(name)();
    }
    w_->Menu().Item("mnuExit")->trigger();
    checks.at("mnuExit")();
}

TEST_F(Window, WhileBusyTheMenuStartsNoWorkButHelpAndTipsStillAnswer)
{
    w_->show();
    AddPhotos(*w_, 2); // so that New, Save and Exit would each ask something
    M().Editor.IsBusy = true;
    // The list mixes items that would ask, open a dialog, switch the panel or start a demo, so
    // each kind of effect is checked against the lock.
    const char* const refused[] = {"mnuNewProject", "mnuOpenProject", "mnuSaveProject", "mnuPreview",
                                   "mnuBuildScreenSaver", "mnuExit", "mnuMusic", "mnuOtherSettings",
                                   "mnuAbout", "mnuHowToAddPhoto", "mnuHowToAddMusic", "mnuHowToAddLyric",
                                   "mnuHowToBackground", "mnuHowToFrame", "HowToCaption", "HowToHeadline",
                                   "mnuHowToPhotoPos", "mnuHowToBuild"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        w_->Menu().Item(name)->trigger();
        // Nothing is cleared between the names, so an effect of one item would also fail the
        // checks of those after it.
        EXPECT_TRUE(prompter_.messages.isEmpty());
        EXPECT_EQ(prompter_.openDialogs, 0);
        EXPECT_EQ(prompter_.saveDialogs, 0);
        EXPECT_TRUE(calls_.isEmpty());
        EXPECT_TRUE(cursor_.moves.empty());
        EXPECT_EQ(Panel(), 0);
        EXPECT_EQ(M().Photos.NowI, 2);
        EXPECT_TRUE(w_->isVisible());
    }
    // These items change no project data, and each is expected to log its one call even with the
    // lock held.
    const struct {
        const char* name;
        const char* call;
    } answered[] = {{"mnuFAQ", "help:faq"}, {"mnuHelpFile", "help:"}, {"mnuWebSite", "web"},
                    {"mnuEmail", "email"}, {"mnuPurchase", "newversion"}};
    for (const auto& row : answered) {
        calls_.clear();
        w_->Menu().Item(row.name)->trigger();
        EXPECT_EQ(calls_, QStringList{row.call}) << row.name;
    }
    w_->Menu().Item("mnuTooltips")->trigger();
    EXPECT_FALSE(M().Settings.IsShowTip);
    M().Editor.IsBusy = false;
}

TEST_F(Window, NewAsksOnlyForAnUnsavedProjectOfTwoPhotosAndSavesAnOpenFileSilently)
{
    const QString file = root_ + "Project/open.kvx";
    const struct {
        const char* name;
        int photos;
        bool withFile;
        std::optional<platform::MsgResult> answer; // empty: no question expected
        int saveDialogs;
        int photosAfter;
    } rows[] = {
        {"onePhoto", 1, false, std::nullopt, 0, 0},
        {"yes", 2, false, platform::MsgResult::Yes, 1, 2}, // saved through the dialog, kept
        {"no", 2, false, platform::MsgResult::No, 0, 0},
        {"cancel", 2, false, platform::MsgResult::Cancel, 0, 2},
        {"openFile", 2, true, std::nullopt, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows leave either no photos or two behind, so the list is emptied before each one
        // gets its own number.
        M().Photos.NowI = 0;
        M().Photos.ImgList.clear();
        AddPhotos(*w_, r.photos);
        // Removed beforehand, so that finding it afterwards proves it was written in this row.
        QFile::remove(file);
        M().Editor.CurrentProjectFile = r.withFile ? file : QString();
        prompter_.messages.clear();
        prompter_.saveDialogs = 0;
        prompter_.answers.clear();
        // Nothing is queued for rows that expect no question; the message list is then checked to
        // be empty.
        if (r.answer)
            prompter_.answers.push_back(*r.answer);
        w_->Menu().Item("mnuNewProject")->trigger();
        EXPECT_EQ(prompter_.messages, r.answer ? QStringList{M().Editor.SavePromptText} : QStringList{});
        EXPECT_EQ(prompter_.saveDialogs, r.saveDialogs);
        EXPECT_EQ(M().Photos.NowI, r.photosAfter);
        EXPECT_EQ(QFileInfo::exists(file), r.withFile); // the open file was written before the clear
        // The file name is dropped together with the photos. Rows that keep their photos are not
        // held to that.
        if (r.photosAfter == 0) {
            EXPECT_TRUE(M().Editor.CurrentProjectFile.isEmpty());
        }
        EXPECT_FALSE(M().Editor.IsSilentClear);
    }
}

TEST_F(Window, TheSlideTimeButtonNeedsAPhotoAndTimesNotTiedToTheMusic)
{
    const struct {
        bool sync;
        int photos;
        bool opens;
    } rows[] = {{false, 0, false}, {false, 1, true}, {false, 3, true}, {true, 1, false}, {true, 3, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "sync " << r.sync << ", photos " << r.photos);
        M().Photos.NowI = 0;
        AddPhotos(*w_, r.photos);
        M().Settings.EnableSync = r.sync;
        calls_.clear();
        Click(43);
        EXPECT_EQ(calls_, r.opens ? QStringList{"slidetime"} : QStringList{});
    }
}

TEST_F(Window, ShortcutsRunTheirItems)
{
    w_->show();
    w_->activateWindow();
    // The shortcuts are sent to the window as key presses, which need it to be active, so the test
    // waits up to two seconds for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get(), 2000));
    QTest::keyClick(w_.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(prompter_.openDialogs, 1);
    QTest::keyClick(w_.get(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(w_.get(), Qt::Key_F1);
    // The log keeps the order of the keys: Ctrl+B gives the build call, then F1 gives help without
    // a topic.
    EXPECT_EQ(calls_, (QStringList{"build", "help:"}));
    QTest::keyClick(w_.get(), Qt::Key_P, Qt::ControlModifier); // preview: the builder wants two photos
    EXPECT_EQ(prompter_.messages, QStringList{QStringLiteral("请首先添加至少两张图片到屏幕保护中")});
    prompter_.messages.clear();
    AddPhotos(*w_, 2);
    // Cancel makes the new project give way, so both photos are still there for the save shortcuts
    // below.
    prompter_.answers = {platform::MsgResult::Cancel};
    QTest::keyClick(w_.get(), Qt::Key_N, Qt::ControlModifier); // new: asks to save first
    EXPECT_EQ(prompter_.messages, QStringList{M().Editor.SavePromptText});
    EXPECT_EQ(M().Photos.NowI, 2);
    prompter_.saveAnswers = {};
    QTest::keyClick(w_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter_.saveDialogs, 1);
    // Ctrl+S asks for a name even with a project file open; tool button 13 saves silently.
    M().Editor.CurrentProjectFile = root_ + "Project/mine.kvx";
    QTest::keyClick(w_.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompter_.saveDialogs, 2);
    Click(13);
    EXPECT_EQ(prompter_.saveDialogs, 2);
    EXPECT_TRUE(QFileInfo::exists(root_ + "Project/mine.kvx"));
}

// A re-save the user asked for that cannot be written says so and keeps the old file: tool
// button 13; a new project and the close, which then treat the project as never saved and ask
// before giving it up; the autosave stays silent.
TEST_F(Window, AFailedResaveSaysSoAndKeepsTheOldFile)
{
    AddPhotos(*w_, 2);
    const QString file = root_ + "Project/mine.kvx";
    // The bytes need not be a readable project, because they are compared and not opened as one.
    const QByteArray old = "the project as last saved";
    {
        QDir().mkpath(root_ + "Project");
        // The enclosing block ends this object's life, which flushes and closes the file before
        // the window or the check reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Opens the file anew for each check, so it reads what is on disk at that moment; a missing
    // file gives an empty array and fails the comparison.
    const auto content = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList told{projectfiles::SaveFailedText(file)};
    const QStringList toldAndAsked{told.first(), M().Editor.SavePromptText};
    M().Editor.CurrentProjectFile = file;
    // The hook answers false for the rename step alone, so the replacement gets that far and then
    // fails, which is where the old file has to survive.
    platform::SetReplaceStepHook([](platform::ReplaceStep step) { return step != platform::ReplaceStep::Rename; });

    Click(13);
    EXPECT_EQ(prompter_.messages, told);
    EXPECT_EQ(prompter_.saveDialogs, 0);
    EXPECT_EQ(content(), old);

    prompter_.messages.clear();
    // Sixty ticks is when an autosave comes due. It fails at the same step, yet no message appears
    // and no autosave file is left.
    for (int t = 0; t < 60; ++t)
        w_->Timer1_Timer();
    EXPECT_TRUE(prompter_.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFilePath(M())));

    prompter_.messages.clear();
    // The first answer closes the failure message, the second replies to the question whether to
    // save.
    prompter_.answers = {platform::MsgResult::Ok, platform::MsgResult::Cancel};
    w_->Menu().Item("mnuNewProject")->trigger();
    EXPECT_EQ(prompter_.messages, toldAndAsked);
    EXPECT_EQ(M().Photos.NowI, 2);
    EXPECT_EQ(M().Editor.CurrentProjectFile, file);

    // Closing: Cancel and Yes keep the window open (Yes with the save dialog), No closes.
    prompter_.messages.clear();
    prompter_.answers = {platform::MsgResult::Ok, platform::MsgResult::Cancel};
    // QWidget::close returns false when the window refuses to close, so the return value tells
    // whether Cancel was obeyed.
    EXPECT_FALSE(w_->close());
    EXPECT_EQ(prompter_.messages, toldAndAsked);
    EXPECT_EQ(M().Photos.NowI, 2);

    prompter_.messages.clear();
    prompter_.answers = {platform::MsgResult::Ok, platform::MsgResult::Yes};
    EXPECT_FALSE(w_->close());
    EXPECT_EQ(prompter_.messages, toldAndAsked);
    // Earlier steps opened no save dialog, so the count of 1 belongs to this Yes.
    EXPECT_EQ(prompter_.saveDialogs, 1);

    prompter_.messages.clear();
    prompter_.answers = {platform::MsgResult::Ok, platform::MsgResult::No};
    EXPECT_TRUE(w_->close());
    // The hook is set through a free function and not on the window, so it would outlast this
    // fixture and make later tests fail their renames too.
    platform::SetReplaceStepHook({});
    EXPECT_EQ(prompter_.messages, toldAndAsked);
    EXPECT_EQ(content(), old);
}

TEST_F(Window, TheAutosaveFileAppearsAfterSixtyTicksAndNotWhileBusy)
{
    AddPhotos(*w_, 2);
    const QString file = AutoSaveFilePath(M());
    M().Editor.IsBusy = true;
    // A hundred ticks are more than an autosave needs, but under the lock they do not count:
    // afterwards a full sixty are still required, with nothing after 59 and the file on the next
    // one.
    for (int t = 0; t < 100; ++t)
        w_->Timer1_Timer();
    EXPECT_FALSE(QFileInfo::exists(file));
    M().Editor.IsBusy = false;
    for (int t = 0; t < 59; ++t)
        w_->Timer1_Timer();
    EXPECT_FALSE(QFileInfo::exists(file));
    w_->Timer1_Timer();
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(Window, AButtonsTipShowsOnTheSecondTickAndAPanelTakesItAway)
{
    w_->show();
    QTest::mouseMove(w_->Tools().Button(20));
    // The move onto the button only arms the tip. The first tick passes without it and the second
    // shows it.
    w_->Timer1_Timer();
    EXPECT_FALSE(w_->PicToolTip->isVisible());
    w_->Timer1_Timer();
    EXPECT_TRUE(w_->PicToolTip->isVisible());
    EXPECT_EQ(w_->PicToolTip->Text(), QStringLiteral("添加图片到屏幕保护中 "));
    // Moving onto the panel hides the tip at once, without waiting for a tick, and disarms it so
    // that a later tick does not bring it back.
    QTest::mouseMove(w_->FraCT[0], QPoint(2, w_->FraCT[0]->height() - 2));
    EXPECT_FALSE(w_->PicToolTip->isVisible());
    EXPECT_FALSE(w_->Tips().IsTipArmed());
}

TEST_F(Window, LeavingAButtonForTheToolBarsBackgroundTakesTheHoverOff)
{
    w_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get(), 5000));
    QWidget* caption = w_->Tools().Label5(3);
    // A button sits in a cell and the cell in a row, so the parents give the background areas,
    // which take the mouse themselves when it is over no button.
    QWidget* cell = w_->Tools().Button(3)->parentWidget();
    QWidget* topRow = cell->parentWidget();
    QWidget* column = w_->Tools().Button(0)->parentWidget()->parentWidget();
    const struct {
        const char* name;
        QWidget* area;
        // A position inside the area's own coordinates. The row gap is taken 8 pixels past the
        // right edge of button 10's cell.
        QPoint at;
    } rows[] = {
        {"caption", caption, caption->rect().center()},
        {"rowGap", topRow, QPoint(w_->Tools().Button(10)->parentWidget()->geometry().right() + 8, 2)},
        {"columnBelow", column, QPoint(2, column->height() - 2)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Makes sure the point hits bare background or the caption itself; over another child the
        // move would test something else.
        ASSERT_EQ(r.area->childAt(r.at) == nullptr || r.area->childAt(r.at) == caption, true);
        // Two moves to different points, so at least one changes the position wherever the pointer
        // stood before.
        QTest::mouseMove(w_->Tools().Button(3));
        QTest::mouseMove(w_->Tools().Button(3), QPoint(5, 5));
        ASSERT_EQ(w_->Tools().PaintedState(3), CommandDispatcher::Hovered);
        QTest::mouseMove(r.area, r.at);
        EXPECT_EQ(w_->Tools().PaintedState(3), CommandDispatcher::Normal);
        // -1 stands for no hovered button, so the model is checked along with the painted face.
        EXPECT_EQ(M().Editor.HoveredToolButton, -1);
    }
}

TEST_F(Window, BuildingNeedsTwoPhotosAndGuidesToTheAddButton)
{
    w_->show();
    // Starts from another panel, so that page 0 afterwards shows that the guide switched it.
    Click(3);
    AddPhotos(*w_, 1);
    Click(0);
    EXPECT_EQ(prompter_.messages, QStringList{QStringLiteral("请首先添加至少两张图片到屏幕保护中")});
    EXPECT_EQ(Panel(), 0);
    // One glide is exactly 100 moves, so the guide made a single glide, straight to the add
    // button.
    EXPECT_EQ(cursor_.moves.size(), 100u);
    EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(20)));
    EXPECT_TRUE(calls_.isEmpty());
    AddPhotos(*w_, 2);
    Click(0);
    EXPECT_EQ(calls_, QStringList{"build"});
}

TEST_F(Window, TheTwoPhotoGuideInsideAToolCommandCannotSwitchThePanel)
{
    w_->show();
    AddPhotos(*w_, 1);
    // Inside buttons 11 and 13 the dispatcher's guard is still held, so pressing button 1 does
    // nothing; from the menu the press works. The message and the glide come either way.
    const struct {
        int button;       // -1: the menu item
        const char* item;
        int panel;
    } rows[] = {{11, "", 2}, {13, "", 2}, {-1, "mnuPreview", 0}, {-1, "mnuSaveProject", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.button << " " << r.item);
        // Puts page 2 back in each row. It stays for the two buttons, and becomes page 0 when the
        // same guide comes from the menu.
        Click(3);
        prompter_.messages.clear();
        cursor_.moves.clear();
        if (r.button >= 0)
            Click(r.button);
        else
            w_->Menu().Item(r.item)->trigger();
        EXPECT_EQ(prompter_.messages, QStringList{QStringLiteral("请首先添加至少两张图片到屏幕保护中")});
        EXPECT_EQ(Panel(), r.panel);
        ASSERT_FALSE(cursor_.moves.empty());
        EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(20)));
        // The guard must be released once the command is over, or the next row's click would be
        // refused.
        EXPECT_FALSE(w_->Dispatcher().IsInToolCommand());
    }
}

TEST_F(Window, DemosWaitForBusyWorkAndEndWhenTheWindowCloses)
{
    w_->show();
    M().Editor.IsBusy = true;
    // With the lock held the demo must not move the cursor even once.
    w_->RunMenuItem("mnuHowToAddMusic");
    EXPECT_TRUE(cursor_.moves.empty());
    M().Editor.IsBusy = false;

    // A click on close in the middle of the first glide: the glide stops, then the window closes.
    cursor_.onMove = [this](int n) {
        // Move 50 is halfway through the first glide of 100, so a demo that ignored the close
        // would go on past this count.
        if (n == 50)
            w_->close();
    };
    w_->RunMenuItem("mnuHowToAddMusic");
    EXPECT_EQ(cursor_.moves.size(), 50u);
    EXPECT_TRUE(w_->isVisible());
    // The window is still visible when the demo returns. The close follows from the event loop, so
    // the check repeats for up to two seconds while events are processed.
    QTRY_VERIFY_WITH_TIMEOUT(!w_->isVisible(), 2000);
}

TEST_F(Window, DropsAreRefusedWhileBusyAndAddPicturesOtherwise)
{
    const QStringList pictures = MakePictures({"b.png", "a.jpg", "c.tga"});
    M().Editor.IsBusy = true;
    w_->ImgList_OLEDragDrop(pictures);
    EXPECT_EQ(M().Photos.NowI, 0);
    EXPECT_TRUE(M().Editor.IsBusy); // the drop did not clear the lock it ran into
    M().Editor.IsBusy = false;
    // The text file and the folder add no entries of their own; the folder holds just the three
    // pictures dropped with it. The list keeps the order of the drop, b, a, c, and is not sorted.
    w_->ImgList_OLEDragDrop(pictures + QStringList{root_ + "notes.txt", root_});
    EXPECT_EQ(M().Photos.ImgList, pictures);
    EXPECT_EQ(w_->Panels().Photos->ImgList->count(), 3);
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    EXPECT_FALSE(M().Editor.IsBusy);
    // Thumbnail cells count from 1, and a value other than 0 shows that the cell has been filled.
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(M().Thumbs.ThumbCellPhoto[n], 0) << n;
}

TEST_F(Window, DeleteKeyOnTheListsRemovesTheSelection)
{
    AddPhotos(*w_, 3);
    // Row 1 is photo 2. After the removal photo 3 takes its place, so the current photo is still
    // number 2.
    w_->ShowPhotoList({1});
    QListWidget* list = w_->Panels().Photos->ImgList;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(M().Photos.NowI, 2);
    EXPECT_EQ(M().Editor.CurrentPhoto, 2);
    EXPECT_EQ(list->count(), 2);
    M().Editor.IsBusy = true;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(M().Photos.NowI, 2);
}

} // namespace

namespace {

TEST_F(Window, TheCanvasShowsTheDevicesFramesUntilThePreviewIsDrawnAgain)
{
    // The software device comes up on the canvas at start-up.
    EXPECT_EQ(M().D3D.D3DInitState, 0) << basDirect3D::D3DErrorText(M().D3D.D3DInitState).toStdString();
    EXPECT_TRUE(M().D3D.IsD3DReady);
    // Goes through the interface a device presents frames to, which keeps the test independent of
    // how the canvas draws.
    platform::FrameSink& sink = *w_->PicDst;
    EXPECT_EQ(sink.CanvasSize(), w_->PicDst->Surfaces().PicDst.size());
    QImage frame(sink.CanvasSize(), QImage::Format_RGB32);
    frame.fill(QColor(10, 200, 30));
    // A presented frame covers the preview until the next redraw. Adding a picture below causes
    // that redraw, and the canvas must then show its own image again.
    sink.PresentFrame(frame);
    EXPECT_TRUE(w_->PicDst->IsShowingFrame());
    EXPECT_EQ(w_->PicDst->Shown().pixel(3, 3), frame.pixel(3, 3));
    const QStringList pictures = MakePictures({"one.png"});
    w_->AddPhotoPaths(pictures);
    EXPECT_FALSE(w_->PicDst->IsShowingFrame());
    EXPECT_NE(w_->PicDst->Shown().pixel(3, 3), frame.pixel(3, 3));
}

} // namespace

namespace {

TEST_F(Window, AFolderDroppedOnTheCanvasAddsItsPictures)
{
    QDir().mkpath(root_ + "drop");
    // Made in the order b, a, while the expected list is a, b: a folder's pictures are sorted by
    // name, unlike files dropped one by one.
    const QStringList pictures = MakePictures({"drop/b.png", "drop/a.jpg"});
    // The events hold only a pointer to this data, so it has to outlive both of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(root_ + "drop")});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    bool emitted = false;
    QObject::connect(w_->PicDst, &PreviewCanvas::FilesDropped, [&](const QStringList&) { emitted = true; });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Sent in the order of a real drag: the canvas has to accept the entering drag before the drop
    // is delivered.
    QApplication::sendEvent(w_->PicDst, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QApplication::sendEvent(w_->PicDst, &drop);
    EXPECT_TRUE(emitted);
    EXPECT_EQ(M().Photos.ImgList, QStringList({root_ + "drop/a.jpg", root_ + "drop/b.png"}));
}

} // namespace

namespace {

TEST_F(Window, AHighlightChangeReThemesOnTheNextFourthTick)
{
    w_->show();
    AddPhotos(*w_, 1);
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette old = QApplication::palette();
    QPalette changed = old;
    changed.setColor(QPalette::Highlight, QColor(200, 30, 40));
    QApplication::setPalette(changed);
    // Four ticks in a row include a fourth one wherever the counter happened to stand.
    for (int t = 0; t < 4; ++t)
        w_->Timer1_Timer();
    EXPECT_EQ(M().Env.LastHighlightColor, 0x00281EC8u); // 0x00BBGGRR of (200, 30, 40)
    // The pen colour holds red in the high byte: 200, 30, 40 is 0xC81E28, the reverse of the byte
    // order in the line above. The mask leaves the top byte out.
    EXPECT_EQ(M().Env.Buttons.BtnActivePenColor & 0x00FFFFFFu, 0x00C81E28u & 0x00FFFFFFu)
        << std::hex << M().Env.Buttons.BtnActivePenColor;
    EXPECT_FALSE(w_->isMinimized());
    EXPECT_NE(M().Thumbs.ThumbCellPhoto[1], 0); // the thumbnails were made again
    QApplication::setPalette(old);
}

} // namespace

namespace {

TEST_F(Window, EachDemoGlidesToItsButtonAndEndsOnTheControlToUse)
{
    w_->show();
    const struct {
        const char* item;
        const char* background; // BackGroundSet before the demo, "" keeps it
        int button;             // the tool button glided to and pressed first, -1 none
        int panel;
        // The names are widget object names, one for each glide after the first button, so a row
        // with two stops and a button expects three glides.
        std::vector<const char*> stops; // the centres the later glides end on, in order; "" unchecked
    } rows[] = {
        {"mnuHowToAddPhoto", "", 1, 0, {"PicBtn20"}},
        {"mnuHowToAddMusic", "", 2, 1, {"PicBtn25"}},
        {"mnuHowToAddLyric", "", 7, 6, {"PicBtn39"}},
        {"mnuHowToBackground", "1", 3, 2, {"OptBK0", "LblSolidColor"}},
        {"mnuHowToBackground", "2", 3, 2, {"OptBK1", "LblBeginColor"}},
        {"mnuHowToBackground", "3", 3, 2, {"OptBK2", "PicBtn30"}},
        // Choosing the custom entry shows the frame button, which moves the list after the glide.
        {"mnuHowToFrame", "", 3, 2, {"", "PicBtn44"}},
        {"HowToCaption", "", 4, 3, {"TxtCaption"}},
        {"HowToHeadline", "", 5, 4, {"TxtHeadline"}},
        {"mnuHowToBuild", "", -1, 9, {"PicBtn0"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.item << " " << r.background);
        // The build demo presses no panel button, so its row expects the page chosen here, 9, to
        // be still showing.
        Click(10); // start from the last panel
        if (*r.background)
            M().Settings.BackGroundSet = r.background;
        cursor_.moves.clear();
        w_->RunMenuItem(r.item);
        std::vector<QString> names;
        if (r.button >= 0)
            names.push_back(QStringLiteral("PicBtn%1").arg(r.button));
        for (const char* stop : r.stops)
            names.push_back(stop);
        // Each glide adds 100 moves; the background demo with a button and two stops makes 300.
        // Any glide too many or too few is caught before the points are looked at.
        ASSERT_EQ(cursor_.moves.size(), 100 * names.size());
        for (size_t k = 0; k < names.size(); ++k) {
            if (names[k].isEmpty())
                continue;
            QWidget* target = w_->findChild<QWidget*>(names[k]);
            ASSERT_NE(target, nullptr) << names[k].toStdString();
            // Glide k ends at index 100 * k + 99, so the second one ends at 199. The centre is
            // measured after the demo, which is why a widget that has moved since cannot be
            // checked this way.
            EXPECT_EQ(cursor_.moves[100 * k + 99], CentreOf(target)) << names[k].toStdString();
        }
        EXPECT_EQ(Panel(), r.panel);
    }
    auto* frames = w_->findChild<QListWidget*>("ListPicFrame");
    ASSERT_NE(frames, nullptr);
    // The earlier row already ran this demo, so the selection is moved away first; otherwise the
    // check could pass without the demo choosing anything.
    frames->setCurrentRow(0);
    w_->RunMenuItem("mnuHowToFrame");
    EXPECT_EQ(frames->currentRow(), frames->count() - 2); // the custom PNG frame entry
}

TEST_F(Window, ThePhotoPositionDemoEndsOnThePhotosShape)
{
    w_->show();
    w_->RunMenuItem("mnuHowToPhotoPos"); // no photos: the fit mode changes, no glide to a shape
    EXPECT_EQ(M().Settings.ImgDrawScale, 1);
    // Remembers where the demo stops without a photo, to show later that a photo makes it go
    // further.
    const QPoint onCombo = cursor_.pos;
    w_->AddPhotoPaths(MakePictures({"small.png"}));
    w_->RunMenuItem("mnuHowToPhotoPos");
    const PhotoShape& shape = M().Editor.ShapePhotoPos;
    // With no width the centre would fall on the shape's left edge, and the position check would
    // prove little.
    ASSERT_GT(shape.Width, 0);
    // The shape is in canvas coordinates, so its centre is mapped to the screen. A left edge of
    // 100 and a width of 200 give 200, rounded to a whole pixel only after halving.
    EXPECT_EQ(cursor_.pos, w_->PicDst->mapToGlobal(QPointF(shape.Left + shape.Width / 2, shape.Top + shape.Height / 2).toPoint()));
    EXPECT_NE(cursor_.pos, onCombo);
}

} // namespace

namespace {

TEST_F(Window, ADemoCannotStartWhileAnotherRuns)
{
    w_->show();
    cursor_.onMove = [this](int n) {
        // The second request comes on move 10, well inside the first glide, and has to be dropped,
        // not queued for later.
        if (n == 10)
            w_->RunMenuItem("mnuHowToBuild"); // the user picks another demo during the glide
    };
    w_->RunMenuItem("mnuHowToAddMusic");
    EXPECT_EQ(cursor_.moves.size(), 200u); // two glides of the first demo, none of the second
    EXPECT_EQ(cursor_.pos, CentreOf(w_->Tools().Button(25)));
    // The running mark must be cleared after the refused request too, or no further demo could
    // start.
    EXPECT_FALSE(w_->Guide().IsRunning());
}

} // namespace

namespace {

// The layout for the screen the test runs on (CTest runs this test also on configured screens).
TEST_F(Window, LayoutFollowsTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Expected sizes for each screen. A wide screen widens the window by what the canvas gains:
    // 672 - 560 = 112. On the small one the gain is taken before trimming, 545 - 454 = 91, so 778
    // + 91 = 869.
    const struct {
        QSize screen;
        int dpi;
        QSize window;
        int canvasWidth;
        bool largeDpi;
    } rows[] = {
        {{800, 800}, 96, {960, 740}, 560, false},    // the offscreen default: design size
        {{1366, 768}, 96, {1072, 740}, 672, false},  // wide: canvas x 1.2, window + 112
        {{1920, 1080}, 96, {1072, 740}, 672, false},
        // Small and wide: f = 600 / 740, canvas 454 x 1.2 = 545 trimmed to 544, window 778 + 91.
        {{1024, 600}, 96, {869, 600}, 544, true},
    };
    const QSize size = screen->geometry().size();
    const int dpi = qRound(screen->logicalDotsPerInchY());
    // The first row that matches both the screen size and the rounded dpi is checked, and the test
    // ends there.
    for (const auto& r : rows) {
        if (r.screen != size || r.dpi != dpi)
            continue;
        EXPECT_EQ(w_->size(), r.window);
        EXPECT_EQ(w_->PicDst->CanvasSize().width(), r.canvasWidth);
        // The width is trimmed down to a multiple of four, as 545 becomes 544.
        EXPECT_EQ(w_->PicDst->CanvasSize().width() % 4, 0);
        EXPECT_EQ(M().Env.IsLargeDpi, r.largeDpi);
        return;
    }
    // A screen without a row is reported as skipped, so it does not look like a layout that was
    // checked.
    GTEST_SKIP() << "no row for " << size.width() << "x" << size.height() << " at " << dpi << " dpi";
}

} // namespace
