/*
 * Checks what happens to a file that already stands where a screensaver is to be written. The
 * first tests call ConfirmReplaceFile directly with scripted answers; the others run whole
 * previews and builds through the fixture. Hooks in the file layer make a chosen write or replace
 * step fail, after which the old file, the folder, the messages and the editor's flags are
 * compared with what they should be. The hooks are global, so each test that sets one takes it
 * away before its checks.
 */
#include "BuilderFixture.h"
#include "HangGuard.h"
#include "platform/FileBytes.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace buildertest;
using platform::MsgResult;

namespace {

// Holds a lock on a file as another program using it would.
class FileInUse {
public:
    // The lock belongs to this open file and not to the process, so it also stands in the way of
    // code in the same test program; an ordinary fcntl lock would not. A read lock suits the
    // read-only handle, and it covers the whole file because the length is left at 0. It lasts
    // until file_ is closed.
    explicit FileInUse(const QString& path) : file_(path)
    {
        if (file_.open(QIODevice::ReadOnly)) {
            struct flock lock = {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            locked_ = ::fcntl(file_.handle(), F_OFD_SETLK, &lock) == 0;
        }
    }
    // The tests assert this first, because without the lock the file would be an ordinary one and
    // the case would check something else.
    bool locked() const { return locked_; }

private:
    QFile file_;
    bool locked_ = false;
};

enum class Existing { None, Plain, ReadOnly, InUse, Pipe, LinkToPipe };

bool IsPipe(const QString& path)
{
    // stat follows links, so a link to a pipe counts as a pipe as well.
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

struct ConfirmCase {
    const char* name;
    Existing existing;
    // The replies in the order in which the messages appear: first to the question, then to the
    // note.
    std::vector<MsgResult> answers;
    bool result;
    int messages;       // questions and notes shown
    bool fileRemains; // the question deletes nothing: the writer replaces the file later
};

class ConfirmReplace : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ConfirmReplace, AsksBeforeReplacingAndTellsWhenItCannot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("屏保.scr");
    const ConfirmCase& c = GetParam();
    const bool pipe = c.existing == Existing::Pipe || c.existing == Existing::LinkToPipe;
    if (c.existing != Existing::None && !pipe) {
        ASSERT_TRUE(WriteAll(path, "old"));
    }
    if (c.existing == Existing::ReadOnly) {
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    // Declared out here so that the lock is held until the end of the test, and filled only after
    // the file has been written.
    std::optional<FileInUse> inUse;
    if (c.existing == Existing::InUse) {
        inUse.emplace(path);
        ASSERT_TRUE(inUse->locked());
    }
    if (pipe) {
        // For the link case the pipe gets a name of its own and the path under test only leads to
        // it.
        const QString fifo = c.existing == Existing::Pipe ? path : dir.filePath("pipe");
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (c.existing == Existing::LinkToPipe) {
            ASSERT_TRUE(QFile::link(fifo, path));
        }
    }
    ScriptedPrompter prompter;
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    {
        // Opening a pipe for reading normally waits until someone opens it for writing, so a wrong
        // check could stop here for good. The guard covers only this call.
        HangGuard guard(std::string("confirming the replace: ") + c.name);
        EXPECT_EQ(ConfirmReplaceFile(path, prompter), c.result);
    }
    ASSERT_EQ(static_cast<int>(prompter.messages.size()), c.messages);
    // The question comes first. The note follows only when the answer was yes but the file cannot
    // be replaced, so a count of 2 implies both.
    if (c.messages >= 1) {
        EXPECT_EQ(prompter.messages[0].text, "文件 '屏保.scr' 已经存在，要替换为新的文件吗？");
        EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(prompter.messages[0].buttons, platform::MsgButtons::YesNo);
    }
    if (c.messages == 2) {
        EXPECT_EQ(prompter.messages[1].text, "无法替换 '屏保.scr'，文件可能正在使用中");
        EXPECT_EQ(prompter.messages[1].icon, platform::MsgIcon::Information);
        EXPECT_EQ(prompter.messages[1].buttons, platform::MsgButtons::Ok);
    }
    EXPECT_EQ(QFile::exists(path), c.fileRemains);
    // The content of a pipe must not be read for comparison, as that could block; its kind is
    // checked instead.
    if (pipe) {
        EXPECT_TRUE(IsPipe(path)) << "a pipe is no file to replace";
    } else if (c.fileRemains) {
        EXPECT_EQ(ReadAll(path), "old") << "the answer replaces nothing yet";
    }
}

// Without a file nothing is asked and the result is true. The read-only, locked and pipe cases are
// still asked about first, and fail only after Yes.
INSTANTIATE_TEST_SUITE_P(
    Builder, ConfirmReplace,
    ::testing::Values(ConfirmCase{"no_file", Existing::None, {}, true, 0, false},
                      ConfirmCase{"answer_no", Existing::Plain, {MsgResult::No}, false, 1, true},
                      ConfirmCase{"answer_yes", Existing::Plain, {MsgResult::Yes}, true, 1, true},
                      ConfirmCase{"read_only", Existing::ReadOnly, {MsgResult::Yes, MsgResult::Ok}, false, 2, true},
                      ConfirmCase{"in_use", Existing::InUse, {MsgResult::Yes, MsgResult::Ok}, false, 2, true},
                      ConfirmCase{"link_to_a_pipe", Existing::LinkToPipe, {MsgResult::Yes, MsgResult::Ok}, false, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfirmReplaceFolder, AFolderIsNoFileToReplace)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The result is true without a question, as if nothing stood there.
    EXPECT_TRUE(ConfirmReplaceFile(dir.path(), prompter));
    EXPECT_TRUE(prompter.messages.empty());
}

// A named pipe given as the file to replace is asked about like any file, without waiting for a
// writer, and is then refused: it is no file to replace. Should the check block, a watchdog opens
// the pipe's other end after a while to free it.
TEST(ConfirmReplacePipe, IsAskedAboutWithoutWaitingOnIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe.scr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Guards done, which both threads use. freed is written by the watchdog alone and read only
    // after the join, so it needs no lock.
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool freed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // Gives false only if done is still unset after 10 seconds, which means the call below is
        // stuck.
        if (!doneChanged.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            // Without waiting, the write end of a pipe opens only if someone has the read end open
            // or is waiting to open it. Success therefore proves that the check was stuck on the
            // pipe, and it also lets the check go on.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            freed = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        }
    });
    ScriptedPrompter prompter;
    prompter.answers = {MsgResult::Yes, MsgResult::Ok};
    const bool result = ConfirmReplaceFile(path, prompter);
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so the watchdog cannot miss the change between testing done and
        // going to sleep.
        done = true;
    }
    doneChanged.notify_one();
    watchdog.join();
    EXPECT_FALSE(freed) << "the check waited on the pipe";
    EXPECT_FALSE(result);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, builder::ReplaceQuestionText("pipe.scr"));
    EXPECT_EQ(prompter.messages[1].text, builder::CannotReplaceText("pipe.scr"));
}

// Saving over a read-only, locked or pipe target ends quietly after the note, with the busy flag lowered.
class BuilderTargetKept : public BuilderTest, public ::testing::WithParamInterface<Existing> {};

TEST_P(BuilderTargetKept, EndsTheBuildWithTheNote)
{
    const QString target = appDir + "old.scr";
    std::optional<FileInUse> inUse;
    if (GetParam() == Existing::Pipe) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else {
        // A pipe is made by mkfifo instead, since writing content to one would wait for a reader.
        ASSERT_TRUE(WriteAll(target, "keep me"));
    }
    if (GetParam() == Existing::ReadOnly) {
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    } else if (GetParam() == Existing::InUse) {
        inUse.emplace(target);
        ASSERT_TRUE(inUse->locked());
    }
    prompter.answers = {MsgResult::Yes, MsgResult::Ok};
    BuildResult r;
    {
        HangGuard guard("building onto an existing target");
        r = Build(target);
    }
    EXPECT_EQ(r.Outcome, BuildOutcome::NotReplaced);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, "无法替换 'old.scr'，文件可能正在使用中");
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    if (GetParam() == Existing::Pipe) {
        EXPECT_TRUE(IsPipe(target));
    } else {
        EXPECT_EQ(ReadAll(target), QByteArray("keep me"));
    }
    // The build ended before any work: no finish was reported and no temporary file is left.
    EXPECT_TRUE(host.finishes.empty());
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp"));
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderTargetKept, ::testing::Values(Existing::ReadOnly, Existing::InUse, Existing::Pipe),
                         [](const auto& info) {
                             return std::string(info.param == Existing::ReadOnly ? "read_only"
                                                : info.param == Existing::InUse  ? "locked"
                                                                                 : "named_pipe");
                         });

