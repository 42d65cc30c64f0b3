// The editor end to end, the way a new user meets it: a folder of photos, a caption typed and its
// rectangle dragged, songs, a frame, the project saved and opened again in a new session, and the
// screensaver built and read back by its trailer. Every dialog is answered by a script; the model
// and the canvas pixels are checked at each step.
#include "TestPrinters.h"
#include "app/FrmMain.h"
#include "app/PicBtn.h"
#include "app/PreviewCanvas.h"
#include "app/ShownWindow.h"
#include "app/ToolBar.h"
#include "app/panels/PanelCaption.h"
#include "app/panels/PanelHeadline.h"
#include "app/panels/PanelTransition.h"
#include "app/panels/PanelMusic.h"
#include "app/panels/PanelPhotos.h"
#include "app/panels/PanelScreen.h"
#include "builder/BuilderFixture.h"
#include "effects/basDirect3D.h"
#include "platform/FrameClock.h"
#include "project/PropertyBagFiles.h"
#include "project/Scramble.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class NewUser : public ShownWindow {
protected:
    void SetUp() override
    {
        ShownWindow::SetUp();
        // The player and its library, as the builder tests make them.
        const QByteArray player = buildertest::ReadAll(buildertest::PeFixture("player.exe"));
        ASSERT_GT(player.size(), 1000) << "fixture missing";
        playerSize_ = player.size();
        ASSERT_TRUE(buildertest::WriteAll(root_ + "Kovex.bfq", player));
        ASSERT_TRUE(basPubicSubs::ScrambleFileHead(root_ + "Kovex.bfq", BuildConfig::DefaultScramblePassword));
        ASSERT_TRUE(buildertest::WriteAll(root_ + "d3dx9_42.dll", QByteArray("MZ library ") + QByteArray(20000, '\x21')));
        libraryCrc_ = buildertest::RunTool("python3", {"-c", "import sys,zlib; print('%X' % zlib.crc32(open(sys.argv[1],'rb').read()))",
                                                      root_ + "d3dx9_42.dll"})
                          .out.trimmed();
        ASSERT_FALSE(libraryCrc_.isEmpty());
    }

    qint64 playerSize_ = 0;
    QString libraryCrc_;
};

