/*
 * Checks how values are put into a bag or a pack list, and how entries are found again in image
 * and frame packages. The lookup tests write real package files, load them so that the model holds
 * their index, and then read entry bytes from disk through that index. Reading therefore depends
 * on both the loaded index and the file as it is now.
 */
#include "PackageTestUtil.h"
#include "TestPrinters.h"
#include "project/PackValues.h"
#include "project/PropertyBagFiles.h"

#include <QBuffer>
#include <QImage>

using namespace packagetest;
using packwriter::Entry;

namespace {

TEST(PackValues, ModeZeroWritesTheBagModeOneAppendsToThePackList)
{
    QTemporaryDir dir;
    const QString dll = dir.filePath("d3dx9_42.dll");
    ASSERT_TRUE(WriteAll(dll, QByteArray(1234, 'd')));
    AppModel m;
    // The builder's reset: one-element lists, no entries.
    m.Pack.PackPaths.ReDim(1, 1);
    m.Pack.PackKeys.ReDim(1, 1);
    m.Pack.PackSizes.ReDim(1, 1);

    // The last argument picks the target: 0 stores the value in the bag, 1 takes it as a file path
    // for the pack list, and 2 is refused.
    EXPECT_TRUE(basPubicSubs::PutPackValue(m, "NowI", int32_t(2), 0));
    EXPECT_TRUE(basPubicSubs::PutPackValue(m, "d3DFile", dll, 1));
    EXPECT_TRUE(basPubicSubs::PutPackValue(m, "Second", dll, 1));
    EXPECT_FALSE(basPubicSubs::PutPackValue(m, "Ignored", dll, 2));
    EXPECT_FALSE(basPubicSubs::PutPackValue(m, "Missing", dir.filePath("none.dll"), 1));

    EXPECT_EQ(m.PropBag.Entries().size(), 1u);
    EXPECT_EQ(std::get<int32_t>(basPubicSubs::GetPackValue(m, "NowI")), 2);
    // The refused mode and the missing file add nothing. The first entry fills the existing slot
    // 1, and the second makes the lists grow to 2.
    ASSERT_EQ(m.Pack.PackCount, 2);
    EXPECT_EQ(m.Pack.PackPaths.Upper(), 2);
    EXPECT_EQ(m.Pack.PackKeys[1], QStringLiteral("d3DFile"));
    EXPECT_EQ(m.Pack.PackPaths[1], dll);
    // The size is taken from the file on disk, 1234 bytes.
    EXPECT_EQ(m.Pack.PackSizes[1], 1234);
    EXPECT_EQ(m.Pack.PackKeys[2], QStringLiteral("Second"));
}

TEST(PackValues, GetPackValueGivesEmptyTextForAbsentKeysAndRepeatsInOrder)
{
    AppModel m;
    EXPECT_EQ(std::get<QString>(basPubicSubs::GetPackValue(m, "Absent")), QString());
    m.PropBag.Write("MusicLyricFiles(1)", QString("a.lrc"));
    m.PropBag.Write("MusicLyricFiles(1)", QString("b.lrc"));
    // Reading a repeated key moves on to its next value, so the same call gives a.lrc and then
    // b.lrc. Such keys must be read once per value, in the order written.
    EXPECT_EQ(std::get<QString>(basPubicSubs::GetPackValue(m, "MusicLyricFiles(1)")), QString("a.lrc"));
    EXPECT_EQ(std::get<QString>(basPubicSubs::GetPackValue(m, "MusicLyricFiles(1)")), QString("b.lrc"));
}

// PNG is lossless, so the drawing test can compare colours exactly. The format is named because a
// buffer has no file extension to take it from.
QByteArray PngBytes(QColor colour)
{
    QImage img(4, 2, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

class PackageLookupTest : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        // Entries are numbered from 1 in this order. Two names differ only in case, and the last
        // entry has no bytes.
        Put("gmi.src", Package(packwriter::ImagePackageKeys, {{"1.png", PngBytes(Qt::red)},
                                                              {"rainbow.jpg", "first rainbow"},
                                                              {"RAINBOW.JPG", "second rainbow"},
                                                              {"TestFrame.png", "frame"},
                                                              {"empty.gif", ""}}));
        ASSERT_TRUE(basPropertyBag::LoadImagePackage(model_));
    }
};

TEST_F(PackageLookupTest, NamesMatchRegardlessOfCaseAndTheFirstWins)
{
    struct Row {
        const char* wanted;
        int32_t index;
        QByteArray bytes;
    };
    // Index 0 means not found. An existing entry without bytes reads the same as an unknown one,
    // so only the index tells empty.gif (5) from unknown.png (0). The extension is part of the
    // name.
    const Row rows[] = {
        {"rainbow.jpg", 2, "first rainbow"},
        {"RAINBOW.JPG", 2, "first rainbow"},
        {"TESTFRAME.PNG", 4, "frame"},
        {"testframe.png", 4, "frame"},
        {"rainbow", 0, {}},
        {"", 0, {}},
        {"empty.gif", 5, {}},
        {"unknown.png", 0, {}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(basPubicSubs::FindPackageEntry(model_.Pkg, r.wanted), r.index) << r.wanted;
        EXPECT_EQ(basPubicSubs::ReadPackageEntry(model_, r.wanted), r.bytes) << r.wanted;
    }
}

TEST_F(PackageLookupTest, RainbowTextureIsLoadedOrLeftUntouched)
{
    EXPECT_TRUE(basPubicSubs::LoadRainbowTexture(model_));
    EXPECT_EQ(model_.Pkg.RainbowTexture, QByteArray("first rainbow"));

    Put("gmi.src", Package(packwriter::ImagePackageKeys, {{"1.png", "x"}}));
    ASSERT_TRUE(basPropertyBag::LoadImagePackage(model_));
    EXPECT_FALSE(basPubicSubs::LoadRainbowTexture(model_));
    // Loading a package without the texture, and the failed call after it, both leave the earlier
    // bytes in place.
    EXPECT_EQ(model_.Pkg.RainbowTexture, QByteArray("first rainbow"));
}

TEST_F(PackageLookupTest, EntryChangedOnDiskAfterStartUpReadsNothing)
{
    // The index in memory still describes the old file, but only five bytes are left on disk. The
    // read must give nothing rather than a part of the entry.
    Put("gmi.src", QByteArray("short"));
    EXPECT_EQ(basPubicSubs::ReadPackageEntry(model_, "rainbow.jpg"), QByteArray());
}

TEST_F(PackageLookupTest, PackageImageIsDrawnByModeAndUnknownNamesDrawNothing)
{
    // The target is larger than the 4 by 2 source, so its far corner turns red only if the image
    // is stretched.
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::white);
    EXPECT_FALSE(basPubicSubs::LoadPackageImage(model_, pic, "none.png", 4));
    EXPECT_EQ(pic.pixel(0, 0), QColor(Qt::white).rgb());
    EXPECT_TRUE(basPubicSubs::LoadPackageImage(model_, pic, "1.PNG", 4));
    EXPECT_EQ(pic.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_EQ(pic.pixel(7, 7), QColor(Qt::red).rgb()) << "mode 4 stretches over the whole picture";
}

TEST_F(PackageLookupTest, FrameEntriesAreReadFromTheirPackage)
{
    // Frame numbers run on across packages: 3.frame holds 1 and 2, so the only frame of 7.frame is
    // 3. Numbers outside 1 to 3 give empty bytes.
    Put("3.frame", Package(packwriter::FramePackageKeys, {{"甲", "frame A"}, {"乙", "frame B"}}));
    Put("7.frame", Package(packwriter::FramePackageKeys, {{"丙", "frame C"}}));
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    EXPECT_EQ(basPubicSubs::ReadFramePackageEntry(model_, 2), QByteArray("frame B"));
    EXPECT_EQ(basPubicSubs::ReadFramePackageEntry(model_, 3), QByteArray("frame C"));
    EXPECT_EQ(basPubicSubs::ReadFramePackageEntry(model_, 0), QByteArray());
    EXPECT_EQ(basPubicSubs::ReadFramePackageEntry(model_, 4), QByteArray());
}

} // namespace
