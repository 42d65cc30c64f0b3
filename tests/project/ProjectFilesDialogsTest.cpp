// Saving and opening through the dialogs: the requests, the refusals, the order of the steps and
// a save that fails part-way.
#include "ProjectTestSupport.h"

#include "platform/FileBytes.h"
#include "platform/FileReplace.h"
#include "project/AutoSave.h"
#include "project/ProjectFiles.h"
#include "project/PropertyBagFiles.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using platform::MsgResult;

// Drives saving, opening, re-saving and autosaving of a project with scripted answers in place of
// dialogs. File names and answers are queued in the prompter before the call; afterwards the
// prompter holds the requests and messages, the host holds the steps asked of it, and the file on
// disk is read back into a second model through the property bag. Failures are forced by hooks on
// file transfer and file replacement, which outlast a test and so are cleared after it. A save has
// to leave the property bag empty, whether it works or not.
class ProjectDialogs : public ProjectFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the lines below use its folder and model. Both photo
        // files are really written, so a check for missing files has nothing to remove when a
        // saved project is opened again.
        ProjectFolderTest::SetUp();
        m.Settings.TxtSetting[0] = "假日";
        AddPhoto(m, dir.filePath("1.jpg"), "第一张");
        AddPhoto(m, dir.filePath("2.jpg"));
        WriteFile(dir.filePath("1.jpg"), "jpg");
        WriteFile(dir.filePath("2.jpg"), "jpg");
    }
    void TearDown() override
    {
        // Hooks set by the tests capture local variables by reference, so one left in place would
        // use them after they are gone.
        basPubicSubs::SetFileTransferHook({});
        platform::SetReplaceStepHook({});
    }

    QString SaveAs(const QString& name)
    {
        const QString path = dir.filePath(name);
        prompter.files.push_back(path);
        SaveProject(m, prompter, host);
        return path;
    }
};

TEST_F(ProjectDialogs, SaveAsksWithTheProjectDialogAndRemembersTheFile)
{
    const QString path = SaveAs("holiday.kvx");
    ASSERT_EQ(prompter.saveRequests.size(), 1);
    const auto& r = prompter.saveRequests[0];
    EXPECT_EQ(r.title, "保存屏幕保护设置为……");
    EXPECT_EQ(r.filter, "屏幕保护配置文件(*.kvx)");
    EXPECT_EQ(r.initialDir, m.Env.AppDir + "Project");
    EXPECT_EQ(r.fileName, "假日");
    EXPECT_EQ(r.defaultSuffix, "kvx");
    EXPECT_EQ(m.Editor.CurrentProjectFile, path);
    EXPECT_TRUE(m.PropBag.IsEmpty());

    AppModel back;
    // A fresh model starts with settings-only loading on; it has to be off before the photo
    // captions can be checked.
    back.Editor.IsSettingsOnlyLoad = false;
    ASSERT_TRUE(basPropertyBag::LoadBagFromFile(back, path));
    ASSERT_TRUE(LoadProjectFromBag(back));
    EXPECT_EQ(back.Photos.ImgCaption[1], "第一张");
    EXPECT_EQ(back.Settings.TxtSetting[0], "假日");
}

class AutoSaveNames : public ProjectDialogs, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoSaveNames, RefusesTheAutosaveFileInAnyLetterCase)
{
    const QString path = SaveAs(GetParam());
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, "请选择另一个文件名来保存设置。");
    EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Information);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m.Editor.CurrentProjectFile, "");
    EXPECT_FALSE(host.calls.contains("ConfirmReplaceFile"));
}

// The last spelling has a doubled slash and a dot folder, so the path has to be cleaned before it
// is compared, not just compared without letter case.
INSTANTIATE_TEST_SUITE_P(Spellings, AutoSaveNames,
                         ::testing::Values("Project/AutoSave.kvx", "project/autosave.kvx", "PROJECT/AUTOSAVE.KVX",
                                           "Project//./AutoSave.kvx"));

TEST_F(ProjectDialogs, SaveNeedsTwoPhotos)
{
    // The host answers the photo check, so the save is refused before the dialog opens although
    // the model holds two photos.
    host.twoPhotos = false;
    SaveAs("x.kvx");
    EXPECT_TRUE(prompter.saveRequests.isEmpty());
}

TEST_F(ProjectDialogs, SaveStopsWhenTheFileMayNotBeReplaced)
{
    host.mayReplace = false;
    const QString path = SaveAs("x.kvx");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(m.Editor.CurrentProjectFile, "");
}

