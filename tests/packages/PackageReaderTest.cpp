/*
 * Tests the basPropertyBag readers that turn package files into the tables PkgIndex and
 * FrameTable. A test lays package bytes into the temporary program folder as gmi.src or under a
 * numbered .frame name, calls LoadImagePackage or LoadFramePackages on model_, and then looks at
 * the tables the call filled or cleared. A package is an index image followed at once by the
 * stored files, so a file's position is the index length plus its own offset. Sound packages come
 * from the package writer; damaged ones are cut, patched or built from hand-made property sets.
 */
#include "PackageTestUtil.h"
#include "TestPrinters.h"
#include "project/PropertyBagFiles.h"

using namespace packagetest;
using packwriter::Entry;
using packwriter::FramePackageKeys;
using packwriter::ImagePackageKeys;

namespace {

class PackageReaderTest : public ProgramFolder {
protected:
    // The three files hold 5, 13 and 9 bytes, so a mix-up of sizes or offsets shows in the
    // compared bytes.
    const std::vector<Entry> images_ = {
        {"1.png", "first"}, {"rainbow.jpg", "rainbow bytes"}, {"Copyright.gif", "GIF89a..."}};

    // The state a failed load must leave, so that nothing of an earlier package can be read. The
    // checks are EXPECTs, so one call reports each wrong field, labelled with the case in what.
    void ExpectEmptyIndex(const char* what)
    {
        EXPECT_EQ(model_.Pkg.PkgImgCount, 0) << what;
        EXPECT_EQ(model_.Pkg.PkgDataOffset, 0) << what;
        EXPECT_FALSE(model_.Pkg.PkgImgNames.IsAllocated()) << what;
        EXPECT_FALSE(model_.Pkg.PkgImgSizes.IsAllocated()) << what;
        EXPECT_FALSE(model_.Pkg.PkgImgOffSets.IsAllocated()) << what;
        EXPECT_TRUE(model_.PropBag.IsEmpty()) << what;
    }
};

TEST_F(PackageReaderTest, ImagePackageIndexPointsAtTheStoredFiles)
{
    const QByteArray pkg = Package(ImagePackageKeys, images_);
    Put("gmi.src", pkg);
    // Both this entry and the package's own arrays have to be gone from the bag after the load.
    model_.PropBag.Write("Stale", true);
    ASSERT_TRUE(basPropertyBag::LoadImagePackage(model_));
    const PkgIndex& idx = model_.Pkg;
    ASSERT_EQ(idx.PkgImgCount, 3);
    EXPECT_EQ(idx.PkgImgNames.Lower(), 1);
    EXPECT_EQ(idx.PkgDataOffset, *platform::ImageLength(pkg));
    // The package arrays count from 1 and images_ from 0, so entry i belongs to images_[i - 1].
    // Offsets are relative to PkgDataOffset, not to the start of the file.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(idx.PkgImgNames[i], images_[i - 1].name);
        EXPECT_EQ(pkg.mid(idx.PkgDataOffset + idx.PkgImgOffSets[i], idx.PkgImgSizes[i]), images_[i - 1].bytes);
    }
    EXPECT_TRUE(model_.PropBag.IsEmpty()) << "the bag is renewed after the package";
}

