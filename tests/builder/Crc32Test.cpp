#include "project/Crc32.h"

#include "BuilderTestUtil.h"
#include "TestPrinters.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <time.h>
#include <zlib.h>

using buildertest::RunTool;
using buildertest::WriteAll;

namespace {

QByteArray Pattern(qint64 size, unsigned seed)
{
    QByteArray b(static_cast<qsizetype>(size), Qt::Uninitialized);
    std::mt19937 gen(seed);
    char* p = b.data();
    for (qsizetype i = 0; i < b.size(); ++i)
        p[i] = static_cast<char>(gen() >> 24);
    return b;
}

QString ZlibText(const QByteArray& b)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(b.constData()), static_cast<uInt>(b.size()));
    return QString::asprintf("%lX", crc);
}

struct SizeCase {
    const char* name;
    qint64 size;
};

class GetFileCrc32Sizes : public ::testing::TestWithParam<SizeCase> {};

// Sizes around the read chunk of 4 MB and a 100 MB file, against zlib over the whole buffer.
TEST_P(GetFileCrc32Sizes, AgreesWithZlib)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.bin");
    const QByteArray bytes = Pattern(GetParam().size, static_cast<unsigned>(GetParam().size));
    ASSERT_TRUE(WriteAll(path, bytes));
    EXPECT_EQ(basPubicSubs::GetFileCrc32(path), ZlibText(bytes));
}