TEST_F(BuilderTest, ExistingTargetReplacedOnYes)
{
    const QString target = appDir + "old.scr";
    // The old content is a long run of one byte, so leftovers of it would spoil the trailer or the
    // player's bytes read below.
    ASSERT_TRUE(WriteAll(target, QByteArray(900000, 'z')));
    prompter.answers = {MsgResult::Yes};
    ASSERT_EQ(Build(target).Outcome, BuildOutcome::Built);
    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.bytes.left(f.S), player);
}

// Failures after the work began: nothing is left at the target, PropBag is renewed, the busy flag
// lowered, and the user is told when the file could not be written.
struct FailCase {
    const char* name;
    bool preview;
    int failingWrite; // the n-th chunked write fails (0: none)
};

class BuilderFailure : public BuilderTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(BuilderFailure, LeavesNoPartialTarget)
{
    const FailCase& c = GetParam();
    int writes = 0;
    // The hook fails a transfer by returning false. Only writes are counted, because the first
    // test cuts the expression short for other kinds: with failingWrite 2 the first write passes
    // (1 != 2) and the second fails.
    basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
        return kind != basPubicSubs::FileTransfer::Write || ++writes != c.failingWrite;
    });
    const QString target = appDir + "Output/x.scr";
    const BuildResult r = c.preview ? Preview() : Build(target);
    // The hook holds references to local variables, so it must be gone before this function
    // returns, and that includes a return through a failed ASSERT below.
    basPubicSubs::SetFileTransferHook({});
    EXPECT_EQ(r.Outcome, BuildOutcome::Failed);
    EXPECT_FALSE(QFile::exists(c.preview ? PreviewPath() : target));
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp"));
    EXPECT_TRUE(model.PropBag.IsEmpty());
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    // Exactly one message: the target did not exist before, so no question precedes the failure
    // note.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, builder::WriteFailedText(c.preview ? PreviewPath() : target));
    EXPECT_EQ(prompter.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_TRUE(prompter.opened.isEmpty());
    EXPECT_TRUE(host.finishes.empty());
    // Hidden files are listed too, so a temporary file left next to the target would be found.
    EXPECT_EQ(QDir(QFileInfo(c.preview ? PreviewPath() : target).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderFailure,
                         ::testing::Values(FailCase{"texture_write_fails", true, 1},
                                           FailCase{"library_write_fails", false, 2},
                                           FailCase{"settings_write_fails", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replacing a screensaver, on either road: whichever step of writing the new file fails, the old
// file is there byte for byte, no new file is left beside it, and the failure is told.
class BuilderReplaceFailure : public BuilderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BuilderReplaceFailure, KeepsTheOldFileWhole)
{
    const bool preview = GetParam();
    const QString target = preview ? PreviewPath() : appDir + "Output/old.scr";
    const QByteArray old = QByteArray("an older screensaver ") + QByteArray(900000, 'z');
    // Each run needs an empty message list and a new Yes; the preview road may simply not use the
    // answer.
    const auto build = [&] {
        prompter.messages.clear();
        prompter.answers = {MsgResult::Yes};
        return preview ? Preview() : Build(target);
    };
    int writes = 0;
    // A first run without failures counts the writes, so the loop below can fail each one in turn
    // however many the build makes.
    basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
        writes += kind == basPubicSubs::FileTransfer::Write;
        return true;
    });
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    ASSERT_TRUE(WriteAll(target, old));
    ASSERT_NE(build().Outcome, BuildOutcome::Failed);
    const int goodWrites = writes;
    // Guards the loop: with fewer writes than this the hook would hardly be reached and little
    // would be tested.
    ASSERT_GE(goodWrites, 3);
    // The successful run left its own records here, while the loop expects both lists to stay
    // empty.
    host.finishes.clear();
    prompter.opened.clear();

    struct Step {
        // Empty when a write is to fail instead of a replace step.
        std::optional<platform::ReplaceStep> step;
        int write; // the n-th chunked write fails
    };
    std::vector<Step> steps = {{platform::ReplaceStep::Create, 0}, {platform::ReplaceStep::Sync, 0},
                               {platform::ReplaceStep::Rename, 0}};
    for (int n = 1; n <= goodWrites; ++n)
        steps.push_back({std::nullopt, n});
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << (s.step ? int(*s.step) : -1) << ", write " << s.write);
        // The old file is put back for each step, as the successful run before the loop has
        // replaced it.
        ASSERT_TRUE(WriteAll(target, old));
        writes = 0;
        basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
            // For the replace steps s.write is 0, which the counter can't equal after being
            // raised, so all writes go through.
            return kind != basPubicSubs::FileTransfer::Write || ++writes != s.write;
        });
        // An empty optional equals no step, so in the write cases the replace steps are all let
        // through.
        platform::SetReplaceStepHook([&](platform::ReplaceStep step) { return step != s.step; });
        const BuildResult r = build();
        platform::SetReplaceStepHook({});
        basPubicSubs::SetFileTransferHook({});
        EXPECT_EQ(r.Outcome, BuildOutcome::Failed);
        EXPECT_EQ(ReadAll(target), old);
        // The target must be the only file in its folder; a half-written new file beside it would
        // appear here.
        EXPECT_EQ(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(target).fileName()});
        ASSERT_FALSE(prompter.messages.empty());
        // The last message is taken because on the build road the question about replacing comes
        // before it.
        EXPECT_EQ(prompter.messages.back().text, builder::WriteFailedText(target));
        EXPECT_FALSE(model.Editor.IsBusy);
        EXPECT_TRUE(model.PropBag.IsEmpty());
        EXPECT_TRUE(prompter.opened.isEmpty());
        EXPECT_TRUE(host.finishes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderReplaceFailure, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "preview" : "build"); });