TEST_F(ProjectDialogs, SaveDuringAutosaveKeepsTheCurrentFile)
{
    m.Editor.CurrentProjectFile = "/kept.kvx";
    // The flag makes the save write the file without adopting its path as the current project.
    m.Editor.IsAutoSaving = true;
    const QString path = SaveAs("x.kvx");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(m.Editor.CurrentProjectFile, "/kept.kvx");
}

TEST_F(ProjectDialogs, CancelledSaveWritesNothing)
{
    SaveProject(m, prompter, host);
    EXPECT_EQ(prompter.saveRequests.size(), 1);
    EXPECT_EQ(m.Editor.CurrentProjectFile, "");
    EXPECT_TRUE(m.PropBag.IsEmpty());
}

TEST_F(ProjectDialogs, AFailedSaveLeavesTheOldFileWhole)
{
    // A project large enough to be written in several chunks.
    for (int i = 3; i <= 4000; ++i)
        AddPhoto(m, dir.filePath(QString("%1.jpg").arg(i)), QString("说明文字 %1 ").repeated(8).arg(i), "标题");
    const QString path = dir.filePath("big.kvx");
    const QByteArray old = "old project bytes";
    WriteFile(path, old);
    int writes = 0;
    // Returning false makes the transfer fail. Reads pass without being counted; the first write
    // goes through, and the second and later ones fail, which leaves the save part-way.
    basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
        return kind != basPubicSubs::FileTransfer::Write || ++writes < 2;
    });
    EXPECT_FALSE(SaveProjectToFile(m, path));
    // This proves that the project needed more than one chunk; with a single write the failure
    // would not be part-way.
    EXPECT_GE(writes, 2);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(m.PropBag.IsEmpty());

    // The same save works once the hook is gone, so the failed attempt did not harm the model. The
    // count is 4000: two photos from SetUp and 3998 from the loop.
    basPubicSubs::SetFileTransferHook({});
    EXPECT_TRUE(SaveProjectToFile(m, path));
    AppModel back;
    back.Editor.IsSettingsOnlyLoad = false;
    ASSERT_TRUE(basPropertyBag::LoadBagFromFile(back, path));
    ASSERT_TRUE(LoadProjectFromBag(back));
    EXPECT_EQ(back.Photos.NowI, 4000);
}

struct SaveFailureCase {
    const char* name;
    bool hadProjectFile; // a project file was current before this save
    bool targetExists;   // the chosen file exists (the write fails); else its folder is missing
};

