/*
 * Checks, on files in a temporary folder, that a 16-byte trailer of three lengths and a tag lands
 * at the offset equal to the sum of those lengths, with every other byte left alone. Refused calls
 * must neither change nor create a file.
 */
#include "project/BuildTrailer.h"

#include "BuilderTestUtil.h"
#include "TestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using buildertest::ReadAll;
using buildertest::WriteAll;

namespace {

TEST(WriteBuildTrailer, WritesBigEndianLengthsAndTagAtTheirSum)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.scr");
    // The file size is 0x10000 + 0x200 + 0x3, so here the trailer is a pure append.
    ASSERT_TRUE(WriteAll(path, QByteArray(0x10203, 'x')));
    ASSERT_TRUE(basPropertyBag::WriteBuildTrailer(path, 0x10000, 0x200, 0x3));
    const QByteArray all = ReadAll(path);
    ASSERT_EQ(all.size(), 0x10203 + 16);
    EXPECT_EQ(all.left(0x10203), QByteArray(0x10203, 'x'));
    EXPECT_EQ(all.mid(0x10203), QByteArray::fromHex("00010000" "00000200" "00000003" "B1BB574D"));
}

TEST(WriteBuildTrailer, DoesNotTruncateALongerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.scr");
    ASSERT_TRUE(WriteAll(path, QByteArray(100, 'x')));
    ASSERT_TRUE(basPropertyBag::WriteBuildTrailer(path, 10, 20, 30));
    const QByteArray all = ReadAll(path);
    ASSERT_EQ(all.size(), 100);
    // 10 + 20 + 30 puts the trailer at bytes 60 to 75; the 24 old bytes after it must survive.
    EXPECT_EQ(all.mid(60, 16), basPropertyBag::BuildTrailerBytes(10, 20, 30));
    EXPECT_EQ(all.mid(76), QByteArray(24, 'x'));
}

TEST(WriteBuildTrailer, RefusesLengthsBeyondThirtyTwoBitsAndMissingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.scr");
    ASSERT_TRUE(WriteAll(path, "abc"));
    EXPECT_FALSE(basPropertyBag::WriteBuildTrailer(path, int64_t{1} << 32, 0, 0));
    EXPECT_FALSE(basPropertyBag::WriteBuildTrailer(path, 0, -1, 0));
    EXPECT_EQ(ReadAll(path), QByteArray("abc"));
    EXPECT_FALSE(basPropertyBag::WriteBuildTrailer(dir.filePath("none.scr"), 1, 2, 3));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.scr")));
}

} // namespace
