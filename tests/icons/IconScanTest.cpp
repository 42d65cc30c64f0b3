/*
 * Checks the search of files for icon images and the writing of a chosen one as an icon file of
 * its own. ScanIconImages looks for bitmap headers at byte offsets and fills an IconScanState with
 * the list texts, the image sizes and the scanned bytes; ExtractIconToFile then takes the image
 * picked by ListIconIndex from that state, so a scan has to come first. A scan ends as Found, as
 * NoImages with the list emptied, or as Unchanged with the earlier list kept. The tests use sample
 * files from the data folder as well as byte arrays with headers planted at exact offsets, and
 * write into a temporary folder.
 */
#include "render/IconScan.h"

#include "TestData.h"
#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace basReplaceIcon;

namespace {

// The macro must expand to a string literal, since it is joined with the text next to it at
// compile time.
const QString kIcons = QStringLiteral(KOVEX_TEST_DATA_DIR "/icons/");

// A file that cannot be opened gives an empty array, the same as an empty file. Where that could
// pass for a match, the caller has to check for emptiness itself.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if every byte was accepted. The file is closed when f goes out of scope, so its
// content is on disk before a scan opens it.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes v lowest byte first, the order of the fields in icon files. The four bytes from at on
// must already exist in b.
void PutU32(QByteArray& b, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutU16(QByteArray& b, qsizetype at, uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A BITMAPINFOHEADER of an icon image written into b at q.
void PutHeader(QByteArray& b, qsizetype q, uint32_t size, uint32_t width, uint32_t height, uint16_t planes,
               uint16_t bits, uint32_t compression)
{
    // Only the first 20 bytes of the 40-byte header are written, q to q + 19, and the rest keeps
    // what b held. The last offset that fits is therefore b.size() - 20.
    PutU32(b, q, size);
    PutU32(b, q + 4, width);
    PutU32(b, q + 8, height);
    PutU16(b, q + 12, planes);
    PutU16(b, q + 14, bits);
    PutU32(b, q + 16, compression);
}
// The height is twice the width because an icon's header counts the rows of the colour image and
// of its mask together: 32 gives 64.
void PutIcon(QByteArray& b, qsizetype q, uint32_t w = 32, uint16_t bits = 32) { PutHeader(b, q, 40, w, 2 * w, 1, bits, 0); }

// Every test gets a fresh fixture, so it starts with an empty state and folder. Within one test
// the state carries over from scan to scan, which several tests rely on.
class IconScanTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    IconScanState state;
    QString Temp(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST(IconImageSize, TableOfWidthsAndDepths)
{
    // The size is the 40-byte header, a palette of 256 * 4 bytes at 8 bits, the pixels, and a
    // 1-bit mask whose rows are padded to 4 bytes. 32 x 32 at 8 bits: 40 + 1024 + 1024 + 128 =
    // 2216. 48 x 48 at 24 bits: 40 + 6912 + 48 * 8 = 7336. A width or depth that is not offered
    // gives 0.
    EXPECT_EQ(IconImageSize(32, 8), 2216);
    EXPECT_EQ(IconImageSize(48, 8), 3752);
    EXPECT_EQ(IconImageSize(32, 24), 3240);
    EXPECT_EQ(IconImageSize(48, 24), 7336);
    EXPECT_EQ(IconImageSize(32, 32), 4264);
    EXPECT_EQ(IconImageSize(48, 32), 9640);
    EXPECT_EQ(IconImageSize(16, 32), 0);
    EXPECT_EQ(IconImageSize(32, 4), 0);
}

// One-image files made by icotool: the scan lists the image and extraction gives the file back.
struct SingleIconCase {
    const char* file;
    const char* item;
};
class SingleIcon : public IconScanTest, public ::testing::WithParamInterface<SingleIconCase> {};

TEST_P(SingleIcon, ScanThenExtractGivesTheSameBytes)
{
    const QString source = kIcons + "valid/" + GetParam().file;
    ASSERT_EQ(ScanIconImages(state, source), IconScanResult::Found);
    EXPECT_EQ(state.ListIcon, QStringList{QString::fromUtf8(GetParam().item)});
    // A successful scan selects the first item, so the extraction below needs no choice to be
    // made.
    EXPECT_EQ(state.ListIconIndex, 0);
    ASSERT_TRUE(ExtractIconToFile(state, Temp("tempicon.ico")));
    EXPECT_EQ(ReadAll(Temp("tempicon.ico")), ReadAll(source));
}

INSTANTIATE_TEST_SUITE_P(Icotool, SingleIcon,
                         ::testing::Values(SingleIconCase{"single_32_8bit.ico", "图标 - 001  32*32   8位"},
                                           SingleIconCase{"single_48_8bit.ico", "图标 - 001  48*48   8位"},
                                           SingleIconCase{"single_32_24bit.ico", "图标 - 001  32*32   24位"},
                                           SingleIconCase{"single_48_24bit.ico", "图标 - 001  48*48   24位"},
                                           SingleIconCase{"single_32_32bit.ico", "图标 - 001  32*32   32位"},
                                           SingleIconCase{"single_48_32bit.ico", "图标 - 001  48*48   32位"}));

TEST_F(IconScanTest, TwoImagesAreNumberedInFileOrder)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/two_images.ico"), IconScanResult::Found);
    EXPECT_EQ(state.ListIcon, (QStringList{QStringLiteral("图标 - 001  32*32   8位"), QStringLiteral("图标 - 002  48*48   32位")}));
    EXPECT_EQ(state.IconCount, 2);
    // IconImageSizes counts from 1, like the numbers in the list texts, while ListIconIndex counts
    // from 0.
    EXPECT_EQ(state.IconImageSizes[1], 2216);
    EXPECT_EQ(state.IconImageSizes[2], 9640);
}

TEST_F(IconScanTest, Extracted48Pixel24BitFileHasItsDirectoryEntry)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/single_48_24bit.ico"), IconScanResult::Found);
    ASSERT_TRUE(ExtractIconToFile(state, Temp("t.ico")));
    const QByteArray out = ReadAll(Temp("t.ico"));
    ASSERT_EQ(out.size(), 22 + 7336);
    // The icon directory: reserved 0, type 1 for an icon, and one image.
    EXPECT_EQ(out.left(6), QByteArray::fromHex("000001000100"));
    EXPECT_EQ(static_cast<uint8_t>(out[6]), 48);
    EXPECT_EQ(static_cast<uint8_t>(out[7]), 48);
    // The rest of the entry, little-endian: no colour count, 1 plane, 24 bits, a size of 0x1CA8 =
    // 7336 bytes, and the image's offset 0x16 = 22, right after this header.
    EXPECT_EQ(out.mid(8, 14), QByteArray::fromHex("0000" "0100" "1800" "a81c0000" "16000000"));
}

// Program files built by mingw-w64: every offered RT_ICON image that wrestool extracts is found,
// in resource order, and extraction writes exactly that image after the 22-byte header.
struct ProgramCase {
    const char* file;
    // The files holding the expected images, in the order of the list.
    std::vector<const char*> truth;
};
class ProgramIcons : public IconScanTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramIcons, ImagesMatchTheResourcesWrestoolExtracts)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/" + GetParam().file), IconScanResult::Found);
    ASSERT_EQ(state.ListIcon.size(), static_cast<qsizetype>(GetParam().truth.size()));
    for (size_t k = 0; k < GetParam().truth.size(); ++k) {
        const QByteArray image = ReadAll(kIcons + "truth/" + GetParam().truth[k]);
        // A missing truth file would read as empty, so it is caught here and not reported as a
        // wrong image.
        ASSERT_FALSE(image.isEmpty());
        state.ListIconIndex = static_cast<int>(k);
        ASSERT_TRUE(ExtractIconToFile(state, Temp("tempicon.ico")));
        const QByteArray out = ReadAll(Temp("tempicon.ico"));
        // Compared from byte 22 on, since the truth files hold the bare image without an icon
        // file's header.
        EXPECT_EQ(out.mid(22), image) << GetParam().truth[k];
        EXPECT_EQ(out.size(), 22 + image.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Mingw, ProgramIcons,
                         ::testing::Values(
                             // The 16-pixel fourth image is not offered.
                             ProgramCase{"icons.exe", {"icons_exe_1.bin", "icons_exe_2.bin", "icons_exe_3.bin"}},
                             ProgramCase{"icons.dll", {"icons_dll_1.bin", "icons_dll_2.bin"}}));

TEST_F(IconScanTest, SizesAndDepthsNotOfferedListNothing)
{
    for (const char* file : {"only_16px.ico", "only_256px.ico", "only_4bit.ico"}) {
        // An old entry is put in first, so the empty list shows that the scan cleared it and not
        // that nothing was ever there.
        state.ListIcon = QStringList{QStringLiteral("old")};
        EXPECT_EQ(ScanIconImages(state, kIcons + "invalid/" + file), IconScanResult::NoImages) << file;
        EXPECT_TRUE(state.ListIcon.isEmpty()) << file;
        EXPECT_FALSE(state.HasIconImages);
        EXPECT_TRUE(state.ScannedBytes.isEmpty());
        EXPECT_FALSE(ExtractIconToFile(state, Temp("x.ico")));
    }
}

// Headers right in their low bytes but wrong in a whole field are data, not icons.
struct NearMissCase {
    // Also used as the name of the generated test, so it may hold only letters, digits and
    // underscores.
    const char* name;
    uint32_t size, width, height;
    uint16_t planes, bits;
    uint32_t compression;
    bool listed;
};
class NearMissHeader : public IconScanTest, public ::testing::WithParamInterface<NearMissCase> {};

TEST_P(NearMissHeader, OnlyWholeFieldsCount)
{
    const NearMissCase& c = GetParam();
    // The filler has no zero bytes, so it cannot form a header by itself. The one at 100 leaves
    // room for a whole 32 x 32 image at 32 bits: 100 + 4264 is below 6000.
    QByteArray bytes(6000, '\x11');
    PutHeader(bytes, 100, c.size, c.width, c.height, c.planes, c.bits, c.compression);
    ASSERT_TRUE(WriteAll(Temp("data.bin"), bytes));
    EXPECT_EQ(ScanIconImages(state, Temp("data.bin")), c.listed ? IconScanResult::Found : IconScanResult::NoImages);
}

// The control shows that a correct header at this place is found. The high-byte cases keep an
// accepted low byte: 0x1028 ends in 0x28 = 40, 0x120 in 32, 0x140 in 64 and 0x118 in 24, so
// comparing single bytes would let them through.
INSTANTIATE_TEST_SUITE_P(
    Fields, NearMissHeader,
    ::testing::Values(NearMissCase{"control", 40, 32, 64, 1, 32, 0, true},
                      NearMissCase{"size_high_byte", 0x1028, 32, 64, 1, 32, 0, false},
                      NearMissCase{"width_high_byte", 40, 0x120, 64, 1, 32, 0, false},
                      NearMissCase{"height_high_byte", 40, 32, 0x140, 1, 32, 0, false},
                      NearMissCase{"height_equal_width", 40, 32, 32, 1, 32, 0, false},
                      NearMissCase{"planes_high_byte", 40, 32, 64, 0x101, 32, 0, false},
                      NearMissCase{"bits_high_byte", 40, 32, 64, 1, 0x118, 0, false},
                      NearMissCase{"compressed", 40, 32, 64, 1, 32, 3, false},
                      NearMissCase{"width_16", 40, 16, 32, 1, 32, 0, false},
                      NearMissCase{"bits_4", 40, 32, 64, 1, 4, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconScanTest, FilesThatAreNotScannedKeepTheList)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/two_images.ico"), IconScanResult::Found);
    const QStringList before = state.ListIcon;

    EXPECT_EQ(ScanIconImages(state, Temp("missing.ico")), IconScanResult::Unchanged);
    QByteArray twenty(20, '\0');
    // Only the size field is written, as a full header at offset 1 would need 21 bytes. That is
    // one more than this file has, so it is too short to be scanned.
    PutU32(twenty, 1, 40);
    ASSERT_TRUE(WriteAll(Temp("short.ico"), twenty));
    EXPECT_EQ(ScanIconImages(state, Temp("short.ico")), IconScanResult::Unchanged);
    QByteArray large(12000000, '\0');
    // The header itself is valid, so the size of the file is the only reason for it to be passed
    // over.
    PutIcon(large, 1000);
    ASSERT_TRUE(WriteAll(Temp("large.dll"), large));
    EXPECT_EQ(ScanIconImages(state, Temp("large.dll")), IconScanResult::Unchanged);

    EXPECT_EQ(state.ListIcon, before);
    EXPECT_EQ(state.IconCount, 2);
}

TEST_F(IconScanTest, LargestFileOtherThanAProgramIsStillScanned)
{
    QByteArray bytes(static_cast<qsizetype>(MaxScanFileBytes), '\0');
    // The last offset where the header's fields still fit, so finding it takes a search of the
    // file to its very end.
    PutIcon(bytes, bytes.size() - 20);
    ASSERT_TRUE(WriteAll(Temp("library.icl"), bytes));
    EXPECT_EQ(ScanIconImages(state, Temp("library.icl")), IconScanResult::Found);
}

TEST_F(IconScanTest, ProgramIsSearchedInItsFirstTwoMillionBytesOnly)
{
    QByteArray bytes(3000000, '\0');
    // Three headers: well inside the searched part, at its last possible offset, and beyond it.
    // Each has its own size and depth, so the list texts tell which were found. The upper-case
    // extension must count as a program too.
    PutIcon(bytes, 1000, 32, 8);
    PutIcon(bytes, static_cast<qsizetype>(MaxScanBytesExe) - 20, 48, 24); // last offset examined
    PutIcon(bytes, 2500000, 32, 32);
    ASSERT_TRUE(WriteAll(Temp("big.EXE"), bytes));
    ASSERT_EQ(ScanIconImages(state, Temp("big.EXE")), IconScanResult::Found);
    EXPECT_EQ(state.ListIcon, (QStringList{QStringLiteral("图标 - 001  32*32   8位"), QStringLiteral("图标 - 002  48*48   24位")}));
    EXPECT_EQ(state.ScannedLength, MaxScanBytesExe);

    // The second image runs past the scanned bytes: the rest of it is written as zeros.
    state.ListIconIndex = 1;
    ASSERT_TRUE(ExtractIconToFile(state, Temp("t.ico")));
    const QByteArray out = ReadAll(Temp("t.ico"));
    ASSERT_EQ(out.size(), 22 + 7336);
    // Only the 20 header bytes before the cut come from the file. They follow the 22-byte icon
    // file header, so the zeros begin at 42 and run for 7316 bytes.
    EXPECT_EQ(out.mid(22, 20), bytes.mid(MaxScanBytesExe - 20, 20));
    EXPECT_EQ(out.mid(42), QByteArray(7336 - 20, '\0'));

    // One byte later its fields would reach past the cut: not examined.
    QByteArray later(3000000, '\0');
    // The fields now end at index MaxScanBytesExe, one past the last scanned byte.
    PutIcon(later, static_cast<qsizetype>(MaxScanBytesExe) - 19, 48, 24);
    ASSERT_TRUE(WriteAll(Temp("later.exe"), later));
    EXPECT_EQ(ScanIconImages(state, Temp("later.exe")), IconScanResult::NoImages);
}

TEST_F(IconScanTest, SmallestScannedFileAndOffsetZero)
{
    // The header at offset 1 takes bytes 1 to 20, which makes 21 the smallest size that can hold
    // an image. The image data is absent altogether, so the header alone decides whether an image
    // is listed.
    QByteArray bytes(21, '\0');
    PutIcon(bytes, 1);
    ASSERT_TRUE(WriteAll(Temp("tiny.ico"), bytes));
    EXPECT_EQ(ScanIconImages(state, Temp("tiny.ico")), IconScanResult::Found);

    // A header at offset 0 is never taken for an image.
    QByteArray atZero(200, '\0');
    PutIcon(atZero, 0);
    ASSERT_TRUE(WriteAll(Temp("zero.ico"), atZero));
    EXPECT_EQ(ScanIconImages(state, Temp("zero.ico")), IconScanResult::NoImages);
}

TEST_F(IconScanTest, NumbersPastNineHundredNinetyNineKeepAllDigits)
{
    // The number is padded to at least three digits, and a longer one is not cut.
    EXPECT_EQ(IconListItemText(12, 48, 24), QStringLiteral("图标 - 012  48*48   24位"));
    EXPECT_EQ(IconListItemText(1000, 32, 8), QStringLiteral("图标 - 1000  32*32   8位"));
}

TEST_F(IconScanTest, ExtractingWithoutAChosenItemWritesNothing)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/two_images.ico"), IconScanResult::Found);
    state.ListIconIndex = -1;
    EXPECT_FALSE(ExtractIconToFile(state, Temp("none.ico")));
    EXPECT_FALSE(QFile::exists(Temp("none.ico")));
    state.ListIconIndex = 2; // past the list
    EXPECT_FALSE(ExtractIconToFile(state, Temp("none.ico")));
    // An icon file from an earlier choice stays as it was.
    ASSERT_TRUE(WriteAll(Temp("earlier.ico"), QByteArray("earlier")));
    state.ListIconIndex = -1;
    // The refusal has to come before the target is opened for writing, or the earlier file would
    // already be emptied.
    EXPECT_FALSE(ExtractIconToFile(state, Temp("earlier.ico")));
    EXPECT_EQ(ReadAll(Temp("earlier.ico")), QByteArray("earlier"));

    // Index 0 was a valid choice until now, so the failure below comes from clearing the scan.
    state.ListIconIndex = 0;
    ClearIconScan(state);
    EXPECT_FALSE(ExtractIconToFile(state, Temp("none.ico")));
    EXPECT_FALSE(QFile::exists(Temp("none.ico")));
    EXPECT_TRUE(state.ScannedBytes.isEmpty());
}

TEST_F(IconScanTest, ExtractionReplacesALongerFile)
{
    ASSERT_TRUE(WriteAll(Temp("tempicon.ico"), QByteArray(50000, 'x')));
    // The new file is far shorter than the 50000 bytes already there. Without truncation the old
    // tail would stay behind it and the size would not be 22 + 2216 = 2238.
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/single_32_8bit.ico"), IconScanResult::Found);
    ASSERT_TRUE(ExtractIconToFile(state, Temp("tempicon.ico")));
    EXPECT_EQ(QFileInfo(Temp("tempicon.ico")).size(), 22 + 2216);
}

TEST_F(IconScanTest, UnwritableTargetReportsFailure)
{
    ASSERT_EQ(ScanIconImages(state, kIcons + "valid/single_32_8bit.ico"), IconScanResult::Found);
    // Opening a file for writing does not create the folders above it, so the target cannot be
    // opened although the scan and the choice are valid.
    EXPECT_FALSE(ExtractIconToFile(state, Temp("no/such/folder/t.ico")));
}