class SaveFailures : public ProjectDialogs, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailures, AreReportedAndTheProjectDoesNotCountAsSaved)
{
    const SaveFailureCase& c = GetParam();
    const QString previous = c.hadProjectFile ? dir.filePath("current.kvx") : QString();
    m.Editor.CurrentProjectFile = previous;
    // One case fails because no folder is there to hold the file, the other because the hook turns
    // down the first write.
    const QString target = c.targetExists ? dir.filePath("full-disk.kvx") : dir.filePath("no/such/folder/x.kvx");
    if (c.targetExists)
        WriteFile(target, "old bytes");
    basPubicSubs::SetFileTransferHook(
        [](basPubicSubs::FileTransfer kind, int64_t, int64_t) { return kind != basPubicSubs::FileTransfer::Write; });
    prompter.files = {target};
    SaveProject(m, prompter, host);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, projectfiles::SaveFailedText(target));
    EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(m.Editor.CurrentProjectFile, previous);
    EXPECT_TRUE(m.PropBag.IsEmpty());
    if (c.targetExists) {
        EXPECT_EQ(ReadFile(target), "old bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailures,
                         ::testing::Values(SaveFailureCase{"first_save_write_fails", false, true},
                                           SaveFailureCase{"save_as_write_fails", true, true},
                                           SaveFailureCase{"first_save_no_folder", false, false},
                                           SaveFailureCase{"save_as_no_folder", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Save as" over an existing project, the question answered Yes: whichever step of writing the new
// file fails, the old one is there byte for byte with nothing beside it, and the user is told.
TEST_F(ProjectDialogs, SaveAsOverAnExistingFileKeepsItWholeWhicheverStepFails)
{
    for (int i = 3; i <= 4000; ++i) // written in several chunks
        AddPhoto(m, dir.filePath(QString("%1.jpg").arg(i)), QString("说明文字 %1 ").repeated(8).arg(i), "标题");
    QDir(dir.path()).mkdir("saves");
    const QString target = dir.filePath("saves/holiday.kvx");
    const QByteArray old = QByteArray("the old project ") + QByteArray(70000, 'o');
    // The host puts its replace question to this prompter, so the question uses up the queued Yes
    // and appears as the first message.
    host.asksToReplace = &prompter;
    // An empty step differs from each real one, so create, sync and rename are let through. A
    // write of 0 means that no write fails, because the count starts at 1.
    struct Row {
        const char* name;
        std::optional<platform::ReplaceStep> step;
        int write; // the n-th chunked write fails
    };
    const Row rows[] = {{"create", platform::ReplaceStep::Create, 0},
                        {"first write", std::nullopt, 1},
                        {"second write", std::nullopt, 2},
                        {"sync", platform::ReplaceStep::Sync, 0},
                        {"rename", platform::ReplaceStep::Rename, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WriteFile(target, old);
        m.Editor.CurrentProjectFile.clear();
        prompter.messages.clear();
        prompter.answers = {MsgResult::Yes};
        prompter.files = {target};
        int writes = 0;
        // Just the write with the row's number fails: for 2 the first passes and the second is
        // refused.
        basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
            return kind != basPubicSubs::FileTransfer::Write || ++writes != r.write;
        });
        platform::SetReplaceStepHook([&](platform::ReplaceStep step) { return step != r.step; });
        SaveProject(m, prompter, host);
        platform::SetReplaceStepHook({});
        basPubicSubs::SetFileTransferHook({});
        EXPECT_EQ(ReadFile(target), old);
        // Hidden files are listed too, so a temporary file left behind would show up here.
        EXPECT_EQ(QDir(dir.filePath("saves")).entryList(QDir::Files | QDir::Hidden), QStringList{"holiday.kvx"});
        ASSERT_EQ(prompter.messages.size(), 2);
        EXPECT_EQ(prompter.messages[0].text, builder::ReplaceQuestionText("holiday.kvx"));
        EXPECT_EQ(prompter.messages[1].text, projectfiles::SaveFailedText(target));
        EXPECT_EQ(m.Editor.CurrentProjectFile, "");
    }
    // The last round has no hooks: the replace question is then the one message and the new
    // project takes the old one's place.
    prompter.messages.clear();
    prompter.answers = {MsgResult::Yes};
    prompter.files = {target};
    SaveProject(m, prompter, host);
    EXPECT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(m.Editor.CurrentProjectFile, target);
    AppModel back;
    back.Editor.IsSettingsOnlyLoad = false;
    ASSERT_TRUE(basPropertyBag::LoadBagFromFile(back, target));
    ASSERT_TRUE(LoadProjectFromBag(back));
    EXPECT_EQ(back.Photos.NowI, 4000);
}

// Open re-saves the current project first; when that fails the user is told and the project
// counts as never saved: the save prompt decides whether it is given up for the one opened.
TEST_F(ProjectDialogs, OpenTellsWhenTheCurrentProjectCannotBeSavedFirstAndAsks)
{
    struct Row {
        const char* name;
        MsgResult answer;
        bool opens;       // the open dialog is shown
        bool asksForName; // the save dialog is shown
    };
    // Cancel ends the open, and No goes on to the open dialog. Yes leads to the save dialog, which
    // is cancelled because no file name is queued, so the open dialog is not reached.
    const Row rows[] = {{"cancel", MsgResult::Cancel, false, false},
                        {"no", MsgResult::No, true, false},
                        {"yes", MsgResult::Yes, false, true}};
    const QString current = dir.filePath("gone/current.kvx");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The failed re-save drops the current file name, so it is set anew for each row.
        m.Editor.CurrentProjectFile = current;
        prompter.messages.clear();
        prompter.openRequests.clear();
        prompter.saveRequests.clear();
        prompter.answers = {MsgResult::Ok, r.answer};
        OpenProject(m, prompter, host);
        ASSERT_EQ(prompter.messages.size(), 2);
        EXPECT_EQ(prompter.messages[0].text, projectfiles::SaveFailedText(current));
        EXPECT_EQ(prompter.messages[1].text, m.Editor.SavePromptText);
        EXPECT_EQ(prompter.messages[1].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(prompter.openRequests.size(), r.opens ? 1 : 0);
        EXPECT_EQ(prompter.saveRequests.size(), r.asksForName ? 1 : 0);
        EXPECT_EQ(m.Photos.NowI, 2); // the open dialog was cancelled: nothing was cleared
    }
}

TEST_F(ProjectDialogs, ARefusedOpenLeavesNoFileToResaveOver)
{
    const QString project = dir.filePath("a.kvx");
    ASSERT_TRUE(SaveProjectToFile(m, project));
    const QByteArray saved = ReadFile(project);
    m.Editor.CurrentProjectFile = project;
    const QString garbage = dir.filePath("garbage.kvx");
    WriteFile(garbage, QByteArray(1000, '\xA7'));
    // Here the host's clearing leaves the current file name alone, so the empty name below has to
    // come from OpenProject itself. If the old name stayed, the next re-save could write an
    // emptied project over the good file.
    host.clearKeepsProjectFile = true;
    prompter.files = {garbage};
    OpenProject(m, prompter, host);
    EXPECT_EQ(m.Editor.CurrentProjectFile, "");
    EXPECT_FALSE(ResaveProject(m, true));
    EXPECT_EQ(ReadFile(project), saved);
}

TEST_F(ProjectDialogs, OpenAsksToSaveAnUnsavedProjectFirst)
{
    // After the Yes and the save the open ends; no open dialog follows.
    prompter.answers = {MsgResult::Yes};
    prompter.files = {dir.filePath("saved.kvx")};
    OpenProject(m, prompter, host);
    ASSERT_GE(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, m.Editor.SavePromptText);
    EXPECT_EQ(prompter.messages[0].buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_EQ(prompter.saveRequests.size(), 1);
    EXPECT_TRUE(prompter.openRequests.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("saved.kvx")));

    // A second prompter starts with empty records. The current file name is cleared because the
    // save above has set it.
    ScriptedPrompter cancel;
    cancel.answers = {MsgResult::Cancel};
    m.Editor.CurrentProjectFile.clear();
    OpenProject(m, cancel, host);
    EXPECT_TRUE(cancel.openRequests.isEmpty());
    EXPECT_TRUE(cancel.saveRequests.isEmpty());
}

TEST_F(ProjectDialogs, OpenLoadsTheChosenProjectInOrder)
{
    const QString path = dir.filePath("a.kvx");
    // The sound is muted in the file and then not in memory, so finding it muted at the end proves
    // that the value came from the file.
    m.Settings.MuteSound = true;
    ASSERT_TRUE(SaveProjectToFile(m, path));
    m.Settings.MuteSound = false;
    // This file does not exist yet; the re-save creates it before the photos are cleared, while
    // the project is still whole.
    m.Editor.CurrentProjectFile = dir.filePath("current.kvx");

    prompter.files = {path};
    OpenProject(m, prompter, host);
    ASSERT_EQ(prompter.openRequests.size(), 1);
    EXPECT_EQ(prompter.openRequests[0].title, "打开屏幕保护配置文件");
    EXPECT_EQ(prompter.openRequests[0].filter, "屏幕保护配置文件(*.kvx)");
    EXPECT_EQ(prompter.openRequests[0].initialDir, m.Env.AppDir + "Project");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("current.kvx"))) << "the open project is re-saved first";
    EXPECT_EQ(host.calls,
              QStringList({"ClearPhotos", "ClearMusic", "ShowSettings", "ClearPhotoFrame", "BuildThumbnails"}));
    EXPECT_TRUE(host.loadingWhileShown);
    EXPECT_EQ(m.Editor.CurrentProjectFile, path);
    EXPECT_TRUE(m.Settings.MuteSound);
    EXPECT_EQ(m.Photos.NowI, 2);
    EXPECT_FALSE(m.Editor.IsLoading);
    EXPECT_TRUE(m.Editor.EnableListClick);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

struct BadFile {
    const char* name;
    QByteArray (*bytes)(AppModel&);
};

QByteArray Garbage(AppModel&) { return QByteArray(1000, '\xA7'); }
QByteArray TextFile(AppModel&) { return QByteArray("Dies ist keine Projektdatei.\n").repeated(30); }
// Keeps the first two thirds of a real image: 900 bytes would be cut to 600. The bag is emptied so
// that the model goes on as if nothing had been stored.
QByteArray Truncated(AppModel& m)
{
    StoreProjectToBag(m);
    const QByteArray image = m.PropBag.Contents();
    m.PropBag.Clear();
    return image.left(image.size() * 2 / 3);
}
// A well-formed set without entries, so the refusal has to come from the missing project keys and
// not from the file format.
QByteArray EmptySet(AppModel&) { return platform::PropertySet().Contents(); }
// Copies a whole project entry by entry but leaves out TimeInterval, so a single missing key has
// to be enough for a refusal.
QByteArray MissingKey(AppModel& m)
{
    StoreProjectToBag(m);
    platform::PropertySet out;
    for (const auto& e : m.PropBag.Entries())
        if (e.key != "TimeInterval")
            out.Write(e.key, e.value);
    m.PropBag.Clear();
    return out.Contents();
}

class RefusedFiles : public ProjectDialogs, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFiles, AreRefusedWithAMessageAndTheSettingsKept)
{
    const QString path = dir.filePath(GetParam().name);
    // The file is built before the settings change below, so a value taken over from a partly
    // readable file would show as a difference.
    WriteFile(path, GetParam().bytes(m));
    m.Editor.CurrentProjectFile = "";
    m.Settings.TimeInterval = 33.0f;
    m.Settings.TxtTime = "33";
    m.Settings.MuteSound = true;
    const ProjectSettings settings = m.Settings;
    prompter.answers = {MsgResult::No};
    prompter.files = {path};
    OpenProject(m, prompter, host);
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].text, projectfiles::RefusedFileText());
    EXPECT_EQ(m.Editor.CurrentProjectFile, "");
    EXPECT_EQ(m.Settings.TimeInterval, settings.TimeInterval);
    EXPECT_EQ(m.Settings.MuteSound, settings.MuteSound);
    EXPECT_EQ(m.Settings.BackGroundSet, settings.BackGroundSet);
    EXPECT_EQ(m.Photos.NowI, 0); // the project was cleared before the file was read
    EXPECT_FALSE(m.Editor.IsLoading);
    // The thumbnails are rebuilt after a refusal too, as the photo list is empty by then.
    EXPECT_EQ(host.calls.last(), "BuildThumbnails");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFiles,
                         ::testing::Values(BadFile{"garbage.kvx", Garbage}, BadFile{"text.kvx", TextFile},
                                           BadFile{"truncated.kvx", Truncated}, BadFile{"empty_set.kvx", EmptySet},
                                           BadFile{"missing_key.kvx", MissingKey}),
                         [](const auto& info) { return QFileInfo(info.param.name).baseName().toStdString(); });

