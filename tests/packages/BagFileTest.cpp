/*
 * Checks how property bag images travel between memory and disk, and how array values inside a bag
 * are read back. The file tests put bytes into the fixture's folder, load or save through the
 * model's bag, then look at both the bag and the folder, and a transfer hook makes chosen writes
 * fail. The other tests need no files: they pin down the big-endian conversion, which then builds
 * the bounds records for the array tests.
 */
#include "PackageTestUtil.h"
#include "TestPrinters.h"
#include "platform/FileBytes.h"
#include "project/PropertyBagFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace packagetest;

namespace {

QByteArray SampleImage()
{
    platform::PropertySet bag;
    bag.Write("TitleOpening", QStringLiteral("片头"));
    bag.Write("NowI", int32_t(3));
    return bag.Contents();
}

class BagFileTest : public ProgramFolder {
protected:
    // The hook outlives a test while the lambda in it refers to that test's locals, so it is
    // cleared even after a failed assertion.
    void TearDown() override { basPubicSubs::SetFileTransferHook({}); }
    // Hidden and system files are listed too, so a leftover temporary file with a dot name would
    // show. Folders are left out, so Project never counts.
    QStringList FolderEntries() const
    {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(BagFileTest, LoadFindsTheMarkerAtZeroOrTwelve)
{
    const QByteArray image = SampleImage();
    struct Row {
        const char* name;
        QByteArray file;
        bool loads;
    };
    // The prefix must be exactly 12 bytes: behind 4 bytes the marker is not found. The two length
    // rows overwrite bytes 4 to 7 and keep the file's size; read little-endian they claim 255 and
    // 4 bytes.
    const Row rows[] = {
        {"marker at 0", image, true},
        {"marker at 12 behind a prefix", QByteArray(12, 'p') + image, true},
        {"image followed by other bytes", image + "tail", true},
        {"13-byte file", image.left(13), false},
        {"neither marker", QByteArray(4, 'x') + image, false},
        {"marker at 12 but also a damaged image", QByteArray(12, 'p') + image.left(20), false},
        {"length field past the end", image.left(4) + Bytes({0xFF, 0, 0, 0}) + image.mid(8), false},
        {"length field below the header", image.left(4) + Bytes({4, 0, 0, 0}) + image.mid(8), false},
        {"empty file", QByteArray(), false},
    };
    for (const Row& r : rows) {
        Put("p.kvx", r.file);
        model_.PropBag = platform::PropertySet();
        // A value that no file holds tells a refused load from one that emptied the bag first.
        model_.PropBag.Write("Before", true);
        EXPECT_EQ(basPropertyBag::LoadBagFromFile(model_, Path("p.kvx")), r.loads) << r.name;
        if (r.loads) {
            // Comparing with the image, not the file, shows that prefix and tail are dropped and
            // that "Before" is replaced rather than merged.
            EXPECT_EQ(model_.PropBag.Contents(), image) << r.name;
        } else {
            EXPECT_TRUE(model_.PropBag.Contains("Before")) << r.name << ": a refused file changes nothing";
        }
    }
    EXPECT_FALSE(basPropertyBag::LoadBagFromFile(model_, Path("missing.kvx")));
}

TEST_F(BagFileTest, SaveWritesExactlyTheImageAndRenewsTheBag)
{
    // The old file is far longer than the image, so overwriting it in place without cutting it
    // would leave a tail of 'o'.
    Put("p.kvx", QByteArray(5000, 'o'));
    model_.PropBag.SetContents(SampleImage());
    EXPECT_TRUE(basPropertyBag::SaveBagToFile(model_, Path("p.kvx")));
    EXPECT_EQ(ReadAll(Path("p.kvx")), SampleImage()) << "no bytes of the longer old file stay";
    // A successful save empties the bag, so a caller that still needs the values must load them
    // again, as below.
    EXPECT_TRUE(model_.PropBag.IsEmpty());
    EXPECT_TRUE(QFileInfo(Path("Project")).isDir());
    EXPECT_EQ(FolderEntries(), QStringList{"p.kvx"}) << "no temporary file is left";

    EXPECT_TRUE(basPropertyBag::LoadBagFromFile(model_, Path("p.kvx")));
    EXPECT_EQ(std::get<QString>(*model_.PropBag.Read("TitleOpening")), QStringLiteral("片头"));
}

TEST_F(BagFileTest, SaveKeepsPermissionsAndCreatesNewFiles)
{
    Put("p.kvx", "old");
    // 0640 is neither the 0600 usual for temporary files nor the 0644 that a umask of 022 gives,
    // so it points to the old file's mode being carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(Path("p.kvx")).constData(), 0640), 0);
    model_.PropBag.SetContents(SampleImage());
    EXPECT_TRUE(basPropertyBag::SaveBagToFile(model_, Path("p.kvx")));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("p.kvx")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // The first save emptied the bag, so it needs filling again.
    model_.PropBag.SetContents(SampleImage());
    EXPECT_TRUE(basPropertyBag::SaveBagToFile(model_, Path("Project/new.kvx")));
    EXPECT_EQ(ReadAll(Path("Project/new.kvx")), SampleImage());
}

TEST_F(BagFileTest, FailedSaveLeavesTheOldFileWhole)
{
    const QByteArray old = QByteArray("old project ") + QByteArray(100, 'x');
    // A bag larger than one write chunk, so that the failure falls part-way through.
    platform::PropertySet big;
    // Three chunks of data need at least three writes, so the failing write of each row is
    // reached.
    big.Write("Blob", QByteArray(3 * basPubicSubs::WriteChunkBytes, 'b'));
    struct Row {
        const char* name;
        int failingWrite;
    };
    const Row rows[] = {{"first write", 1}, {"second chunk", 2}, {"last chunk", 3}};
    for (const Row& r : rows) {
        Put("p.kvx", old);
        int writes = 0;
        // Returning false makes a transfer fail. The || skips the counter for other kinds of
        // transfer, so only writes are counted: with failingWrite 2, write 1 passes and write 2
        // fails.
        basPubicSubs::SetFileTransferHook([&](basPubicSubs::FileTransfer kind, int64_t, int64_t) {
            return kind != basPubicSubs::FileTransfer::Write || ++writes != r.failingWrite;
        });
        model_.PropBag = big;
        EXPECT_FALSE(basPropertyBag::SaveBagToFile(model_, Path("p.kvx"))) << r.name;
        EXPECT_EQ(ReadAll(Path("p.kvx")), old) << r.name;
        EXPECT_EQ(FolderEntries(), QStringList{"p.kvx"}) << r.name << ": the temporary file is removed";
        // A failed save empties the bag as well, so it cannot simply be repeated, and each row
        // starts from a new copy of big.
        EXPECT_TRUE(model_.PropBag.IsEmpty()) << r.name;
    }
}

TEST_F(BagFileTest, SaveToAnUnusableTargetFails)
{
    QDir(dir_.path()).mkdir("folder");
    model_.PropBag.SetContents(SampleImage());
    EXPECT_FALSE(basPropertyBag::SaveBagToFile(model_, Path("folder")));
    // Missing parent folders are not created for the target; the save just fails.
    EXPECT_FALSE(basPropertyBag::SaveBagToFile(model_, Path("no/such/folder/p.kvx")));
    EXPECT_FALSE(basPropertyBag::SaveBagToFile(model_, QString()));
    // Replacing the target must not remove a folder that stands in its place.
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

TEST(BigEndianLong, Conversions)
{
    struct Row {
        std::array<uint8_t, 4> bytes;
        int32_t value;
    };
    // 00 00 01 00 gives 256 only when the high byte comes first; the other way round it would be
    // 65536. The rows with the top bit set check the sign, and each row is tested in both
    // directions.
    const Row rows[] = {
        {{0x00, 0x00, 0x01, 0x00}, 256},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x80, 0x00, 0x00, 0x00}, INT32_MIN},
        {{0x7F, 0xFF, 0xFF, 0xFF}, INT32_MAX},
        {{0x12, 0x34, 0x56, 0x78}, 0x12345678},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(basPropertyBag::BytesToLongBE(r.bytes), r.value);
        EXPECT_EQ(basPropertyBag::LongToBytesBE(r.value), r.bytes);
    }
}

// Builds the eight-byte bounds record, lower bound first: (1, 3) becomes 00 00 00 01 00 00 00 03.
QByteArray BoundsBytes(int32_t lower, int32_t upper)
{
    QByteArray out;
    for (int32_t v : {lower, upper}) {
        const auto b = basPropertyBag::LongToBytesBE(v);
        out.append(reinterpret_cast<const char*>(b.data()), 4);
    }
    return out;
}

TEST(ArrayProperty, StringArrayReadsRepeatedEntriesInStoredOrder)
{
    platform::PropertySet bag;
    // The key of the elements is this literal text with no number put in, so all three share it
    // and only their stored order decides the index. Bounds 1 to 3 ask for 3 - 1 + 1 = 3 entries.
    bag.Write("_(Type)Names", BoundsBytes(1, 3));
    for (const char* s : {"一", "二", "三"})
        bag.Write("Names(+cstr(i)+)", QString::fromUtf8(s));
    VbArray<QString> arr;
    ASSERT_TRUE(basPropertyBag::ReadStringArrayProperty(bag, "Names", arr));
    EXPECT_EQ(arr.Lower(), 1);
    EXPECT_EQ(arr.Upper(), 3);
    EXPECT_EQ(arr[1], QStringLiteral("一"));
    EXPECT_EQ(arr[2], QStringLiteral("二"));
    EXPECT_EQ(arr[3], QStringLiteral("三"));
}

TEST(ArrayProperty, LongArrayIsLittleEndianFromTheStart)
{
    platform::PropertySet bag;
    bag.Write("_(Type)Sizes", BoundsBytes(0, 1) + "ignored");
    // Unlike the bounds, the data is little-endian: 01 02 00 00 is 0x0201. Two elements use eight
    // bytes, and the ninth is ignored like the extra text after the bounds.
    bag.Write("Sizes", Bytes({0x01, 0x02, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x09}));
    VbArray<int32_t> arr;
    ASSERT_TRUE(basPropertyBag::ReadLongArrayProperty(bag, "Sizes", arr));
    EXPECT_EQ(arr.Lower(), 0);
    EXPECT_EQ(arr.Upper(), 1);
    EXPECT_EQ(arr[0], 0x0201);
    EXPECT_EQ(arr[1], -1);

    platform::PropertySet empty;
    // An upper bound one below the lower is a valid empty array, 0 - 1 + 1 = 0 elements, and
    // replaces the two elements read before.
    empty.Write("_(Type)Sizes", BoundsBytes(1, 0));
    empty.Write("Sizes", QByteArray());
    EXPECT_TRUE(basPropertyBag::ReadLongArrayProperty(empty, "Sizes", arr));
    EXPECT_EQ(arr.Count(), 0);
}

TEST(ArrayProperty, DamagedArraysAreRefusedAndLeaveTheArrayErased)
{
    struct Row {
        const char* name;
        std::vector<platform::PropertySet::Entry> entries;
    };
    const QString s = "A(+cstr(i)+)";
    // Bounds need eight bytes, so seven are refused. Bounds 5 to 1 give a count of -3. The huge
    // bounds span 2^32 elements, which wraps to 0 in 32 bits and would pass for an empty array.
    const Row strings[] = {
        {"no bounds", {{s, QString("x")}}},
        {"bounds too short", {{"_(Type)A", QByteArray(7, '\0')}, {s, QString("x")}}},
        {"bounds not bytes", {{"_(Type)A", int32_t(1)}, {s, QString("x")}}},
        {"upper far below lower", {{"_(Type)A", BoundsBytes(5, 1)}}},
        {"fewer entries than bounds", {{"_(Type)A", BoundsBytes(1, 3)}, {s, QString("x")}, {s, QString("y")}}},
        {"huge bounds", {{"_(Type)A", BoundsBytes(INT32_MIN, INT32_MAX)}, {s, QString("x")}}},
        {"entry of another type", {{"_(Type)A", BoundsBytes(1, 1)}, {s, int32_t(4)}}},
    };
    // Bounds 1 to 2 need 2 * 4 = 8 data bytes, so seven are one short.
    const Row longs[] = {
        {"no data", {{"_(Type)A", BoundsBytes(1, 2)}}},
        {"data too short", {{"_(Type)A", BoundsBytes(1, 2)}, {"A", QByteArray(7, '\0')}}},
        {"data not bytes", {{"_(Type)A", BoundsBytes(1, 1)}, {"A", int32_t(7)}}},
        {"huge bounds", {{"_(Type)A", BoundsBytes(INT32_MIN, INT32_MAX)}, {"A", QByteArray(8, '\0')}}},
    };
    auto expectRefused = [](const Row& r, auto read, auto arr) {
        platform::PropertySet bag;
        for (const auto& e : r.entries)
            bag.Write(e.key, e.value);
        // The array is allocated first, so finding it unallocated afterwards proves that the
        // reader erased it. It is passed by value, which gives each row its own.
        arr.ReDim(1, 2);
        EXPECT_FALSE(read(bag, "A", arr)) << r.name;
        EXPECT_FALSE(arr.IsAllocated()) << r.name;
    };
    for (const Row& r : strings)
        expectRefused(r, basPropertyBag::ReadStringArrayProperty, VbArray<QString>());
    for (const Row& r : longs)
        expectRefused(r, basPropertyBag::ReadLongArrayProperty, VbArray<int32_t>());
}

} // namespace
