/*
 * Runs whole builds and previews against a made-up program folder, with a prompter and a host that
 * record what they are asked, and checks the file written, the messages and the state left in the
 * model. A build goes from the checks on photos, library and player files, through the save
 * dialog, to the finished file and its summary. Other cases stop the run at one of these steps and
 * check what it leaves behind. The last ones cover the file name offered in the save dialog.
 */
#include "BuilderFixture.h"
#include "project/ReplaceIcon.h"

#include <fcntl.h>

using namespace buildertest;

namespace {

TEST_F(BuilderTest, BuildAsksForTheTargetWritesItAndHandsOverTheSummary)
{
    model.Settings.TxtSetting[0] = "海边";
    SetSongs({100, 200});
    const QString target = appDir + "Output/海边.scr";
    // The target is the answer that the save dialog will give; the request itself is recorded and
    // checked below.
    const BuildResult r = Build(target);
    ASSERT_EQ(r.Outcome, BuildOutcome::Built);

    ASSERT_EQ(prompter.saveRequests.size(), 1u);
    const platform::FileDialogRequest& q = prompter.saveRequests.front();
    EXPECT_EQ(q.title, "选择保存屏幕保护的位置");
    EXPECT_EQ(q.filter, "屏幕保护和屏保(*.exe,*.scr) (*.exe *.scr)");
    EXPECT_EQ(q.initialDir, appDir + "Output/");
    // The name is offered without a suffix. The default suffix is exe, yet the .scr chosen by the
    // user is kept.
    EXPECT_EQ(q.fileName, "海边");
    EXPECT_EQ(q.defaultSuffix, "exe");

    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    // The built file starts with the player, byte for byte; the project's values and the library
    // come as data with it.
    EXPECT_EQ(f.bytes.left(f.S), player);
    EXPECT_EQ(f.Value("IsPackage"), platform::PropValue(false));
    EXPECT_EQ(f.Resource("d3DFile"), library);

    ASSERT_EQ(host.finishes.size(), 1u);
    // The summary is handed over while the program still counts as busy; the flag is cleared after
    // that, as checked further down.
    EXPECT_TRUE(host.busyDuringFinish);
    const FinishSummary& s = host.finishes.front();
    // The size reported is that of the whole finished file, not of the player or the resources
    // alone.
    EXPECT_EQ(s.FileSize, f.bytes.size());
    EXPECT_EQ(s.Text(), QString("屏保名称： 海边\r\n图片总数： 2\r\n音乐总数： 2\r\n文件大小： %1 MB\r\n保存路径： %2")
                            .arg(FileSizeInMegabytes(f.bytes.size()), target));
    EXPECT_EQ(model.Editor.OutputFile, target);
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    // A real build is not started afterwards; opening the result belongs to previews.
    EXPECT_TRUE(prompter.opened.isEmpty());
    // Both working files in the Temp folder have to be gone after a build that worked.
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp"));
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp2"));
}

TEST_F(BuilderTest, TargetIsTheDialogPathUpToItsFirstNul)
{
    const QString target = appDir + "a.exe";
    // The text after the NUL is dropped, so the file is expected under a.exe and not under a
    // longer name.
    ASSERT_EQ(Build(target + QChar(0) + "rest").Outcome, BuildOutcome::Built);
    EXPECT_TRUE(BuiltFile::Read(target).ok);
}

TEST_F(BuilderTest, CancelledSaveDialogLeavesNoTrace)
{
    // A null path is how the prompter reports a cancelled dialog.
    const BuildResult r = Build(QString());
    EXPECT_EQ(r.Outcome, BuildOutcome::Cancelled);
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    EXPECT_TRUE(QDir(appDir + "Temp").isEmpty());
    EXPECT_TRUE(QDir(appDir + "Output").isEmpty());
    EXPECT_TRUE(host.finishes.empty());
    // The keys are not left in the bag either, so a later build does not start with stale ones.
    EXPECT_TRUE(model.PropBag.IsEmpty());
}

// The player head is scrambled in the shipped file; with the user's icon the built player part
// is the plain player with that icon put in.
TEST_F(BuilderTest, BuildPutsTheCustomIconIntoThePlayer)
{
    ASSERT_TRUE(QDir().mkpath(appDir + "Temp"));
    // The custom icon is looked for under this fixed name in the Temp folder, so the copy has to
    // be there before the build starts.
    ASSERT_TRUE(QFile::copy(PeFixture("three.ico"), appDir + "Temp/icofinal.ico"));
    model.Editor.UseCustomIcon = true;
    const QString expected = dir.filePath("expected.exe");
    ASSERT_TRUE(WriteAll(expected, player));
    // The expected bytes come from the same icon routine, run on a plain copy of the player. The
    // test thus covers the order of the steps in the build, not the icon format.
    ASSERT_TRUE(basReplaceIcon::ReplaceExeIcon(appDir + "Temp/icofinal.ico", expected));

    const QString target = appDir + "icon.scr";
    ASSERT_EQ(Build(target).Outcome, BuildOutcome::Built);
    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.bytes.left(f.S), ReadAll(expected));
    // Guards the line above: if the icon routine changed nothing, both sides would be equal and
    // the test would pass without proving anything.
    EXPECT_NE(f.bytes.left(f.S), player);
    EXPECT_TRUE(prompter.messages.empty());
}