TEST_F(ProjectDialogs, AutosaveWritesTheWholeProjectBesideTheProjects)
{
    m.Editor.CurrentProjectFile = "/mine.kvx";
    ASSERT_TRUE(WriteAutoSave(m));
    EXPECT_EQ(AutoSaveFilePath(m), m.Env.AppDir + "Project/AutoSave.kvx");
    EXPECT_FALSE(m.Editor.IsAutoSaving);
    EXPECT_EQ(m.Editor.CurrentProjectFile, "/mine.kvx");
    AppModel back;
    back.Editor.IsSettingsOnlyLoad = false;
    ASSERT_TRUE(basPropertyBag::LoadBagFromFile(back, AutoSaveFilePath(m)));
    ASSERT_TRUE(LoadProjectFromBag(back));
    EXPECT_EQ(back.Photos.NowI, 2);

    // A single photo is too few: nothing is written and the call reports false.
    AppModel one;
    one.Env.AppDir = dir.path() + "/one/";
    AddPhoto(one, "/a.jpg");
    EXPECT_FALSE(WriteAutoSave(one));
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFilePath(one)));
}

// A short path is a path: "a.kvx" in the working folder is re-saved like any other.
TEST_F(ProjectDialogs, ResaveTakesAShortPath)
{
    // The working folder belongs to the whole process, so the old one is put back before the
    // checks. The re-save has to run before that, as its short path is relative.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteFile("a.kvx", "old");
    m.Editor.CurrentProjectFile = "a.kvx";
    const bool saved = ResaveProject(m, true);
    const QByteArray bytes = ReadFile(dir.filePath("a.kvx"));
    QDir::setCurrent(before);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(platform::ImageLength(bytes).has_value());
}

TEST_F(ProjectDialogs, ResaveSkipsAProjectFileThatIsGone)
{
    m.Editor.CurrentProjectFile = dir.filePath("gone.kvx");
    // With true a project file that is gone is left alone and false comes back; with false it is
    // written anew.
    EXPECT_FALSE(ResaveProject(m, true));
    EXPECT_FALSE(QFileInfo::exists(m.Editor.CurrentProjectFile));
    EXPECT_TRUE(m.PropBag.IsEmpty());
    EXPECT_TRUE(ResaveProject(m, false));
    EXPECT_TRUE(QFileInfo::exists(m.Editor.CurrentProjectFile));
}

} // namespace
