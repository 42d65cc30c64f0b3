// After a load: missing files, font slots, the values the controls get and the photo frame.
#include "ProjectTestSupport.h"

#include "project/ProjectFiles.h"

#include <gtest/gtest.h>

namespace {

// Checks the work done on a model once a project is loaded: dropping files that are gone,
// replacing fonts that are not installed, and showing the settings with the photo frame. The tests
// fill the model by hand and call RemoveMissingFiles, ValidateFontSlots or ApplySettingsToControls
// directly, then read the result from the model, the host's records and the prompter's messages.
// Existing and Gone give paths in the same folder and differ in whether the file is created.
class AfterLoad : public ProjectFolderTest {
protected:
    QString Existing(const QString& name)
    {
        WriteFile(dir.filePath(name), "x");
        return dir.filePath(name);
    }
    QString Gone(const QString& name) const { return dir.filePath(name); }
};

TEST_F(AfterLoad, RemovesMissingPhotosAndSongsWithOneMessageEach)
{
    AddPhoto(m, Existing("1.jpg"));
    AddPhoto(m, Gone("2.jpg"));
    AddPhoto(m, Existing("3.jpg"));
    AddPhoto(m, Gone("4.jpg"));
    AddPhoto(m, dir.path()); // a folder is no photo
    AddSong(m, Gone("a.mp3"), 1.0f);
    AddSong(m, Existing("b.mp3"), 2.0f);
    RemoveMissingFiles(m, prompter, host);

    // The positions count from 0 in the list as it was before the removal: 4.jpg is reported as 3
    // although 2.jpg, ahead of it, goes too.
    EXPECT_EQ(host.removedPhotos, QList<int>({1, 3, 4}));
    EXPECT_EQ(host.removedSongs, QList<int>({0}));
    // Three photos and one song are gone, yet there are two messages: one for the photos and one
    // for the songs.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].text,
              QString("找不到屏幕保护配置中的某些文件，程序将自动将这些文件从列表中清除。") + QChar(13) +
                  "这可能是因为你已经把这些文件删除或移动到其他目录。");
    EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(m.Photos.ImgList, QStringList({dir.filePath("1.jpg"), dir.filePath("3.jpg")}));
    EXPECT_EQ(m.Songs.MusicList, QStringList({dir.filePath("b.mp3")}));
}

TEST_F(AfterLoad, RemovesMissingLyricFilesSilently)
{
    AddPhoto(m, Existing("1.jpg"));
    m.Songs.ListLyricFile = {Gone("a.lrc"), Existing("b.lrc"), Gone("c.lrc")};
    m.Songs.LyricFilesCount = 3;
    RemoveMissingFiles(m, prompter, host);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(m.Songs.ListLyricFile, QStringList({dir.filePath("b.lrc")}));
    EXPECT_EQ(m.Songs.LyricFilesCount, 1);
    // This array counts from 1 and follows the shortened list, so b.lrc, second before, is now
    // entry 1.
    EXPECT_EQ(m.Songs.LyricFiles.Value(1), dir.filePath("b.lrc"));

    m.Songs.ListLyricFile = {Gone("a.lrc")};
    m.Songs.LyricFilesCount = 1;
    RemoveMissingFiles(m, prompter, host);
    EXPECT_EQ(m.Songs.LyricFilesCount, 0);
    // With no lyric left the array is released, not kept with no entries.
    EXPECT_FALSE(m.Songs.LyricFiles.IsAllocated());
}

struct PictureCase {
    const char* name;
    bool pictureExists;
    const char* picture; // "" none, "short", "file"
    const char* title;
    bool enabledAfter;
    bool pictureKept;
};

class AfterLoadTitles : public AfterLoad, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(AfterLoadTitles, KeepATitleOnlyWithAPictureOrAText)
{
    const PictureCase& c = GetParam();
    QString picture;
    if (QString(c.picture) == "short")
        picture = "/a.jpg";
    else if (QString(c.picture) == "file")
        picture = c.pictureExists ? Existing("open.jpg") : Gone("open.jpg");
    for (int slot = 1; slot <= 2; ++slot) {
        // Each slot works on a copy with a host of its own, so the changes made for the opening
        // title do not reach the run for the ending title.
        AppModel t = m;
        ModelHost h(t);
        bool& enabled = slot == 1 ? t.Settings.EnableOpening : t.Settings.EnableEnding;
        QString& image = slot == 1 ? t.Settings.OpeningImage : t.Settings.EndingImage;
        enabled = true;
        image = picture;
        t.Settings.TitleText[slot] = c.title;
        RemoveMissingFiles(t, prompter, h);
        EXPECT_EQ(enabled, c.enabledAfter) << slot;
        EXPECT_EQ(image, c.pictureKept ? picture : QString()) << slot;
    }
}

