// Replacing a file beside it: the old file stays whole whichever step fails, and what killed
// saves left behind is cleared by the next one, of that file only.
#include "platform/FileReplace.h"

#include "TestPrinters.h"
#include "platform/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>

using platform::FileReplacement;
using platform::ReplaceStep;

namespace {

// Each test gets a temporary folder of its own, so Entries() can be compared with an exact list: a
// new file left behind shows up as an extra name.
class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Hooks set by a test outlive its body, and those used here capture locals by reference.
    // Clearing them here, which also happens after a failed ASSERT, keeps the next test from
    // calling into dead variables.
    void TearDown() override
    {
        platform::SetReplaceStepHook({});
        basPubicSubs::SetFileTransferHook({});
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A failed ASSERT in here ends only Put, not the calling test. Without ageSeconds the file
    // keeps the time of writing, so it counts as new.
    void Put(const QString& name, const QByteArray& content, int ageSeconds = 0) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
        f.close();
        if (ageSeconds > 0) {
            // The first entry is the access time, the second the modification time. Fractions of a
            // second are dropped, so a file is up to one second older than asked, never younger.
            const timeval then[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(Path(name)).constData(), then), 0);
        }
    }
    // The marker tells a file that cannot be opened from an empty one, which gives an empty array.
    static QByteArray Content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList Entries() const
    {
        // New files start with a dot, so without QDir::Hidden a forgotten one would go unseen.
        QStringList e = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        e.sort();
        return e;
    }
    // One replacement of name with content, written through the byte routines.
    bool Replace(const QString& name, const QByteArray& content) const
    {
        FileReplacement r(Path(name));
        // The chain stops at the first failure: Commit is not reached after a failed Create or
        // write, and r then goes out of scope uncommitted.
        return r.Create() && basPubicSubs::WriteFileBytes(content, QString(), 0, &r.File()) && r.Commit();
    }

    QTemporaryDir dir_;
};

TEST_F(FileReplaceTest, ReplacesWholeAndKeepsPermissionsAndLinks)
{
    // The old content is far longer than the new, so any rest of it would show in the comparison.
    Put("p.kvx", QByteArray(5000, 'o'));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("p.kvx")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(Path("p.kvx"), Path("link.kvx")));
    // Saving through the link must change p.kvx. A rename onto the link's own path would put a
    // regular file in its place and leave p.kvx old.
    EXPECT_TRUE(Replace("link.kvx", "new"));
    EXPECT_EQ(Content(Path("p.kvx")), "new");
    EXPECT_TRUE(QFileInfo(Path("link.kvx")).isSymLink());
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("p.kvx")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), (QStringList{"link.kvx", "p.kvx"}));

    EXPECT_TRUE(Replace("fresh.kvx", "made"));
    EXPECT_EQ(Content(Path("fresh.kvx")), "made");
    // A missing parent folder is not created, and a folder is not accepted as the file to replace.
    EXPECT_FALSE(Replace("no/such/folder/x.kvx", "x"));
    QDir(dir_.path()).mkdir("folder");
    EXPECT_FALSE(Replace("folder", "x"));
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

// Names with dots, blanks and Chinese, one at the file system's length limit, and a chain of
// links: each is replaced where it is, and a killed save of it is cleared by the next one.
TEST_F(FileReplaceTest, AnyFileNameIsReplacedAndItsStaleNewFilesCleared)
{
    const QString longName = QString("长").repeated(80) + ".kvx"; // 244 bytes: no room for the suffix
    // The character takes 3 bytes in UTF-8, so the last name has 252 bytes, close to the usual
    // limit of 255. Lengths are therefore compared in encoded bytes, not in characters.
    const QStringList names = {"my trip. 2024 .kvx", "假期 照片.kvx", "..kvx", longName, QString("长").repeated(84)};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Put(name, "old");
        // It is never committed but stays in scope, so its file is still there when Replace runs
        // below. By the time its destructor runs, that file is already gone.
        FileReplacement killed(Path(name)); // its new file stands for one a killed save left
        ASSERT_TRUE(killed.Create());
        const QString leftOver = killed.NewPath();
        EXPECT_EQ(QFileInfo(leftOver).path(), dir_.path());
        EXPECT_LE(QFile::encodeName(QFileInfo(leftOver).fileName()).size(), NAME_MAX);
        // A fresh file could belong to a save still running and would be kept, so this one is set
        // back an hour.
        const timeval then[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(leftOver).constData(), then), 0);
        ASSERT_TRUE(Replace(name, "new"));
        EXPECT_EQ(Content(Path(name)), "new");
        EXPECT_FALSE(QFileInfo::exists(leftOver));
    }
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(Entries(), expected);

    Put("real.kvx", "old");
    ASSERT_TRUE(QFile::link(Path("real.kvx"), Path("first.kvx")));
    ASSERT_TRUE(QFile::link(Path("first.kvx"), Path("second.kvx")));
    // second.kvx leads to first.kvx and that to real.kvx. Following just one link would turn
    // first.kvx into a regular file.
    EXPECT_TRUE(Replace("second.kvx", "through two links"));
    EXPECT_EQ(Content(Path("real.kvx")), "through two links");
    EXPECT_TRUE(QFileInfo(Path("first.kvx")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("second.kvx")).isSymLink());
}