TEST_F(BuilderTest, PackageShorterThanItsIndexFailsThePreview)
{
    // Leaves 374 bytes, so the package ends before the data its index promises.
    ASSERT_TRUE(QFile::resize(appDir + "gmi.src", 64 + 300 + 10));
    EXPECT_EQ(Preview().Outcome, BuildOutcome::Failed);
    EXPECT_FALSE(QFile::exists(PreviewPath()));
    EXPECT_FALSE(model.Editor.IsBusy);
}

// An append that fails midway cuts the file back to what it was.
TEST_F(BuilderTest, FailedAppendCutsTheTargetBack)
{
    const QString target = appDir + "t.scr";
    ASSERT_TRUE(WriteAll(target, player));
    model.Pack.PackCount = 1;
    model.Pack.PackPaths.ReDim(1, 1);
    model.Pack.PackKeys.ReDim(1, 1);
    model.Pack.PackSizes.ReDim(1, 1);
    // The texture from the package is appended before the listed files, so bytes have already been
    // written when this missing file stops the append, and they have to be cut off again.
    model.Pack.PackPaths[1] = appDir + "missing.dll";
    model.Pack.PackKeys[1] = "d3DFile";
    EXPECT_FALSE(AppendPackedResources(model, target, QString(), nullptr));
    EXPECT_EQ(ReadAll(target), player);
}

