/*
 * Checks routines that split paths, empty a folder, remove array elements and search text for
 * several patterns. The cases are mostly tables of rows, run in a loop that prints the row's path
 * or name when a check fails. Path and folder cases use a temporary directory, because some
 * results depend on what exists on disk. Array and search cases work in memory on VbArray, whose
 * lower bound is chosen by the caller, so positions and indexes are checked against that bound.
 */
#include "platform/PathRoutines.h"

#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace basPubicSubs;

namespace {

TEST(PathRoutines, FolderNameAndTitle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.path(); // no trailing separator
    QFile(existing + "/a.jpg").open(QIODevice::WriteOnly);
    struct Row {
        QString path;
        QString folder;
        QString name;
        QString title;
    };
    // An existing folder given without a separator is its own folder path, yet its last part is
    // still the name. The title ends at the last dot: "a.b.jpg" gives "a.b", and ".hidden" gives
    // nothing. A colon is an ordinary character, so "C:a.jpg" has no folder.
    const Row rows[] = {
        {existing, existing + "/", dir.path().section('/', -1), dir.path().section('/', -1)},
        {existing + "/", existing + "/", "", ""},
        {existing + "/a.jpg", existing + "/", "a.jpg", "a"},
        {"/home/u/Photos/a.b.jpg", "/home/u/Photos/", "a.b.jpg", "a.b"},
        {"/home/u/Photos/clip:1.jpg", "/home/u/Photos/", "clip:1.jpg", "clip:1"},
        {"C:a.jpg", "", "C:a.jpg", "C:a"},
        {"bare.png", "", "bare.png", "bare"},
        {"noextension", "", "noextension", "noextension"},
        {"/x/.hidden", "/x/", ".hidden", ""},
        {"", "", "", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetFolderPath(r.path), r.folder) << r.path.toStdString();
        EXPECT_EQ(GetFileName(r.path), r.name) << r.path.toStdString();
        EXPECT_EQ(GetFileTitle(r.path), r.title) << r.path.toStdString();
    }
}

TEST(PathRoutines, DeleteFolderFilesKeepsHiddenFilesAndSubfolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir d(dir.path());
    for (const char* name : {"a.jpg", "b", "c.d.e", ".hidden", "sub/inner.jpg"}) {
        // Opening a file does not create its folder, so "sub" must exist before "sub/inner.jpg" is
        // reached; repeating the call does no harm.
        d.mkpath("sub");
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The folder is accepted with and without its trailing separator. The visible files go in the
    // first pass; the second must still leave the hidden file and the subfolder alone.
    for (const QString& folder : {dir.path() + "/", dir.path()}) {
        DeleteFolderFiles(folder);
        EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{".hidden", "sub"}));
        EXPECT_TRUE(QFileInfo::exists(d.filePath("sub/inner.jpg")));
    }
    // A missing folder and a null path only have to return.
    DeleteFolderFiles(dir.path() + "/missing");
    DeleteFolderFiles(QString());
}