TEST_F(FileReplaceTest, AFailureAtAnyStepLeavesTheOldFileWholeAndNoNewFile)
{
    const QByteArray old = QByteArray("old contents ") + QByteArray(3000, 'x');
    const QByteArray big(3 * basPubicSubs::WriteChunkBytes, 'n'); // written in several chunks
    struct Row {
        const char* name;
        // Empty means that no step fails: a step never equals an empty optional, so the hook
        // returns true each time.
        std::optional<ReplaceStep> failingStep;
        int failingWrite; // 0: none
    };
    const Row rows[] = {
        {"create", ReplaceStep::Create, 0}, {"first write", std::nullopt, 1}, {"last write", std::nullopt, 3},
        {"sync", ReplaceStep::Sync, 0},     {"rename", ReplaceStep::Rename, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Put("p.kvx", old);
        platform::SetReplaceStepHook([&](ReplaceStep step) { return step != r.failingStep; });
        int writes = 0;
        // Returning false fails the transfer. Only writes are counted: for "last write" the counts
        // 1 and 2 pass and 3 fails, while a failingWrite of 0 is never met because counting starts
        // at 1.
        basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
            return kind != basPubicSubs::FileTransfer::Write || ++writes != r.failingWrite;
        });
        EXPECT_FALSE(Replace("p.kvx", big));
        EXPECT_EQ(Content(Path("p.kvx")), old);
        EXPECT_EQ(Entries(), QStringList{"p.kvx"});
    }
}

TEST_F(FileReplaceTest, AnUncommittedReplacementIsRemoved)
{
    Put("p.kvx", "old");
    {
        // The inner block ends without Commit, so the checks after it see what the destructor
        // leaves.
        FileReplacement r(Path("p.kvx"));
        ASSERT_TRUE(r.Create());
        ASSERT_TRUE(QFile::exists(r.NewPath()));
        EXPECT_TRUE(QFileInfo(r.NewPath()).fileName().startsWith(".p.kvx."));
    }
    EXPECT_EQ(Entries(), QStringList{"p.kvx"});
    EXPECT_EQ(Content(Path("p.kvx")), "old");
}

TEST_F(FileReplaceTest, TheNextSaveRemovesOnlyThisFilesStaleNewFiles)
{
    struct Entry {
        const char* name;
        int ageSeconds;
        bool removed;
    };
    // To be removed, a name must be ".p.kvx.", a short run of digits or lower-case letters and
    // ".tmp", with an age above a minute. "1x2y3z" fits; an empty run, eight digits or a further
    // dot in the run do not.
    const Entry entries[] = {
        {".p.kvx.1x2y3z.tmp", 3600, true},       // a killed save of p.kvx
        {".p.kvx.0.tmp", 61 + 5, true},          // just over a minute
        {".p.kvx.abc123.tmp", 0, false},         // a save that may still be running
        {".p.kvx.abc124.tmp", 30, false},        // under a minute
        {".q.kvx.1x2y3z.tmp", 3600, false},      // another project's
        {".p.kvx.x.kvx.1x2y3z.tmp", 3600, false}, // the project "p.kvx.x.kvx"
        {".P.KVX.1X2Y3Z.tmp", 3600, false},      // another name on this file system
        {".p.kvx..tmp", 3600, false},
        {".p.kvx.1x2y3z.tmp.keep", 3600, false},
        {".p.kvx.12345678.tmp", 3600, false},    // more digits than a new file's name has
        {"p.kvx.1x2y3z.tmp", 3600, false},
    };
    for (const Entry& e : entries)
        Put(e.name, "left over", e.ageSeconds);
    Put("old target", "x", 3600);
    // The link's name fits the pattern and its target is an hour old, so a check that followed the
    // link would take it for a stale regular file.
    ASSERT_TRUE(QFile::link(Path("old target"), Path(".p.kvx.1link.tmp")));
    QDir(dir_.path()).mkdir(".p.kvx.1dir.tmp");

    // p.kvx does not exist yet, so clearing does not depend on an old file being replaced.
    ASSERT_TRUE(Replace("p.kvx", "saved"));
    for (const Entry& e : entries)
        EXPECT_EQ(QFileInfo::exists(Path(e.name)), !e.removed) << e.name;
    EXPECT_TRUE(QFileInfo(Path(".p.kvx.1link.tmp")).isSymLink()) << "only regular files are removed";
    EXPECT_TRUE(QFileInfo(Path(".p.kvx.1dir.tmp")).isDir());
    EXPECT_EQ(Content(Path("old target")), "x");
    EXPECT_EQ(Content(Path("p.kvx")), "saved");
}

} // namespace
