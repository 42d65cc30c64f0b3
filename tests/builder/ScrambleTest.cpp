/*
 * Pins the scrambling as an XOR of the leading bytes with the stream that ReferenceStream gives,
 * leaving the bytes behind the head alone. The first test gets at the stream itself by scrambling
 * zeros; the parameterised ones build the expected head with Xor over a Counting pattern, once for
 * buffers and once for files. Both scramble a second time and expect the original back, which
 * works only while each call starts the stream from the same point. The last test covers the files
 * that are refused.
 */
#include "project/Scramble.h"

#include "BuilderTestUtil.h"
#include "TestPrinters.h"
#include "platform/VbRandom.h"
#include "project/BuildConfig.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using buildertest::ReadAll;
using buildertest::ReferenceStream;
using buildertest::WriteAll;

namespace {

// The step of 7 is odd, so the pattern runs through all 256 byte values before it repeats and a
// shifted byte shows. The cast wraps: i = 36 gives 255, i = 37 gives 262, stored as 6.
QByteArray Counting(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i * 7 + 3);
    return b;
}

QByteArray Xor(QByteArray a, const QByteArray& key)
{
    // Stops at the shorter of the two, so bytes of a beyond the key come back unchanged.
    for (qsizetype i = 0; i < a.size() && i < key.size(); ++i)
        a[i] = static_cast<char>(a[i] ^ key[i]);
    return a;
}

TEST(ScrambleStream, IsTheGeneratorStreamFromTheFixedSeed)
{
    // Zero XOR key is the key, so the result can be compared with the stream directly.
    QByteArray zeros(300, '\0');
    basPubicSubs::ScrambleBytes(zeros.data(), zeros.size());
    EXPECT_EQ(zeros, ReferenceStream(300));
}

struct LengthCase {
    const char* name;
    int length;
    int scrambled; // how many leading bytes change
};

class ScrambleBufferHeadLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ScrambleBufferHeadLengths, ScramblesTheHeadAndTwiceRestores)
{
    const QByteArray original = Counting(GetParam().length);
    QByteArray b = original;
    platform::SharedRandom().Next(); // whatever ran before, every call starts afresh
    basPubicSubs::ScrambleBufferHead(b);
    const QByteArray key = ReferenceStream(GetParam().scrambled);
    EXPECT_EQ(b.left(GetParam().scrambled), Xor(original.left(GetParam().scrambled), key));
    EXPECT_EQ(b.mid(GetParam().scrambled), original.mid(GetParam().scrambled));
    basPubicSubs::ScrambleBufferHead(b);
    EXPECT_EQ(b, original);
}

// 256 and 257 straddle the end of the head: at 257 the last byte must stay as it was.
INSTANTIATE_TEST_SUITE_P(Builder, ScrambleBufferHeadLengths,
                         ::testing::Values(LengthCase{"empty", 0, 0}, LengthCase{"one", 1, 1},
                                           LengthCase{"shorter_than_head", 100, 100}, LengthCase{"head", 256, 256},
                                           LengthCase{"head_plus_one", 257, 256}, LengthCase{"large", 70000, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

class ScrambleFileHeadLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ScrambleFileHeadLengths, ScramblesTheHeadInPlaceAndTwiceRestores)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kovex.bfq");
    const QByteArray original = Counting(GetParam().length);
    ASSERT_TRUE(WriteAll(path, original));
    ASSERT_TRUE(basPubicSubs::ScrambleFileHead(path, BuildConfig::DefaultScramblePassword));
    const QByteArray once = ReadAll(path);
    // Checked first because left and mid clip silently at the end of an array.
    ASSERT_EQ(once.size(), original.size());
    const int n = GetParam().scrambled;
    EXPECT_EQ(once.left(n), Xor(original.left(n), ReferenceStream(n)));
    EXPECT_EQ(once.mid(n), original.mid(n));
    ASSERT_TRUE(basPubicSubs::ScrambleFileHead(path, BuildConfig::DefaultScramblePassword));
    EXPECT_EQ(ReadAll(path), original);
}

INSTANTIATE_TEST_SUITE_P(Builder, ScrambleFileHeadLengths,
                         ::testing::Values(LengthCase{"tiny", 10, 10}, LengthCase{"head", 5000, 5000},
                                           LengthCase{"longer", 23000, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrambleFileHead, RefusesWithoutWritingWhenItCannotWork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kovex.bfq");
    const QByteArray original = Counting(6000);
    ASSERT_TRUE(WriteAll(path, original));
    // The file is longer than the 5000-byte head, so only the password can be the cause of this
    // refusal.
    EXPECT_FALSE(basPubicSubs::ScrambleFileHead(path, "other"));
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_FALSE(basPubicSubs::ScrambleFileHead(dir.filePath("missing.bfq"), BuildConfig::DefaultScramblePassword));
    // Opening a missing file for writing would create it, so the refusal must come before that.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.bfq")));
    ASSERT_TRUE(WriteAll(dir.filePath("empty.bfq"), {}));
    EXPECT_FALSE(basPubicSubs::ScrambleFileHead(dir.filePath("empty.bfq"), BuildConfig::DefaultScramblePassword));
}

} // namespace