TEST_F(PackageReaderTest, MissingShortOrDamagedImagePackageGivesAnEmptyIndex)
{
    const QByteArray pkg = Package(ImagePackageKeys, images_);
    const qsizetype bagLength = *platform::ImageLength(pkg);
    // Names and sizes without offsets. The sets after it each break one other rule of the index.
    platform::PropertySet noOffsets;
    packwriter::PutStringArray(noOffsets, "ImgNames", {"a"});
    packwriter::PutLongArray(noOffsets, "ImgSizes", {1});
    // Names and sizes run from 1 to 1 here, but the offsets from 1 to 2.
    platform::PropertySet mismatched = noOffsets;
    packwriter::PutLongArray(mismatched, "ImgOffSets", {0, 1});
    // The last argument 0 is the lower bound. The three arrays agree with each other and the row's
    // one data byte covers the size 1, so the base is what has to be refused.
    platform::PropertySet zeroBased;
    packwriter::PutStringArray(zeroBased, "ImgNames", {"a"}, 0);
    packwriter::PutLongArray(zeroBased, "ImgSizes", {1}, 0);
    packwriter::PutLongArray(zeroBased, "ImgOffSets", {0}, 0);
    platform::PropertySet negative;
    packwriter::PutStringArray(negative, "ImgNames", {"a"});
    packwriter::PutLongArray(negative, "ImgSizes", {-1});
    packwriter::PutLongArray(negative, "ImgOffSets", {0});
    platform::PropertySet pastTheEnd;
    packwriter::PutStringArray(pastTheEnd, "ImgNames", {"a"});
    packwriter::PutLongArray(pastTheEnd, "ImgSizes", {10});
    // 2147483644 + 10 is 2147483654, above INT32_MAX, so a sum kept in 32 bits would wrap to a
    // negative number and seem to lie inside the file. The row adds 10 data bytes, so the size
    // alone would fit.
    packwriter::PutLongArray(pastTheEnd, "ImgOffSets", {INT32_MAX - 3});
    struct Row {
        const char* name;
        QByteArray file;
    };
    // The index length sits in bytes 4 to 7: the 4 GB row keeps the first 4 bytes, puts 0xFF into
    // the next 4 and carries on from byte 8. Cutting at 7 bytes therefore leaves the length field
    // one byte short.
    const Row rows[] = {
        {"empty file", QByteArray()},
        {"shorter than its header", pkg.left(7)},
        {"shorter than its own index", pkg.left(bagLength - 1)},
        {"stored files cut off", pkg.left(pkg.size() - 1)},
        {"index length of 4 GB", pkg.left(4) + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + pkg.mid(8)},
        {"no marker", Bytes({0, 0}) + pkg.mid(2)},
        {"an array missing", noOffsets.Contents()},
        {"arrays of different bounds", mismatched.Contents() + "xx"},
        {"0-based arrays", zeroBased.Contents() + "x"},
        {"negative size", negative.Contents() + "x"},
        {"entry past the end", pastTheEnd.Contents() + QByteArray(10, 'x')},
    };
    for (const Row& r : rows) {
        // WriteAll truncates, so each row replaces the one before it completely and a short row
        // keeps no tail of a longer one.
        Put("gmi.src", r.file);
        EXPECT_FALSE(basPropertyBag::LoadImagePackage(model_)) << r.name;
        ExpectEmptyIndex(r.name);
    }
    QFile::remove(Path("gmi.src"));
    EXPECT_FALSE(basPropertyBag::LoadImagePackage(model_));
    ExpectEmptyIndex("missing file");
}

// Every truncation and every single-byte change of the index either loads an index whose entries
// lie inside the file or gives the empty index; none reads past the data.
TEST_F(PackageReaderTest, TruncatedAndCorruptedPackagesNeverCrash)
{
    const QByteArray pkg = Package(ImagePackageKeys, images_);
    const qsizetype bagLength = *platform::ImageLength(pkg);
    // ASSERT_LE returns from the lambda only, so after a bad entry the loops below go on with the
    // next file.
    auto check = [&](const QByteArray& file, const QString& what) {
        Put("gmi.src", file);
        if (basPropertyBag::LoadImagePackage(model_)) {
            const PkgIndex& idx = model_.Pkg;
            for (int i = 1; i <= idx.PkgImgCount; ++i)
                ASSERT_LE(idx.PkgDataOffset + idx.PkgImgOffSets[i] + idx.PkgImgSizes[i], file.size()) << qPrintable(what);
        } else {
            // Unchanged packages are loaded in between, so a failure must also clear the index
            // left by the call before.
            ExpectEmptyIndex(qPrintable(what));
        }
    };
    // n stops one byte short of the full length, so each file in this loop lacks at least its last
    // byte.
    for (qsizetype n = 0; n < pkg.size(); ++n)
        check(pkg.left(n), QString("cut at %1").arg(n));
    for (qsizetype at = 0; at < bagLength; ++at) {
        // 0x00 keeps the byte and so runs the intact package through the same check; 0x01 flips
        // the lowest bit, 0x80 the highest, 0x7F all but the highest and 0xFF all eight.
        for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            QByteArray bad = pkg;
            bad[at] = static_cast<char>(uint8_t(bad[at]) ^ value);
            check(bad, QString("byte %1 xor %2").arg(at).arg(value));
        }
    }
}