struct IconCase {
    const char* name;
    bool useCustomIcon;
    QByteArray iconFile; // empty: none
    bool failMessage;
};

class BuilderIconFallback : public BuilderTest, public ::testing::WithParamInterface<IconCase> {};

// Without a usable icon the player keeps its own; a failed replacement says so and builds on.
TEST_P(BuilderIconFallback, KeepsThePlayersOwnIcon)
{
    if (!GetParam().iconFile.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(appDir + "Temp"));
        ASSERT_TRUE(WriteAll(appDir + "Temp/icofinal.ico", GetParam().iconFile));
    }
    model.Editor.UseCustomIcon = GetParam().useCustomIcon;
    const QString target = appDir + "plain.scr";
    // The outcome is Built even when the icon could not be put in, because a bad icon costs the
    // user a message and not the build.
    ASSERT_EQ(Build(target).Outcome, BuildOutcome::Built);
    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.bytes.left(f.S), player);
    if (GetParam().failMessage) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, "替换图标失败");
        EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(prompter.messages[0].buttons, platform::MsgButtons::Ok);
    } else {
        EXPECT_TRUE(prompter.messages.empty());
    }
    // The second working file must be removed also on the path where replacing the icon failed.
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp2"));
}

// A damaged icon brings the message. A missing file passes without a word although an icon was
// asked for, and a good icon file is ignored while the option is off.
INSTANTIATE_TEST_SUITE_P(
    Builder, BuilderIconFallback,
    ::testing::Values(IconCase{"damaged_icon", true, QByteArray::fromHex("000001000100") + QByteArray(16, '\xFF'), true},
                      IconCase{"no_icon_file", true, {}, false},
                      IconCase{"icon_not_chosen", false, ReadAll(PeFixture("three.ico")), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuilderTest, NoTransitionSelectedStoresAndKeepsEnableTransitionFalse)
{
    model.Settings.EnableTransition = true;
    // The switch is on but no style is left to use, so the build has to turn the switch off by
    // itself.
    std::fill(model.Settings.StyleListSelected.begin(), model.Settings.StyleListSelected.end(), false);
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    EXPECT_EQ(BuiltFile::Read(PreviewPath()).Value("EnableTransition"), platform::PropValue(false));
    // The change is made in the model too, not just in the built file.
    EXPECT_FALSE(model.Settings.EnableTransition);
    EXPECT_EQ(host.transitionsOffShown, 1); // the window's switch follows the model
}

TEST_F(BuilderTest, PictureBackgroundWithoutPictureFallsBackToSolid)
{
    // This setting asks for a picture, and the next line takes the picture away.
    model.Settings.BackGroundSet = "3";
    model.Settings.BackGroundPicture.clear();
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    EXPECT_EQ(model.Settings.BackGroundSet, "1");
    // The window is told once which option to select. Its options count from 0, so the stored "1"
    // goes with option 0.
    EXPECT_EQ(host.backgroundOptions, std::vector<int>{0});
    EXPECT_EQ(BuiltFile::Read(PreviewPath()).Value("BackGroundSet"), platform::PropValue(QString("1")));
}

// Checks before the busy flag: nothing written, IsBusy and IsPreviewMode as they were.
struct RefusalCase {
    const char* name;
    int photos;
    bool preview;
    bool breakLibrary;
    QStringList removed; // files taken from the program folder
    BuildOutcome outcome;
};

// The fixture starts each case with a complete program folder, and the case then breaks one thing
// in it.
class BuilderRefusal : public BuilderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BuilderRefusal, ChecksComeBeforeAnyWork)
{
    const RefusalCase& c = GetParam();
    AddPhotos(c.photos);
    if (c.breakLibrary) {
        // One added byte is enough to change the checksum of the library.
        ASSERT_TRUE(WriteAll(model.Env.D3dxDllPath, library + "x"));
    }
    QStringList missing;
    for (const QString& name : c.removed) {
        ASSERT_TRUE(QFile::remove(appDir + name));
        // Collected with full paths in the order of removal, which has to be the order in which
        // the message lists them.
        missing << appDir + name;
    }
    // The same function serves builds and previews, and this flag picks between them. It is kept
    // to check that a refusal does not alter it.
    model.Editor.IsPreviewMode = c.preview;
    const BuildResult r = PreviewScreenSaver(model, prompter, host, libraryCrc);
    EXPECT_EQ(r.Outcome, c.outcome);
    EXPECT_EQ(model.Editor.IsPreviewMode, c.preview);
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(prompter.saveRequests.empty());
    EXPECT_TRUE(prompter.opened.isEmpty());
    EXPECT_TRUE(host.finishes.empty());
    // The checks come so early that even the Temp folder has not been made.
    EXPECT_FALSE(QFileInfo::exists(appDir + "Temp"));
    if (c.outcome == BuildOutcome::LibraryBroken) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, model.Env.D3dxDllPath + " 丢失或损坏，请重新安装程序");
        EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::None);
    } else if (c.outcome == BuildOutcome::PlayerMissing) {
        // Each missing file by its path, and where the player's files belong.
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString& text = prompter.messages[0].text;
        EXPECT_TRUE(text.startsWith("缺少播放程序的文件：\r" + missing.join('\r') + "\r")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("请把它们放到程序文件夹：\r" + appDir)) << text.toStdString();
    } else {
        // Too few photos are reported by the outcome alone, so the caller has to tell the user.
        EXPECT_TRUE(prompter.messages.empty());
    }
}