INSTANTIATE_TEST_SUITE_P(Builder, GetFileCrc32Sizes,
                         ::testing::Values(SizeCase{"one_byte", 1}, SizeCase{"small", 4099},
                                           SizeCase{"chunk_less_one", 4 * 1024 * 1024 - 1},
                                           SizeCase{"chunk", 4 * 1024 * 1024},
                                           SizeCase{"chunk_plus_one", 4 * 1024 * 1024 + 1},
                                           SizeCase{"hundred_mb", 100 * 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetFileCrc32, MissingOrEmptyFileGivesEmptyText)
{
    QTemporaryDir dir;
    EXPECT_EQ(basPubicSubs::GetFileCrc32(dir.filePath("none.dll")), QString());
    ASSERT_TRUE(WriteAll(dir.filePath("empty.dll"), {}));
    EXPECT_EQ(basPubicSubs::GetFileCrc32(dir.filePath("empty.dll")), QString());
    EXPECT_EQ(basPubicSubs::GetFileCrc32(dir.path()), QString()); // a folder is no file
}

// The text has no leading zeros and matches Python's zlib as printed with %X.
TEST(GetFileCrc32, TextWithoutLeadingZerosMatchesPython)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.bin");
    QByteArray bytes;
    unsigned seed = 0;
    do
        bytes = Pattern(64, seed++);
    while (ZlibText(bytes).size() == 8);
    ASSERT_TRUE(WriteAll(path, bytes));
    const auto py = RunTool("python3", {"-c", "import sys,zlib; print('%X' % zlib.crc32(open(sys.argv[1],'rb').read()))", path});
    ASSERT_EQ(py.exitCode, 0) << py.err.toStdString();
    const QString text = basPubicSubs::GetFileCrc32(path);
    EXPECT_EQ(text, QString::fromLatin1(py.out.trimmed()));
    EXPECT_LT(text.size(), 8);
    EXPECT_FALSE(text.startsWith('0'));
}

// The remembered library check: a file is read again whenever anything about it changed through
// the file system, even a same-size change whose mtime was put back.
struct StatTimes {
    timespec mtime{}, ctime{}, atime{};
    off_t size = -1;
};

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

StatTimes TimesOf(const QString& path)
{
    struct stat st = {};
    StatTimes t;
    if (::stat(Native(path).constData(), &st) == 0)
        t = {st.st_mtim, st.st_ctim, st.st_atim, st.st_size};
    return t;
}

bool Later(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// File timestamps come from the kernel's coarse clock: wait (at most 1 s) until it has moved past
// the file's ctime, so that the next change is sure to get a later one.
void LetTheTimestampTickPass(const QString& path)
{
    const timespec ctime = TimesOf(path).ctime;
    timespec now{}, limit{};
    clock_gettime(CLOCK_MONOTONIC, &limit);
    limit.tv_sec += 1;
    do {
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (Later(now, ctime))
            return;
        timespec mono{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        if (Later(mono, limit))
            break;
    } while (true);
    FAIL() << "the coarse clock did not pass the file's ctime";
}

// Same size, and the mtime put back: only ctime tells of the change.
bool OverwriteFirstByteKeepingMtime(const QString& path, const QByteArray&)
{
    const StatTimes was = TimesOf(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    char first = 0;
    if (f.read(&first, 1) != 1 || !f.seek(0))
        return false;
    first = static_cast<char>(first ^ 0x5A);
    if (f.write(&first, 1) != 1)
        return false;
    f.close();
    const timespec times[2] = {was.atime, was.mtime};
    if (utimensat(AT_FDCWD, Native(path).constData(), times, 0) != 0)
        return false;
    const timespec mtime = TimesOf(path).mtime;
    return mtime.tv_sec == was.mtime.tv_sec && mtime.tv_nsec == was.mtime.tv_nsec;
}

bool ReplaceWith(const QString& path, const QByteArray& bytes)
{
    const QString fresh = path + ".new";
    return WriteAll(fresh, bytes) && std::rename(Native(fresh).constData(), Native(path).constData()) == 0;
}

bool ReplaceByOtherBytes(const QString& path, const QByteArray& bytes) { return ReplaceWith(path, Pattern(bytes.size(), 4)); }

bool Touch(const QString& path, const QByteArray&)
{
    return utimensat(AT_FDCWD, Native(path).constData(), nullptr, 0) == 0;
}

struct ChangeCase {
    const char* name;
    bool (*change)(const QString& path, const QByteArray& bytes); // null: left alone
    int reads;                                                     // whole reads over both checks
    bool accepted;                                                 // the second check
};

class CrcCheckTest : public ::testing::Test {
protected:
    // Well after any timestamp the test makes, so that a matching check is remembered.
    basPubicSubs::FileCrcCheck check{[] { return std::chrono::nanoseconds(std::chrono::hours(24 * 365 * 100)); },
                                     [this](const QString& p) {
                                         ++reads;
                                         return basPubicSubs::GetFileCrc32(p);
                                     }};
    int reads = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath("d3dx9_42.dll");
    const QByteArray bytes = Pattern(100000, 3);
    const QString crc = ZlibText(bytes);
};

class RememberedCrcCheck : public CrcCheckTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(RememberedCrcCheck, ReadsAgainAfterAnyChange)
{
    ASSERT_TRUE(WriteAll(path, bytes));
    ASSERT_TRUE(check.Matches(path, crc));
    if (GetParam().change) {
        const StatTimes was = TimesOf(path);
        LetTheTimestampTickPass(path);
        ASSERT_TRUE(GetParam().change(path, bytes));
        const StatTimes now = TimesOf(path);
        ASSERT_EQ(now.size, was.size);
        ASSERT_TRUE(Later(now.ctime, was.ctime)) << "the change left ctime as it was";
    }
    EXPECT_EQ(check.Matches(path, crc), GetParam().accepted);
    EXPECT_EQ(reads, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Builder, RememberedCrcCheck,
                         ::testing::Values(ChangeCase{"unchanged", nullptr, 1, true},
                                           ChangeCase{"changed_in_place_mtime_put_back", OverwriteFirstByteKeepingMtime, 2, false},
                                           ChangeCase{"replaced_by_other_bytes", ReplaceByOtherBytes, 2, false},
                                           ChangeCase{"replaced_by_the_same_bytes", ReplaceWith, 2, true},
                                           ChangeCase{"touched", Touch, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mismatch is never remembered, and a remembered match answers only for the CRC it matched.
TEST_F(CrcCheckTest, MismatchesAreNotRemembered)
{
    ASSERT_TRUE(WriteAll(path, bytes));
    EXPECT_FALSE(check.Matches(path, "0"));
    EXPECT_FALSE(check.Matches(path, "0"));
    EXPECT_TRUE(check.Matches(path, crc));
    EXPECT_EQ(reads, 3);
    EXPECT_FALSE(check.Matches(path, "0"));
    EXPECT_EQ(reads, 4);
    EXPECT_TRUE(check.Matches(path, crc)); // the mismatch forgot the match
    EXPECT_EQ(reads, 5);
    EXPECT_FALSE(check.Matches(dir.filePath("none.dll"), crc));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(check.Matches(path, crc));
    EXPECT_EQ(reads, 7);
}

// A file whose ctime is closer to now than the settle time is read every time: a second change in
// the same timestamp tick would not show.
TEST(FileCrcCheck, FileChangedJustNowIsNotRemembered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d3dx9_42.dll");
    const QByteArray bytes = Pattern(1000, 5);
    ASSERT_TRUE(WriteAll(path, bytes));
    const timespec c = TimesOf(path).ctime;
    const auto ctime = std::chrono::seconds(c.tv_sec) + std::chrono::nanoseconds(c.tv_nsec);
    std::chrono::nanoseconds now = ctime + basPubicSubs::FileCrcCheck::SettleTime - std::chrono::nanoseconds(1);
    int reads = 0;
    basPubicSubs::FileCrcCheck check([&] { return now; }, [&](const QString& p) {
        ++reads;
        return basPubicSubs::GetFileCrc32(p);
    });
    EXPECT_TRUE(check.Matches(path, ZlibText(bytes)));
    EXPECT_TRUE(check.Matches(path, ZlibText(bytes)));
    EXPECT_EQ(reads, 2);
    now += std::chrono::nanoseconds(1);
    EXPECT_TRUE(check.Matches(path, ZlibText(bytes)));
    EXPECT_TRUE(check.Matches(path, ZlibText(bytes)));
    EXPECT_EQ(reads, 3);
}

} // namespace