TEST_F(PackageReaderTest, FramePackagesMergeInPackageOrder)
{
    Put("2.frame", Package(FramePackageKeys, {{"金色边框", "two-a"}, {"蓝色边框", "two-b"}}));
    Put("5.frame", Package(FramePackageKeys, {{"花边相框", "five"}}));
    model_.PropBag.Write("Stale", true);
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    const FrameTable& ft = model_.Frames;
    EXPECT_TRUE(ft.HasFramePackages);
    ASSERT_EQ(ft.FrameSizes.Lower(), 1);
    ASSERT_EQ(ft.FrameSizes.Upper(), 3);
    const int pkgNo[] = {2, 2, 5};
    const QString names[] = {"金色边框", "蓝色边框", "花边相框"};
    const QByteArray bytes[] = {"two-a", "two-b", "five"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(ft.FramePkgNo[k], pkgNo[k - 1]);
        EXPECT_EQ(ft.FrameNamesCN[k], names[k - 1]);
        const QByteArray file = ReadAll(Path(QString::number(pkgNo[k - 1]) + ".frame"));
        // FramePkgNo picks the file and, through FramePkgBagLen, the place where its data starts.
        // The offset stays relative to that package and is not shifted by the merge: for k = 3 the
        // position is FramePkgBagLen[5] + FrameOffSets[3] in 5.frame.
        EXPECT_EQ(file.mid(ft.FramePkgBagLen[ft.FramePkgNo[k]] + ft.FrameOffSets[k], ft.FrameSizes[k]), bytes[k - 1]);
    }
    // This array is indexed by package number, not by frame, with a slot for each number from 1 to
    // 10 whether or not the file exists.
    ASSERT_EQ(ft.FramePkgBagLen.Lower(), 1);
    ASSERT_EQ(ft.FramePkgBagLen.Upper(), 10);
    for (int n : {1, 3, 4, 6, 7, 8, 9, 10})
        EXPECT_EQ(ft.FramePkgBagLen[n], 0) << n;
    EXPECT_TRUE(model_.PropBag.IsEmpty());
}

// Numbers 3, 5, 7 and 8 have no file and 1, 2, 4 and 6 hold unusable ones, so the loader must
// carry on past both kinds to reach 9.
TEST_F(PackageReaderTest, BadFramePackagesAreSkipped)
{
    const QByteArray good = Package(FramePackageKeys, {{"金色边框", "gold"}});
    Put("1.frame", Bytes({0x00, 0x00}) + good.mid(2));          // no marker
    Put("2.frame", good.left(good.size() - 2));                  // stored frame cut off
    Put("4.frame", good.left(6));                                // shorter than the marker test
    Put("6.frame", Package(ImagePackageKeys, {{"a.png", "x"}})); // another kind of index
    Put("9.frame", good);
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    const FrameTable& ft = model_.Frames;
    // The frame of package 9 gets merged index 1: skipped packages leave no gaps in the list.
    ASSERT_EQ(ft.FrameSizes.Upper(), 1);
    EXPECT_EQ(ft.FramePkgNo[1], 9);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(ft.FramePkgBagLen[n], 0) << n;
    EXPECT_EQ(ft.FramePkgBagLen[9], *platform::ImageLength(good));
}

// A sound index without frames is still a package: the list then offers no test frame.
TEST_F(PackageReaderTest, AFramePackageWithoutFramesStillCounts)
{
    const QByteArray empty = Package(FramePackageKeys, {});
    Put("3.frame", empty);
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    // A reference to the model's table, so the checks after the second load see the new contents.
    const FrameTable& ft = model_.Frames;
    EXPECT_TRUE(ft.HasFramePackages);
    EXPECT_EQ(ft.FrameSizes.Count(), 0);
    EXPECT_EQ(ft.FramePkgBagLen[3], *platform::ImageLength(empty));

    // Beside a package with frames the merged list holds that package's frames only.
    Put("5.frame", Package(FramePackageKeys, {{"花边相框", "five"}}));
    // 3.frame is still in the folder. The second load builds the table anew and the empty package
    // takes no place in it, so the frame of package 5 comes first.
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    ASSERT_EQ(ft.FrameSizes.Upper(), 1);
    EXPECT_EQ(ft.FramePkgNo[1], 5);
}

TEST_F(PackageReaderTest, NoFramePackagesLeavesTheTableEmpty)
{
    // The flag and one array are filled beforehand, so the checks below prove that the loader
    // clears old values.
    model_.Frames.HasFramePackages = true;
    model_.Frames.FrameSizes.ReDim(1, 4);
    EXPECT_FALSE(basPropertyBag::LoadFramePackages(model_));
    EXPECT_FALSE(model_.Frames.HasFramePackages);
    EXPECT_FALSE(model_.Frames.FrameSizes.IsAllocated());
    EXPECT_FALSE(model_.Frames.FrameNamesCN.IsAllocated());
    // The length table keeps its 10 slots even when the load returns false.
    EXPECT_EQ(model_.Frames.FramePkgBagLen.Count(), 10);
}

} // namespace