TEST(PathRoutines, RemoveShiftsDownAndKeepsTheLowerBound)
{
    auto make = [](std::initializer_list<int32_t> values, int64_t lower) {
        // The upper bound is inclusive: three values from lower bound 1 fill 1 to 3.
        VbArray<int32_t> a(lower, lower + static_cast<int64_t>(values.size()) - 1);
        int64_t i = lower;
        for (int32_t v : values)
            a[i++] = v;
        return a;
    };
    struct Row {
        const char* name;
        VbArray<int32_t> before;
        int64_t index;
        bool removed;
        VbArray<int32_t> after;
    };
    // Removing index 2 from 10, 20, 30 moves 30 down to 2 and lowers the upper bound to 2.
    // Removing the only element leaves an array equal to an unallocated one. An index outside the
    // bounds returns false and changes nothing.
    const Row rows[] = {
        {"middle", make({10, 20, 30}, 1), 2, true, make({10, 30}, 1)},
        {"first", make({10, 20, 30}, 1), 1, true, make({20, 30}, 1)},
        {"last only shrinks", make({10, 20, 30}, 1), 3, true, make({10, 20}, 1)},
        {"zero-based", make({10, 20, 30}, 0), 0, true, make({20, 30}, 0)},
        {"only element", make({10}, 1), 1, true, VbArray<int32_t>()},
        {"below the bounds", make({10, 20}, 1), 0, false, make({10, 20}, 1)},
        {"above the bounds", make({10, 20}, 1), 3, false, make({10, 20}, 1)},
        {"unallocated", VbArray<int32_t>(), 1, false, VbArray<int32_t>()},
    };
    for (const Row& r : rows) {
        // Removal works in place, so it gets a copy of the constant row.
        VbArray<int32_t> a = r.before;
        EXPECT_EQ(RemoveLongAt(a, r.index), r.removed) << r.name;
        EXPECT_EQ(a, r.after) << r.name;
    }

    VbArray<QString> s(1, 3);
    s[1] = "a";
    s[2] = "b";
    s[3] = "c";
    EXPECT_TRUE(RemoveStringAt(s, 1));
    EXPECT_EQ(s.Upper(), 2);
    EXPECT_EQ(s[1], QStringLiteral("b"));
    EXPECT_EQ(s[2], QStringLiteral("c"));
    VbArray<float> f(1, 2);
    f[1] = 1.5f;
    f[2] = 2.5f;
    EXPECT_TRUE(RemoveSingleAt(f, 1));
    EXPECT_EQ(f.Upper(), 1);
    EXPECT_EQ(f[1], 2.5f);
}

VbArray<QString> Patterns(const QStringList& list)
{
    // Starting at 1 makes the reported index count from 1: list[0] is pattern 1.
    VbArray<QString> a(1, list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        a[i + 1] = list[i];
    return a;
}

TEST(FindFirstOfAny, EarliestPositionAndItsPattern)
{
    const QStringList forbidden = {"\\", "/", "?", "\"", ":", "*", "<", ">"};
    struct Row {
        const char* name;
        QString text;
        QStringList patterns;
        int64_t start;
        CompareMode mode;
        int64_t position;
        int64_t index; // 99: left unchanged
    };
    // In "a*b?c" the "?" is at 4 and the "*" at 2, so the answer is position 2 with pattern 2.
    // Positions count from the start of the text even when the search begins later: from 3,
    // "a*b?c*" gives 4.
    const Row rows[] = {
        {"earliest wins over array order", "a*b?c", {"?", "*"}, 1, CompareMode::Binary, 2, 2},
        {"nothing present", "abc", {"?", "*"}, 1, CompareMode::Binary, 0, 99},
        {"same position: first pattern", "abc", {"bc", "b"}, 1, CompareMode::Binary, 2, 1},
        {"from a later start", "a*b?c*", {"*", "?"}, 3, CompareMode::Binary, 4, 2},
        {"binary is case-sensitive", "ABC", {"b"}, 1, CompareMode::Binary, 0, 99},
        {"text ignores case", "ABC", {"b"}, 1, CompareMode::Text, 2, 1},
        {"screensaver name with a colon", "我的:屏保", forbidden, 1, CompareMode::Binary, 3, 5},
        {"clean screensaver name", "我的屏保", forbidden, 1, CompareMode::Binary, 0, 99},
        {"start below 1", "a*", {"*"}, 0, CompareMode::Binary, 0, 99},
        {"start past the end", "a*", {"*"}, 9, CompareMode::Binary, 0, 99},
    };
    for (const Row& r : rows) {
        // Set anew for each row, since a search without a match leaves it untouched; the index
        // means something only when the position is not 0.
        int64_t index = 99;
        EXPECT_EQ(FindFirstOfAny(r.text, Patterns(r.patterns), r.start, r.mode, index), r.position) << r.name;
        EXPECT_EQ(index, r.index) << r.name;
    }
}

} // namespace