// The path /a.jpg counts as no picture: it stays stored, but a title without text is switched off.
// A longer path to a missing file is cleared, and the title stays on.
INSTANTIATE_TEST_SUITE_P(Cases, AfterLoadTitles,
                         ::testing::Values(PictureCase{"nothing", false, "", "", false, true},
                                           PictureCase{"text_only", false, "", "片头", true, true},
                                           PictureCase{"short_path", false, "short", "", false, true},
                                           PictureCase{"picture", true, "file", "", true, true},
                                           PictureCase{"gone_picture_with_text", false, "file", "片头", true, false},
                                           PictureCase{"gone_picture", false, "file", "", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AfterLoad, FallsBackToTheSolidBackgroundWithoutItsPicture)
{
    m.Settings.BackGroundSet = "3";
    m.Settings.BackGroundPicture = Gone("back.jpg");
    m.Settings.LogoImage = Gone("logo.png");
    RemoveMissingFiles(m, prompter, host);
    EXPECT_EQ(m.Settings.BackGroundSet, "1");
    EXPECT_EQ(m.Settings.BackGroundPicture, "");
    EXPECT_EQ(m.Settings.LogoImage, "");

    // The first round has set this back to 1, so it is set to 3 again before each further round.
    m.Settings.BackGroundSet = "3";
    m.Settings.BackGroundPicture = "/b.jpg";
    RemoveMissingFiles(m, prompter, host);
    EXPECT_EQ(m.Settings.BackGroundSet, "1");

    m.Settings.BackGroundSet = "3";
    // The file must not be created earlier, since the first round uses the same name as a missing
    // file.
    m.Settings.BackGroundPicture = Existing("back.jpg");
    RemoveMissingFiles(m, prompter, host);
    EXPECT_EQ(m.Settings.BackGroundSet, "3");
    EXPECT_EQ(m.Settings.BackGroundPicture, dir.filePath("back.jpg"));
}

struct FontCase {
    const char* stored;
    const char* after;
};

class FontSlots : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSlots, ReplacesFontsThatAreNotInstalled)
{
    AppModel m;
    m.Env.InstalledFonts = {"Arial", "WenQuanYi Micro Hei", "SimSun"};
    m.Styles.CurFontName = "SimSun";
    for (int slot = 1; slot <= 4; ++slot)
        m.Styles.fFontName[slot] = GetParam().stored;
    ValidateFontSlots(m);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(m.Styles.fFontName[slot], GetParam().after);
}

// Letter case does not matter for a match and the stored spelling is kept. The whole name has to
// match: Arial Black is replaced although Arial is installed.
INSTANTIATE_TEST_SUITE_P(Names, FontSlots,
                         ::testing::Values(FontCase{"wenquanyi micro hei", "wenquanyi micro hei"},
                                           FontCase{"ARIAL", "ARIAL"}, FontCase{"Arial", "Arial"},
                                           FontCase{"Tahoma", "SimSun"}, FontCase{"", "SimSun"},
                                           FontCase{"Arial Black", "SimSun"}));

TEST_F(AfterLoad, ShowsTheSettingsInTheControls)
{
    m.Settings.ShowCursor = true;
    m.Settings.BackgroundDrawScale = 4;
    m.Settings.BackGroundSet = "3";
    m.Settings.EnableSync = true;
    m.Settings.LyricStyle = 2;
    m.Settings.TimeInterval = 12.346f;
    m.Settings.OpeningDurationTime = 6.0f;
    m.Settings.TitleText[1] = "开";
    m.Settings.IsShowTip = false;
    m.Settings.PlayMusicOrder = 2;
    ApplySettingsToControls(m, host);
    const SettingsControlValues& c = host.shown;
    // The host notes the loading flag while it fills the controls; the flag has to be on then and
    // off again afterwards.
    EXPECT_TRUE(host.loadingWhileShown);
    EXPECT_FALSE(m.Editor.IsLoading);
    EXPECT_TRUE(c.ChkIgnoreMouseEvents);
    EXPECT_EQ(c.CboBackgroundPictureMode, 1);
    EXPECT_EQ(c.ComboPhotoScale, 3);
    // The setting is a text counted from 1 and the control counts from 0, so "3" becomes 2.
    EXPECT_EQ(c.OptBK, 2);
    EXPECT_TRUE(c.OptSync);
    EXPECT_FALSE(c.TxtTimeEnabled);
    EXPECT_TRUE(c.LyricStyleExtrasVisible);
    // The float is shown by its short decimal form, and the same text is written back to the
    // model.
    EXPECT_EQ(c.TxtTime, "12.346");
    EXPECT_EQ(m.Settings.TxtTime, "12.346");
    EXPECT_EQ(c.TxtOpeningTime, "6");
    EXPECT_EQ(c.TxtTitleOpening, "开");
    // No lyric folder is set yet, so the label shows its prompt; the second pass below puts the
    // folder there.
    EXPECT_EQ(c.LblLyricFolder, "指定歌词目录：");
    EXPECT_FALSE(c.mnuTooltips);
    EXPECT_EQ(c.OptMusicOrder, 2);
    EXPECT_EQ(c.OptPhotoState, 0);

    m.Settings.LyricStyle = 1;
    m.Songs.LyricFolder = "/lyrics/";
    m.Settings.BackgroundDrawScale = 2;
    ApplySettingsToControls(m, host);
    EXPECT_FALSE(host.shown.LyricStyleExtrasVisible);
    EXPECT_EQ(host.shown.LblLyricFolder, "/lyrics/");
    EXPECT_EQ(host.shown.CboBackgroundPictureMode, 0);
}

struct FrameCase {
    const char* name;
    bool d3dReady;
    int32_t frameNum;
    bool fileExists;
    bool settingsOnly;
    int photos;
    bool probesAsPng;
    QStringList frameCalls;
};

class AfterLoadFrames : public AfterLoad, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(AfterLoadFrames, RestoresOnlyACustomPngFrame)
{
    const FrameCase& c = GetParam();
    m.D3D.IsD3DReady = c.d3dReady;
    m.Settings.PictureFrameNum = c.frameNum;
    m.Settings.PictureFrameImage = c.fileExists ? Existing("frame.png") : Gone("frame.png");
    m.Editor.IsSettingsOnlyLoad = c.settingsOnly;
    for (int i = 0; i < c.photos; ++i)
        AddPhoto(m, "/p.jpg");
    host.framePng = c.probesAsPng;
    // The 4 is a marker: a pass with the device ready sets the index to -2, and without the device
    // it stays as it was.
    m.Frames.LastFrameIndex = 4;
    ApplySettingsToControls(m, host);
    host.calls.removeAll("ShowSettings");
    EXPECT_EQ(host.calls, c.frameCalls);
    EXPECT_EQ(m.Frames.LastFrameIndex, c.d3dReady ? -2 : 4);
}

// The first row meets each condition for restoring the frame: device ready, frame number -1, file
// present, full load, a photo, and a picture that loads as PNG. Each later row breaks one of them.
// Without the device the frame is cleared but no custom-frame notice follows; for a file that is
// no PNG the load is tried first and the frame is then cleared.
INSTANTIATE_TEST_SUITE_P(
    Frames, AfterLoadFrames,
    ::testing::Values(
        FrameCase{"custom", true, -1, true, false, 1, true, {"LoadCustomFrame:frame.png", "CustomFrameShown"}},
        FrameCase{"no_device", false, -1, true, false, 1, true, {"ClearPhotoFrame"}},
        FrameCase{"not_png", true, -1, true, false, 1, false,
                  {"LoadCustomFrame:frame.png", "ClearPhotoFrame", "CustomFrameHidden"}},
        FrameCase{"file_gone", true, -1, false, false, 1, true, {"ClearPhotoFrame", "CustomFrameHidden"}},
        FrameCase{"settings_only", true, -1, true, true, 1, true, {"ClearPhotoFrame", "CustomFrameHidden"}},
        FrameCase{"no_photos", true, -1, true, false, 0, true, {"ClearPhotoFrame", "CustomFrameHidden"}},
        FrameCase{"package_frame", true, 3, true, false, 1, true, {"ClearPhotoFrame", "CustomFrameHidden"}},
        FrameCase{"test_frame", true, -2, true, false, 1, true, {"ClearPhotoFrame", "CustomFrameHidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
