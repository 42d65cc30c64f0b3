#include "project/Crc32.h"

#include "BuilderTestUtil.h"
#include "TestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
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

} // namespace