TEST_F(NewUser, FromPhotosToABuiltScreensaver)
{
    // The effect previews pace their frames by this clock: time passes only by their waits.
    platform::ManualFrameClock clock;
    platform::ScopedFrameClock useClock(clock);
    // The run under Xvfb must really go through the X11 plugin.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb")
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    Open();
    ASSERT_EQ(M().Photos.NowI, 0);
    const QImage empty = Canvas();

    // A folder of photos: the first one shows.
    const QStringList photos = MakePhotos(root_ + "holiday/", 3);
    folderAnswer_ = root_ + "holiday";
    Click(19);
    ASSERT_EQ(M().Photos.ImgList, photos);
    ASSERT_EQ(M().Editor.CurrentPhoto, 1);
    const QImage first = Canvas();
    const QPoint middle(first.width() / 2, first.height() / 2);
    EXPECT_EQ(QColor(first.pixel(middle)), QColor(220, 30, 30));
    EXPECT_GT(Differ(empty, first), first.width() * first.height() / 2);

    // A caption typed: written at once, drawn over the photo.
    Click(4);
    QPlainTextEdit* caption = w_->Panels().Caption->TxtCaption;
    caption->selectAll();
    QTest::keyClicks(caption, "Beach day");
    EXPECT_EQ(M().Photos.ImgCaption[1], "Beach day");
    const QImage captioned = Canvas();
    EXPECT_GT(Differ(first, captioned), 100);

    // Its rectangle dragged up and left.
    const PhotoShape r = M().Editor.ShapeTextPos;
    const QPointF grab(r.Left + r.Width / 2, r.Top + r.Height / 2);
    const int32_t capX = M().Photos.CapPosX[1];
    Mouse(QEvent::MouseMove, grab, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    Mouse(QEvent::MouseMove, grab - QPointF(10, 8), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, grab - QPointF(10, 8), Qt::NoButton);
    EXPECT_LT(M().Photos.CapPosX[1], capX);
    EXPECT_GT(Differ(captioned, Canvas()), 20);

    // A headline and its effect, played on the device over the photo.
    ASSERT_TRUE(M().D3D.IsD3DReady);
    Click(5);
    QTest::keyClicks(w_->Panels().Headline->TxtHeadline, "Summer");
    EXPECT_EQ(M().Photos.ImgHeadline[1], "Summer");
    QListWidget* effects = w_->Panels().Headline->FontList;
    int64_t before = clock.NowMs();
    QTest::mouseClick(effects->viewport(), Qt::LeftButton, {}, effects->visualItemRect(effects->item(1)).center());
    EXPECT_EQ(M().Photos.HeadDynamicStyle[1], 1);
    EXPECT_GT(clock.NowMs() - before, 0); // frames were paced
    QImage played = basDirect3D::ScreenContent(M());
    ASSERT_FALSE(played.isNull());
    EXPECT_EQ(QColor(played.pixel(4, 4)), QColor(220, 30, 30));
    EXPECT_FALSE(M().Editor.IsBusy);

    // A transition clicked: it plays from the photo shown to the next one, and the click unticks
    // it (all are ticked at first). Another one unticked.
    Click(6);
    QListWidget* transitions = w_->Panels().Transition->StyleList;
    const int fade = 15, rectangle = 3;
    before = clock.NowMs();
    QTest::mouseClick(transitions->viewport(), Qt::LeftButton, {},
                      transitions->visualItemRect(transitions->item(fade)).center());
    EXPECT_GT(clock.NowMs() - before, 0);
    played = basDirect3D::ScreenContent(M());
    ASSERT_FALSE(played.isNull());
    EXPECT_EQ(QColor(played.pixel(4, 4)), QColor(30, 200, 30));
    EXPECT_FALSE(M().Editor.IsBusy);
    QTest::mouseClick(transitions->viewport(), Qt::LeftButton, {},
                      transitions->visualItemRect(transitions->item(rectangle)).center());
    QString chosen(ProjectSettings::StyleSelectLength, QLatin1Char(' '));
    for (int k = 0; k < ProjectSettings::StyleListCount; ++k)
        if (k != fade && k != rectangle)
            chosen[k] = QLatin1Char('1');
    EXPECT_EQ(ProjectSettings::StyleSelectFrom(M().Settings.StyleListSelected), chosen);

    // Two songs.
    ASSERT_TRUE(WriteToneWav(root_ + "song1.wav", 3));
    ASSERT_TRUE(WriteToneWav(root_ + "song2.wav", 2));
    prompter_.openAnswers.push_back({root_ + "song1.wav", root_ + "song2.wav"});
    Click(2);
    Click(25);
    EXPECT_EQ(M().Songs.NowM, 2);
    EXPECT_EQ(w_->Panels().Music->MusicList->count(), 2);

    // A frame from the packages, drawn on the canvas and loaded into the effect device.
    ASSERT_TRUE(M().D3D.IsD3DReady);
    Click(3);
    PanelScreen* screen = w_->Panels().Screen;
    w_->DrawCurrentPreview(); // the screen panel itself draws nothing new
    const QImage unframed = Canvas();
    screen->ListPicFrame->setCurrentRow(1);
    EXPECT_EQ(M().Settings.PictureFrameNum, 1);
    EXPECT_GT(Differ(unframed, Canvas()), 100);
    EXPECT_FALSE(M().Frames.FramePngBytes.isEmpty());
    EXPECT_TRUE(M().D3D.TexFrame != nullptr); // the effect previews draw it too
    screen->ListPicFrame->setCurrentRow(0);
    EXPECT_EQ(Differ(unframed, Canvas()), 0);
    Click(1);

    // Transitions switched off: a fresh window has them on, the reopened project must not.
    Click(6);
    QCheckBox* transitionSwitch = w_->Panels().Transition->ChkEnableTransition;
    ASSERT_TRUE(transitionSwitch->isChecked());
    transitionSwitch->click();
    EXPECT_FALSE(M().Settings.EnableTransition);
    Click(1);

    // Saved, then opened again in a new session.
    const QString project = root_ + "Project/holiday.kvx";
    prompter_.saveAnswers.push_back(project);
    Click(13);
    ASSERT_TRUE(QFileInfo(project).isFile());
    {
        AppModel stored;
        ASSERT_TRUE(basPropertyBag::LoadBagFromFile(stored, project));
        EXPECT_EQ(stored.PropBag.Read("StyleSelect"), std::optional<platform::PropValue>(chosen));
    }
    const ProjectSettings savedSettings = M().Settings;
    const PhotoEntry savedPhotos = M().Photos;
    const TextRects savedRects = M().Rects;
    const QImage savedCanvas = Canvas();
    w_.reset();

    prompter_.answers.push_back(platform::MsgResult::No);
    Open();
    prompter_.openAnswers.push_back({project});
    Click(12);
    ASSERT_EQ(M().Photos.ImgList, savedPhotos.ImgList);
    EXPECT_EQ(M().Photos.ImgCaption[1], "Beach day");
    EXPECT_EQ(M().Photos.CapPosX[1], savedPhotos.CapPosX[1]);
    EXPECT_EQ(M().Photos.CapPosY[1], savedPhotos.CapPosY[1]);
    EXPECT_EQ(M().Songs.MusicList.size(), 2);
    EXPECT_EQ(M().Rects, savedRects);
    EXPECT_EQ(M().Settings.TxtSetting, savedSettings.TxtSetting);
    EXPECT_EQ(M().Settings.TitleText[1], savedSettings.TitleText[1]);
    EXPECT_EQ(M().Settings.ImgDrawScale, savedSettings.ImgDrawScale);
    EXPECT_EQ(M().Settings.PictureFrameNum, 0);
    EXPECT_FALSE(M().Settings.EnableTransition);
    EXPECT_FALSE(w_->Panels().Transition->ChkEnableTransition->isChecked());
    EXPECT_EQ(ProjectSettings::StyleSelectFrom(M().Settings.StyleListSelected), chosen);
    QListWidget* reopenedTransitions = w_->Panels().Transition->StyleList;
    EXPECT_EQ(reopenedTransitions->selectedItems().size(), ProjectSettings::StyleListCount - 2);
    EXPECT_FALSE(reopenedTransitions->item(fade)->isSelected());
    // Photo 1 shows as soon as the project is open, before any button is pressed.
    EXPECT_EQ(M().Editor.CurrentPhoto, 1);
    EXPECT_EQ(Canvas().size(), savedCanvas.size());
    EXPECT_EQ(QColor(Canvas().pixel(middle)), QColor(220, 30, 30));
    EXPECT_EQ(Differ(savedCanvas, Canvas()), 0);
    Click(1);
    EXPECT_EQ(Differ(savedCanvas, Canvas()), 0);

    // A frame chosen again goes into the build.
    Click(3);
    w_->Panels().Screen->ListPicFrame->setCurrentRow(2);
    ASSERT_EQ(M().Settings.PictureFrameNum, 2);
    const QByteArray frameBytes = M().Frames.FrameFileBytes;

    // Transitions switched on again but none ticked: the build turns them off.
    Click(6);
    w_->Panels().Transition->ChkEnableTransition->click();
    ASSERT_TRUE(M().Settings.EnableTransition);
    Click(33);
    EXPECT_TRUE(reopenedTransitions->selectedItems().isEmpty());
    EXPECT_EQ(M().Settings.StyleListSelected, std::vector<bool>(ProjectSettings::StyleListCount, false));
    Click(1);

    // Built: the file holds the player, and its settings block says what the project says.
    M().Editor.IsPreviewMode = false;
    const QString target = root_ + "Output/holiday.scr";
    QDir().mkpath(root_ + "Output");
    prompter_.saveAnswers.push_back(target);
    buildertest::FakeBuilderHost host(M());
    const BuildResult built = PreviewScreenSaver(M(), prompter_, host, libraryCrc_);
    ASSERT_EQ(built.Outcome, BuildOutcome::Built);
    const auto file = buildertest::BuiltFile::Read(target);
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.S, playerSize_);
    const QStringList keys = file.Keys();
    EXPECT_TRUE(keys.contains("ImgCaption(1)"));
    const auto caption1 = file.Value("ImgCaption(1)");
    ASSERT_TRUE(caption1.has_value());
    EXPECT_EQ(std::get<QString>(*caption1), "Beach day");
    EXPECT_EQ(file.Long("PictureFrameNum"), 2);
    EXPECT_EQ(file.Value("EnableTransition"), std::optional<platform::PropValue>(false));
    EXPECT_EQ(file.Value("StyleSelect"),
              std::optional<platform::PropValue>(QString(ProjectSettings::StyleSelectLength, QLatin1Char(' '))));
    EXPECT_FALSE(M().Settings.EnableTransition);
    EXPECT_EQ(host.transitionsOffShown, 1);
    const auto frame = file.Resource("PictureFrameData");
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, frameBytes);
    ASSERT_EQ(host.finishes.size(), 1u);
    EXPECT_EQ(host.finishes[0].PhotoCount, 3);
    EXPECT_EQ(host.finishes[0].SongCount, 2);
}

} // namespace