TEST_F(BuilderTest, AppendShowsProgressOnlyWithACaption)
{
    const QString target = appDir + "t.scr";
    ASSERT_TRUE(WriteAll(target, player));
    model.Pack.PackCount = 2;
    for (auto* a : {&model.Pack.PackPaths, &model.Pack.PackKeys})
        a->ReDim(1, 2);
    model.Pack.PackSizes.ReDim(1, 2);
    // The same library is packed twice under two keys; only the keys have to differ.
    model.Pack.PackPaths[1] = model.Pack.PackPaths[2] = model.Env.D3dxDllPath;
    model.Pack.PackKeys[1] = "a";
    model.Pack.PackKeys[2] = "b";
    ASSERT_TRUE(AppendPackedResources(model, target, "打包", &host));
    ASSERT_EQ(host.progress.size(), 2u);
    // Progress is the share of the list that is done: 1 of 2 gives 50, 2 of 2 gives 100, each with
    // the caption passed in.
    EXPECT_EQ(host.progress[0], std::make_pair(50.0f, QString("打包")));
    EXPECT_EQ(host.progress[1], std::make_pair(100.0f, QString("打包")));
    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.Resource("b"), library);
    // The texture comes first, then "a", so "b" starts after one texture and one library.
    EXPECT_EQ(f.Long("b_OffSet"), rainbow.size() + library.size());
}

} // namespace

// The player and the library the build reads can never become its target.
class BuilderInputTarget : public BuilderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuilderInputTarget, IsRefusedAndKept)
{
    const QString target = appDir + GetParam();
    const QByteArray before = ReadAll(target);
    // Makes sure the input file is there, since comparing two failed reads would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    // Only the note has to be answered: an input of the build is refused outright, without the
    // question whether to replace it.
    prompter.answers = {MsgResult::Ok};
    const BuildResult r = Build(target);
    EXPECT_EQ(r.Outcome, BuildOutcome::NotReplaced);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("无法替换 '") + GetParam() + QStringLiteral("'，文件可能正在使用中"));
    EXPECT_EQ(ReadAll(target), before);
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(host.finishes.empty());
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderInputTarget, ::testing::Values("Kovex.bfq", "d3dx9_42.dll"),
                         [](const auto& info) { return std::string(info.param[0] == 'K' ? "player" : "library"); });

// The built file is a copy of the player: it takes the player's permissions, on either road.
class BuilderPlayerCopy : public BuilderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BuilderPlayerCopy, TakesThePlayersPermissions)
{
    // An uncommon set, with group execute but nothing for others, so default permissions of a new
    // file would not match by chance.
    const QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(appDir + "Kovex.bfq", perms));
    const QString target = GetParam() ? PreviewPath() : appDir + "Output/x.scr";
    const BuildResult r = GetParam() ? Preview() : Build(target);
    ASSERT_EQ(r.Outcome, GetParam() ? BuildOutcome::Previewed : BuildOutcome::Built);
    // Qt reports the rights of the current user in separate flags besides those of the owner. They
    // depend on who runs the test, so they are masked out before comparing.
    EXPECT_EQ(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              perms);
    EXPECT_FALSE(QFile::exists(appDir + "Temp/Kovex.bfq.Tmp"));
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderPlayerCopy, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "preview" : "build"); });
