// What the user chose stays the window's and the model's alike: the transition list, the photo
// shown after opening a project, the text outline after a strip click, the lyric outline after a
// style change, and the lyric files after a new project.
#include "app/ShownWindow.h"

#include "app/CanvasMouse.h"
#include "app/MainMenu.h"
#include "app/panels/PanelCaption.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelLyric.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelTransition.h"
#include "platform/FrameClock.h"
#include "project/AutoSave.h"
#include "project/PropertyBagFiles.h"
#include "project/SettingsFile.h"

#include <QAction>
#include <QCheckBox>

namespace {

// "StyleSelect" as a file holds it.
QString StoredStyleSelect(const QString& path)
{
    AppModel back;
    if (!basPropertyBag::LoadBagFromFile(back, path))
        return QStringLiteral("<unreadable>");
    const auto value = back.PropBag.Read(QStringLiteral("StyleSelect"));
    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QStringLiteral("<missing>");
}

// 128 characters with "1" at the given items, as the writer stores a selection.
QString StyleSelectOf(std::initializer_list<int> items)
{
    QString s(ProjectSettings::StyleSelectLength, QLatin1Char(' '));
    for (int k : items)
        s[k] = QLatin1Char('1');
    return s;
}

std::vector<bool> ChosenOf(std::initializer_list<int> items)
{
    std::vector<bool> chosen(ProjectSettings::StyleListCount, false);
    for (int k : items)
        chosen[static_cast<size_t>(k)] = true;
    return chosen;
}

class WindowState : public ShownWindow {
protected:
    // Canvas pixels per screen pixel.
    float Fx() const { return static_cast<float>(w_->PicDst->CanvasSize().width()) / w_->Model().Env.ScreenWidthPx; }
    float Fy() const { return static_cast<float>(w_->PicDst->CanvasSize().height()) / w_->Model().Env.ScreenHeightPx; }
    // The outline as screen pixels, rounded.
    QRect OutlineOnScreen() const
    {
        const PhotoShape& s = w_->Model().Editor.ShapeTextPos;
        return QRect(qRound(s.Left / Fx()), qRound(s.Top / Fy()), qRound(s.Width / Fx()), qRound(s.Height / Fy()));
    }
    QPointF OutlineCentre() const
    {
        const PhotoShape& s = w_->Model().Editor.ShapeTextPos;
        return QPointF(s.Left + s.Width / 2, s.Top + s.Height / 2);
    }
    static void ExpectNear(const QRect& actual, const QRect& expected, const char* what)
    {
        EXPECT_NEAR(actual.x(), expected.x(), 1) << what;
        EXPECT_NEAR(actual.y(), expected.y(), 1) << what;
        EXPECT_NEAR(actual.width(), expected.width(), 1) << what;
        EXPECT_NEAR(actual.height(), expected.height(), 1) << what;
    }
    QRect CaptionRect(int i) const
    {
        const PhotoEntry& p = w_->Model().Photos;
        return QRect(p.CapPosX[i], p.CapPosY[i], p.CapPosW[i], p.CapPosH[i]);
    }
    QRect HeadlineRect(int i) const
    {
        const PhotoEntry& p = w_->Model().Photos;
        return QRect(p.HeadPosX[i], p.HeadPosY[i], p.HeadPosW[i], p.HeadPosH[i]);
    }
};

TEST_F(WindowState, TransitionChoiceReachesTheModelTheFilesAndTheNextWindow)
{
    // The previews the clicks play take no wall-clock time.
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock(clock);
    Open();
    AddPhotos(2);
    Click(6);
    QListWidget* list = w_->Panels().Transition->StyleList;
    ASSERT_EQ(M().Settings.StyleListSelected, std::vector<bool>(23, true));

    ClickRow(list, 3); // unticks it
    std::vector<bool> expected(23, true);
    expected[3] = false;
    EXPECT_EQ(M().Settings.StyleListSelected, expected);
    Click(33); // "不选中任何图片切换特效"
    EXPECT_EQ(M().Settings.StyleListSelected, ChosenOf({}));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    Click(32);
    EXPECT_EQ(M().Settings.StyleListSelected, std::vector<bool>(23, true));
    EXPECT_EQ(list->selectedItems().size(), 23);
    Click(33);
    ClickRow(list, 0);
    ClickRow(list, 4);
    EXPECT_EQ(M().Settings.StyleListSelected, ChosenOf({0, 4}));

    // The project file, the autosave and the settings file all hold the choice.
    const QString project = root_ + "Project/transitions.kvx";
    Save(project);
    EXPECT_EQ(StoredStyleSelect(project), StyleSelectOf({0, 4}));
    ASSERT_TRUE(WriteAutoSave(M()));
    EXPECT_EQ(StoredStyleSelect(AutoSaveFilePath(M())), StyleSelectOf({0, 4}));
    const QString settingsFile = SettingsFilePath(M());
    ASSERT_TRUE(w_->close());
    EXPECT_EQ(StoredStyleSelect(settingsFile), StyleSelectOf({0, 4}));

    ReopenInNewWindow(project);
    ASSERT_EQ(M().Photos.NowI, 2);
    EXPECT_EQ(M().Settings.StyleListSelected, ChosenOf({0, 4}));
    EXPECT_EQ(SelectedRows(w_->Panels().Transition->StyleList), QList<int>({0, 4}));
}

struct OpenedPanel {
    const char* name;
    int button; // the panel shown while the project opens
};

class OpenedProject : public WindowState, public ::testing::WithParamInterface<OpenedPanel> {};

TEST_P(OpenedProject, ShowsPhotoOneAtOnceWithItsOutline)
{
    Open();
    AddPhotos(2);
    Click(4);
    TypeInto(w_->Panels().Caption->TxtCaption, "Beach");
    Click(5);
    TypeInto(w_->Panels().Headline->TxtHeadline, "Summer");
    Click(GetParam().button);
    const QImage shown = Canvas();
    const QRect caption = CaptionRect(1), headline = HeadlineRect(1);
    const QString project = root_ + "Project/opened.kvx";
    Save(project);

    Close();
    Open();
    Click(GetParam().button);
    const QImage empty = Canvas();
    prompter_.openAnswers.push_back({project});
    Click(12);
    // Nothing pressed since: photo 1 is current, selected and drawn.
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    EXPECT_EQ(SelectedRows(w_->Panels().Photos->ImgList), QList<int>({0}));
    EXPECT_GT(Differ(empty, Canvas()), Canvas().width() * Canvas().height() / 2);
    EXPECT_EQ(Differ(shown, Canvas()), 0);
    if (GetParam().button == 4) {
        EXPECT_EQ(w_->Panels().Caption->TxtCaption->toPlainText(), "Beach");
        ExpectNear(OutlineOnScreen(), caption, "caption outline");
    } else if (GetParam().button == 5) {
        EXPECT_EQ(w_->Panels().Headline->TxtHeadline->text(), "Summer");
        ExpectNear(OutlineOnScreen(), headline, "headline outline");
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, OpenedProject,
                         ::testing::Values(OpenedPanel{"photos", 1}, OpenedPanel{"caption", 4}, OpenedPanel{"headline", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StripCase {
    const char* name;
    int button;
    bool caption; // else the headline
};

class StripClick : public WindowState, public ::testing::WithParamInterface<StripCase> {
protected:
    QRect RectOf(int photo) const { return GetParam().caption ? CaptionRect(photo) : HeadlineRect(photo); }
    QWidget* Box() const
    {
        return GetParam().caption ? static_cast<QWidget*>(w_->Panels().Caption->TxtCaption)
                                  : static_cast<QWidget*>(w_->Panels().Headline->TxtHeadline);
    }
    // Photo 2's text moved to 400,400 (as a project file may bring it), photo 1's at the default.
    void TwoPhotosWithTexts()
    {
        Open();
        AddPhotos(2);
        Click(GetParam().button);
        TypeInto(Box(), "one");
        QTest::mouseClick(w_->Strip->PicList(1), Qt::LeftButton);
        TypeInto(Box(), "two");
        PhotoEntry& p = M().Photos;
        if (GetParam().caption) {
            p.CapPosX[2] = 400, p.CapPosY[2] = 400, p.CapPosW[2] = 200, p.CapPosH[2] = 200;
        } else {
            p.HeadPosX[2] = 400, p.HeadPosY[2] = 400;
        }
        QTest::mouseClick(w_->Strip->PicList(0), Qt::LeftButton);
        ASSERT_EQ(M().Editor.CurrentPhoto, 1);
        ASSERT_NE(RectOf(1).topLeft(), QPoint(400, 400));
    }
};

TEST_P(StripClick, ShowsAndUsesTheNewPhotosRectangle)
{
    TwoPhotosWithTexts();
    const QRect first = RectOf(1), second = RectOf(2);
    QTest::mouseClick(w_->Strip->PicList(1), Qt::LeftButton);
    ASSERT_EQ(M().Editor.CurrentPhoto, 2);
    ExpectNear(OutlineOnScreen(), second, "outline after the strip click");
    // A click inside the outline shown stores that rectangle again, on photo 2 only.
    ClickCanvas(OutlineCentre());
    ExpectNear(RectOf(2), second, "photo 2 after the click");
    EXPECT_EQ(RectOf(1), first);
    // And back: photo 1's rectangle shows again.
    QTest::mouseClick(w_->Strip->PicList(0), Qt::LeftButton);
    ExpectNear(OutlineOnScreen(), first, "outline back on photo 1");
}

TEST_P(StripClick, ApplyToAllGivesTheShownPhotosRectangle)
{
    if (!GetParam().caption)
        GTEST_SKIP() << "button 42 is the caption panel's";
    TwoPhotosWithTexts();
    QTest::mouseClick(w_->Strip->PicList(1), Qt::LeftButton);
    const QRect second = RectOf(2);
    prompter_.answers.push_back(platform::MsgResult::Ok);
    Click(42);
    ExpectNear(RectOf(1), second, "photo 1 after button 42");
    ExpectNear(RectOf(2), second, "photo 2 after button 42");
}

INSTANTIATE_TEST_SUITE_P(Panels, StripClick,
                         ::testing::Values(StripCase{"caption", 4, true}, StripCase{"headline", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowState, LyricOutlineFollowsTheLyricStyle)
{
    Open();
    AddPhotos(2);
    AddSongsWithLyric(1);
    Click(7);
    QListWidget* styles = w_->Panels().Lyric->ListLyricStyle;
    ASSERT_EQ(w_->Panels().Lyric->ListLyricFile->count(), 1);
    ASSERT_EQ(M().Settings.LyricStyle, 1);
    const float line = M().Rects.LyricPosH * Fy();
    EXPECT_NEAR(M().Editor.ShapeTextPos.Height, 2 * line, 0.01);

    ClickRow(styles, 0); // "一行静态字"
    ASSERT_EQ(M().Settings.LyricStyle, 0);
    EXPECT_NEAR(M().Editor.ShapeTextPos.Height, line, 0.01);

    // The lower half of the former two-line outline is no longer a hit.
    const PhotoShape s = M().Editor.ShapeTextPos;
    const QPointF below(s.Left + s.Width / 2, s.Top + line * 1.6f);
    Mouse(QEvent::MouseMove, below - QPointF(5, 5), Qt::NoButton);
    Mouse(QEvent::MouseMove, below, Qt::NoButton);
    EXPECT_FALSE(M().Editor.Drag.IsOverTextRect);
    EXPECT_EQ(w_->PicDst->cursor().shape(), Qt::ArrowCursor);

    // Dragged past the bottom: the release puts one line flush with the canvas' bottom edge.
    const QPointF grab(s.Left + s.Width / 2, s.Top + line / 2);
    Mouse(QEvent::MouseMove, grab - QPointF(5, 5), Qt::NoButton);
    Mouse(QEvent::MouseMove, grab, Qt::NoButton);
    ASSERT_TRUE(M().Editor.Drag.IsOverTextRect);
    Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    Mouse(QEvent::MouseMove, grab + QPointF(0, w_->PicDst->CanvasSize().height()), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, grab + QPointF(0, w_->PicDst->CanvasSize().height()), Qt::NoButton);
    EXPECT_NEAR(M().Rects.LyricPosY, M().Env.ScreenHeightPx - M().Rects.LyricPosH, 1);

    ClickRow(styles, 1); // "两行静态字"
    EXPECT_NEAR(M().Editor.ShapeTextPos.Height, 2 * line, 0.01);
}

// A strip click on the lyric or title panel loads the new photo's headline into its box: the
// headline is fitted, but the outline shown is the lyric's or the title's and stays so.
TEST_F(WindowState, LyricAndTitleOutlinesStayOnAStripClick)
{
    Open();
    AddPhotos(2);
    AddSongsWithLyric(1);
    Click(5);
    TypeInto(w_->Panels().Headline->TxtHeadline, "one");
    QTest::mouseClick(w_->Strip->PicList(1), Qt::LeftButton);
    TypeInto(w_->Panels().Headline->TxtHeadline, "a much longer headline than the first");
    QTest::mouseClick(w_->Strip->PicList(0), Qt::LeftButton);
    Click(8);
    QCheckBox* opening = w_->findChild<QCheckBox*>("ChkEnableOpening");
    if (!opening->isChecked())
        QTest::mouseClick(opening, Qt::LeftButton, {}, QPoint(8, opening->height() / 2));
    TypeInto(w_->findChild<QWidget*>("TxtTitleOpening"), "Hello");
    for (int panel : {7, 8}) {
        SCOPED_TRACE(panel);
        Click(panel);
        const TextRects before = M().Rects;
        const PhotoShape shown = M().Editor.ShapeTextPos;
        for (int slot : {1, 0}) {
            QTest::mouseClick(w_->Strip->PicList(slot), Qt::LeftButton);
            ASSERT_EQ(M().Editor.CurrentPhoto, slot + 1);
            EXPECT_FLOAT_EQ(M().Editor.ShapeTextPos.Width, shown.Width);
            EXPECT_FLOAT_EQ(M().Editor.ShapeTextPos.Height, shown.Height);
        }
        // A click inside the outline stores it again as it stood.
        ClickCanvas(OutlineCentre());
        const TextRects& after = M().Rects;
        if (panel == 7) {
            EXPECT_NEAR(after.LyricPosW, before.LyricPosW, 1);
            EXPECT_NEAR(after.LyricPosH, before.LyricPosH, 1);
        } else {
            EXPECT_NEAR(after.TitlePosW, before.TitlePosW, 1);
            EXPECT_NEAR(after.TitlePosH, before.TitlePosH, 1);
        }
    }
}

// A project opened while the lyric or title panel is shown: the outline is the opened project's
// rectangle, not the one the window showed before, and a click inside it keeps that rectangle.
TEST_F(WindowState, LyricAndTitleOutlinesFollowAnOpenedProject)
{
    Open();
    AddPhotos(2);
    AddSongsWithLyric(1);
    Click(8);
    QCheckBox* opening = w_->findChild<QCheckBox*>("ChkEnableOpening");
    if (!opening->isChecked())
        QTest::mouseClick(opening, Qt::LeftButton, {}, QPoint(8, opening->height() / 2));
    TypeInto(w_->findChild<QWidget*>("TxtTitleOpening"), "Hello");
    auto drag = [this](QPointF by) {
        const QPointF grab = OutlineCentre();
        Mouse(QEvent::MouseMove, grab - QPointF(5, 5), Qt::NoButton);
        Mouse(QEvent::MouseMove, grab, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        Mouse(QEvent::MouseMove, grab + by, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, grab + by, Qt::NoButton);
    };
    for (int panel : {7, 8}) {
        Click(panel);
        drag(QPointF(-30, -60));
    }
    const TextRects stored = M().Rects;
    // Opening re-saves the open project first: the project opened is a copy.
    const QString project = root_ + "Project/rects.kvx";
    Save(project);
    auto copyFor = [this](int panel) { return root_ + QStringLiteral("Project/rects-%1.kvx").arg(panel); };
    for (int panel : {7, 8})
        ASSERT_TRUE(QFile::copy(project, copyFor(panel)));
    for (int panel : {7, 8}) {
        const QString copy = copyFor(panel);
        Click(panel);
        drag(QPointF(40, 50));
        SCOPED_TRACE(panel);
        prompter_.openAnswers.push_back({copy});
        Click(12);
        ASSERT_EQ(M().Photos.NowI, 2);
        const TextRects& r = M().Rects;
        if (panel == 7) {
            ASSERT_EQ(QPoint(r.LyricPosX, r.LyricPosY), QPoint(stored.LyricPosX, stored.LyricPosY));
            ExpectNear(OutlineOnScreen(), QRect(r.LyricPosX, r.LyricPosY, r.LyricPosW, r.LyricPosH * 2), "lyric outline");
        } else {
            ASSERT_EQ(QPoint(r.TitlePosX, r.TitlePosY), QPoint(stored.TitlePosX, stored.TitlePosY));
            ExpectNear(OutlineOnScreen(), QRect(r.TitlePosX, r.TitlePosY, r.TitlePosW, r.TitlePosH), "title outline");
        }
        ClickCanvas(OutlineCentre());
        EXPECT_EQ(QPoint(M().Rects.LyricPosX, M().Rects.LyricPosY), QPoint(stored.LyricPosX, stored.LyricPosY));
        EXPECT_EQ(QPoint(M().Rects.TitlePosX, M().Rects.TitlePosY), QPoint(stored.TitlePosX, stored.TitlePosY));
    }
}

// A photo added later takes the headline effect the list shows, as the user picked it there.
TEST_F(WindowState, ANewPhotoTakesTheEffectTheListShows)
{
    Open();
    AddPhotos(2);
    Click(5);
    ClickRow(w_->Panels().Headline->FontList, 6);
    ASSERT_EQ(w_->Panels().Headline->FontList->currentRow(), 6);
    MakePhotos(root_ + "more/", 1);
    folderAnswer_ = root_ + "more/";
    Click(19);
    ASSERT_EQ(M().Photos.NowI, 3);
    EXPECT_EQ(M().Photos.HeadDynamicStyle[3], 6);
}

struct ClearedBy {
    const char* name;
    bool open; // a project without songs opened, else "新建屏幕保护"
};

class LyricFilesCleared : public WindowState, public ::testing::WithParamInterface<ClearedBy> {};

TEST_P(LyricFilesCleared, WithTheLyricPanelShown)
{
    Open();
    AddPhotos(2);
    // Opening re-saves the open project first: the project without songs is a copy.
    const QString project = root_ + "Project/songs.kvx", withoutSongs = root_ + "Project/nosongs.kvx";
    Save(project);
    ASSERT_TRUE(QFile::copy(project, withoutSongs));
    AddSongsWithLyric(2);
    Click(7);
    QListWidget* lyrics = w_->Panels().Lyric->ListLyricFile;
    ASSERT_EQ(lyrics->count(), 1);
    if (GetParam().open) {
        prompter_.openAnswers.push_back({withoutSongs});
        Click(12);
        ASSERT_EQ(M().Photos.NowI, 2);
    } else {
        w_->Menu().Item(QStringLiteral("mnuNewProject"))->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(M().Songs.NowM, 0);
    EXPECT_TRUE(M().Songs.ListLyricFile.isEmpty());
    EXPECT_EQ(lyrics->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, LyricFilesCleared,
                         ::testing::Values(ClearedBy{"new_project", false}, ClearedBy{"open_project", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