// A library that is there but changed gives LibraryBroken, while one that is absent counts as a
// missing player file. The last case removes two files and expects both in a single message.
INSTANTIATE_TEST_SUITE_P(
    Builder, BuilderRefusal,
    ::testing::Values(RefusalCase{"one_photo", 1, false, false, {}, BuildOutcome::NeedsTwoPhotos},
                      RefusalCase{"library_changed", 2, false, true, {}, BuildOutcome::LibraryBroken},
                      RefusalCase{"build_without_library", 2, false, false, {"d3dx9_42.dll"}, BuildOutcome::PlayerMissing},
                      RefusalCase{"build_without_player", 2, false, false, {"Kovex.bfq"}, BuildOutcome::PlayerMissing},
                      RefusalCase{"preview_without_player", 2, true, false, {"Kovex.bfq"}, BuildOutcome::PlayerMissing},
                      RefusalCase{"preview_without_both", 2, true, false, {"Kovex.bfq", "d3dx9_42.dll"},
                                  BuildOutcome::PlayerMissing}),
    [](const auto& info) { return std::string(info.param.name); });

// A preview the desktop cannot start is not reported as started.
TEST_F(BuilderTest, APreviewTheDesktopCannotStartSaysSo)
{
    prompter.openSucceeds = false;
    const BuildResult r = Preview();
    EXPECT_EQ(r.Outcome, BuildOutcome::NotStarted);
    // The desktop was asked exactly once, with the preview file, before the failure was reported.
    EXPECT_EQ(prompter.opened, QStringList{PreviewPath()});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "无法启动预览文件：\r" + PreviewPath());
    EXPECT_FALSE(model.Editor.IsBusy);
}

TEST_F(BuilderTest, LibraryCheckUsesTheProgramsConstantByDefault)
{
    // Set by hand because the test calls the function directly, to leave out the checksum
    // argument.
    model.Editor.IsPreviewMode = true;
    // The library of the fixture is not the real one, so it fails against the built-in checksum.
    // This is why the other tests pass their own.
    EXPECT_EQ(PreviewScreenSaver(model, prompter, host).Outcome, BuildOutcome::LibraryBroken);
}

} // namespace

namespace {

struct NameCase {
    const char* name;
    const char* proposed;
};

class ProposedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedName, StaysAFileNameInTheOutputFolder)
{
    EXPECT_EQ(builder::ProposedFileName(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().proposed));
}

// Slashes become underscores, so the name cannot lead out of the folder. Dots are kept inside a
// name, but a name that is nothing but "." or ".." is replaced whole, as it would mean a folder. A
// backslash is an ordinary character here and stays, and an empty name stays empty.
INSTANTIATE_TEST_SUITE_P(Rows, ProposedName,
                         ::testing::Values(NameCase{"海边", "海边"}, NameCase{"a/b", "a_b"},
                                           NameCase{"../../etc/passwd", ".._.._etc_passwd"}, NameCase{"..", "__"},
                                           NameCase{".", "_"}, NameCase{"a.b", "a.b"}, NameCase{"", ""},
                                           NameCase{"back\\slash", "back\\slash"}));

TEST_F(BuilderTest, TheSaveDialogIsOfferedASafeName)
{
    // Six characters, a NUL and an x make 8. The two slashes and the NUL each turn into an
    // underscore, which gives ".._up__x".
    model.Settings.TxtSetting[0] = QStringLiteral("../up/") + QChar(0) + QStringLiteral("x");
    Build(QString()); // cancelled
    ASSERT_EQ(prompter.saveRequests.size(), 1u);
    EXPECT_EQ(prompter.saveRequests.front().fileName, ".._up__x");
    // Cleaning applies to the proposal alone; the size of 8 shows that the NUL and the text after
    // it are still in the setting.
    EXPECT_EQ(model.Settings.TxtSetting[0].size(), 8) << "the name itself is left as typed";
}

} // namespace
