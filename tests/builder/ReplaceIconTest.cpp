/*
 * Checks that the icon of a Windows program can be replaced inside the finished file without
 * changing its length. Each fixture test starts from a fresh copy of player.exe and three.ico in a
 * temporary folder, calls ReplaceExeIcon and compares the result with what the independent tools
 * wrestool and icotool read. Locate finds the header fields and resource structures by itself, so
 * that the damage cases can overwrite exactly one of them. Further tests cover the size limits,
 * the lower-level patching in memory and the conversion of offsets.
 */
#include "project/ReplaceIcon.h"

#include "BuilderTestUtil.h"
#include "TestPrinters.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace buildertest;

namespace {

// Where the test programs keep the structures the faults below are planted in.
struct PeLayout {
    // The positions in this struct are file offsets into the program, not RVAs, so they can be
    // used directly as indexes into its bytes.
    qsizetype sizeOfOptionalHeader = 0; // field offset
    qsizetype resourceDirectory = 0;    // field offset of the resource RVA
    qsizetype root = 0;
    qsizetype iconTypeEntry = 0, groupTypeEntry = 0; // root entries
    qsizetype iconNameDir = 0, iconLangDir = 0, iconDataEntry = 0;
    qsizetype groupData = 0;
    qsizetype iconData = 0; // file offset of the first icon's data
};

// Walks a 32-bit PE file from the DOS header to the first icon and the first icon group. It checks
// nothing on the way, so it may be used only on the intact fixture, before any damage is planted.
PeLayout Locate(const QByteArray& exe)
{
    PeLayout l;
    // The four bytes at 60 of the DOS header hold the position of the PE header.
    const qsizetype pe = U32LE(exe, 60);
    const int sections = U16LE(exe, pe + 6);
    l.sizeOfOptionalHeader = pe + 20;
    const qsizetype opt = pe + 24;
    // In a 32-bit optional header the data directories start at 96 with 8 bytes each; the resource
    // directory is the third, so 96 + 2 * 8 = 112. A 64-bit header has it elsewhere.
    l.resourceDirectory = opt + 112;
    const uint32_t rva = U32LE(exe, opt + 112);
    // The section table follows the optional header, whose length has to be read from the file.
    const qsizetype table = opt + U16LE(exe, l.sizeOfOptionalHeader);
    uint32_t va = 0, raw = 0;
    for (int i = 0; i < sections; ++i) {
        const qsizetype s = table + 40 * i;
        // Finds the section whose raw data covers the resource RVA: the section header holds the
        // virtual address at 12, the raw size at 16 and the file position at 20.
        if (U32LE(exe, s + 12) <= rva && rva < U32LE(exe, s + 12) + U32LE(exe, s + 16)) {
            va = U32LE(exe, s + 12);
            raw = U32LE(exe, s + 20);
        }
    }
    // Turns the RVA into a file offset: with the section loaded at 0x6000 and stored at 0x2400,
    // RVA 0x6010 becomes 0x2410.
    l.root = rva - va + raw;
    // A resource directory has a 16-byte header and then 8-byte entries, so 20 is the second half
    // of the first entry. Its top bit marks a subdirectory and is masked off; the remainder counts
    // from the root, not from the file start.
    auto firstChild = [&](qsizetype dir) { return l.root + (U32LE(exe, dir + 20) & 0x7FFFFFFF); };
    // The header counts entries with names and entries with numbers separately, and the entries
    // follow in one row, so both counts are needed.
    const int rootCount = U16LE(exe, l.root + 12) + U16LE(exe, l.root + 14);
    for (int i = 0; i < rootCount; ++i) {
        const qsizetype e = l.root + 16 + 8 * i;
        // Type 3 is an icon image and type 14 an icon group.
        if (U32LE(exe, e) == 3)
            l.iconTypeEntry = e;
        if (U32LE(exe, e) == 14)
            l.groupTypeEntry = e;
    }
    l.iconNameDir = l.root + (U32LE(exe, l.iconTypeEntry + 4) & 0x7FFFFFFF);
    // The tree has three levels: type, name and language. From the type entry the first child is
    // followed twice, and the entry in the language directory leads to the data entry.
    l.iconLangDir = firstChild(l.iconNameDir);
    l.iconDataEntry = firstChild(l.iconLangDir);
    const qsizetype groupNameDir = l.root + (U32LE(exe, l.groupTypeEntry + 4) & 0x7FFFFFFF);
    const qsizetype groupEntry = firstChild(firstChild(groupNameDir));
    // Unlike the directory offsets, the address in a data entry is an RVA, so it has to be
    // converted through the section again.
    l.groupData = U32LE(exe, groupEntry) - va + raw;
    l.iconData = U32LE(exe, l.iconDataEntry) - va + raw;
    return l;
}

struct ResourceLine {
    int type = 0;
    int name = 0;
    qint64 offset = 0; // as wrestool counts it (from the image base, not the file start)
    qint64 size = 0;
};

// The resources as wrestool lists them.
std::vector<ResourceLine> ListResources(const QString& exe)
{
    const auto r = RunTool("wrestool", {"-l", exe});
    std::vector<ResourceLine> out;
    // Only resources with numeric type and name match; other lines of the listing are skipped. The
    // offset is printed in hexadecimal and the size in decimal, hence the different conversions
    // below.
    static const QRegularExpression line(R"(--type=(\d+) --name=(\d+) .*offset=0x([0-9a-f]+) size=(\d+))");
    for (const QByteArray& l : r.out.split('\n')) {
        const auto m = line.match(QString::fromLatin1(l));
        if (m.hasMatch())
            out.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toLongLong(nullptr, 16),
                           m.captured(4).toLongLong()});
    }
    return out;
}

QByteArray RawResource(const QString& exe, int type, int name)
{
    // With --raw the bytes come out as stored. Without it wrestool would assemble a group and its
    // images into an icon file.
    return RunTool("wrestool", {"-x", "--raw", QString("--type=%1").arg(type), QString("--name=%1").arg(name), exe}).out;
}

QByteArray Rgba(const QString& png)
{
    // Raw pixels, four bytes each, let two pictures be compared without regard to how their PNG
    // files were compressed.
    return RunTool("convert", {png, "-depth", "8", "rgba:-"}).out;
}

struct IconFile {
    QByteArray entry; // 16 bytes
    QByteArray image;
};

IconFile FirstIcon(const QByteArray& ico)
{
    // An icon file has a 6-byte header followed by 16-byte entries; an entry holds the image's
    // size at 8 and its file offset at 12.
    const QByteArray entry = ico.mid(6, 16);
    return {entry, ico.mid(U32LE(entry, 12), U32LE(entry, 8))};
}

// Builds an icon file with a single image. Only the first 8 bytes of the given entry are kept,
// since size and position have to be set anew for the image passed in.
QByteArray OneImageIcon(const QByteArray& entry12, const QByteArray& image)
{
    QByteArray ico = QByteArray::fromHex("000001000100") + entry12.left(8);
    // Room for size and offset must exist before the two writes below. The image then starts at 6
    // + 16 = 22.
    ico.append(QByteArray(8, '\0'));
    PutU32LE(ico, 6 + 8, static_cast<uint32_t>(image.size()));
    PutU32LE(ico, 6 + 12, 22);
    return ico + image;
}

class ReplaceExeIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        original = ReadAll(PeFixture("player.exe"));
        // Stops here if the fixture could not be read, before the tests run on an empty program.
        ASSERT_GT(original.size(), 1000) << "fixture missing";
        ASSERT_TRUE(WriteAll(program(), original));
        ASSERT_TRUE(QFile::copy(PeFixture("three.ico"), icon()));
        before = ListResources(program());
        // The tests use the first listed resource as the first icon, so the content of the fixture
        // program must not change unnoticed.
        ASSERT_EQ(before.size(), 5u);
    }
    QString program() const { return dir.filePath("Kovex.bfq.Tmp"); }
    QString icon() const { return dir.filePath("icofinal.ico"); }

    QTemporaryDir dir;
    QByteArray original;
    std::vector<ResourceLine> before;
};

// Three images in the icon file: the first one goes in; every group entry announces it with its
// id kept, every icon resource points at it.
TEST_F(ReplaceExeIconTest, PutsTheFirstImageInAndPointsEverythingAtIt)
{
    const IconFile fresh = FirstIcon(ReadAll(icon()));
    const QByteArray group1 = RawResource(program(), 14, 1);
    const QByteArray group2 = RawResource(program(), 14, 2);
    // One group with two entries and one with a single entry, so patching only the first entry or
    // only the first group would show.
    ASSERT_EQ(U16LE(group1, 4), 2);
    ASSERT_EQ(U16LE(group2, 4), 1);

    ASSERT_TRUE(basReplaceIcon::ReplaceExeIcon(icon(), program()));

    const QByteArray patched = ReadAll(program());
    // The patch is made in place; a change of length would shift whatever follows.
    ASSERT_EQ(patched.size(), original.size());
    EXPECT_EQ(patched.left(0x400), original.left(0x400)); // headers untouched
    const qint64 firstOffset = before.front().offset;
    for (const ResourceLine& r : ListResources(program())) {
        if (r.type != 3)
            continue;
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.offset, firstOffset);
        // An icon resource announces 40 bytes more than the image has. That is why the extracted
        // bytes below need only start with the image.
        EXPECT_EQ(r.size, fresh.image.size() + 40);
        EXPECT_TRUE(RawResource(program(), 3, r.name).startsWith(fresh.image));
    }
    for (const auto& [name, old] : {std::pair{1, group1}, std::pair{2, group2}}) {
        const QByteArray now = RawResource(program(), 14, name);
        ASSERT_EQ(now.size(), old.size());
        EXPECT_EQ(now.left(6), old.left(6));
        for (int j = 0; j < U16LE(old, 4); ++j) {
            SCOPED_TRACE(testing::Message() << "group " << name << " entry " << j);
            // A group entry in a program has 14 bytes against 16 in an icon file: the first 12
            // agree, including the image size without the 40 extra bytes, and then comes a 2-byte
            // id in place of the 4-byte file offset.
            EXPECT_EQ(now.mid(6 + 14 * j, 12), fresh.entry.left(12));
            EXPECT_EQ(now.mid(6 + 14 * j + 12, 2), old.mid(6 + 14 * j + 12, 2)); // id kept
        }
    }

    // Extracted as an icon file by wrestool, the picture is the new first image.
    const QString extracted = dir.filePath("out.ico");
    ASSERT_EQ(RunTool("wrestool", {"-x", "--type=14", "--name=1", "-o", extracted, program()}).exitCode, 0);
    ASSERT_EQ(RunTool("icotool", {"-x", "-i", "1", "-o", dir.filePath("got.png"), extracted}).exitCode, 0);
    ASSERT_EQ(RunTool("icotool", {"-x", "-i", "1", "-o", dir.filePath("want.png"), icon()}).exitCode, 0);
    const QByteArray want = Rgba(dir.filePath("want.png"));
    // Also makes sure the tools delivered a picture, since two empty outputs would compare equal.
    ASSERT_EQ(want.size(), 32 * 32 * 4);
    EXPECT_EQ(Rgba(dir.filePath("got.png")), want);
}

struct FitCase {
    const char* name;
    // Relative to the space, so the cases hold whatever size the fixture's first icon has.
    int delta; // image size minus the first icon's space
    bool replaced;
};

class ReplaceExeIconFit : public ReplaceExeIconTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ReplaceExeIconFit, ImageMustFitTheFirstIconsSpace)
{
    const IconFile fresh = FirstIcon(ReadAll(icon()));
    const qint64 space = before.front().size;
    // Pads or cuts the image to the exact length wanted. The content need not be a valid picture,
    // since only the size decides here.
    QByteArray image = fresh.image.leftJustified(space + GetParam().delta, '\x5A', true);
    ASSERT_TRUE(WriteAll(icon(), OneImageIcon(fresh.entry, image)));
    EXPECT_EQ(basReplaceIcon::ReplaceExeIcon(icon(), program()), GetParam().replaced);
    const QByteArray after = ReadAll(program());
    // A fitting image lands at the old position of the first icon; one byte too many must leave
    // the whole program as it was.
    if (GetParam().replaced)
        EXPECT_EQ(after.mid(Locate(original).iconData, image.size()), image);
    else
        EXPECT_EQ(after, original);
}

INSTANTIATE_TEST_SUITE_P(Builder, ReplaceExeIconFit,
                         ::testing::Values(FitCase{"smaller", -100, true}, FitCase{"exact", 0, true},
                                           FitCase{"one_byte_larger", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged inputs: the result is False and not one byte of the program changes.
struct DamageCase {
    const char* name;
    // Receives the layout found in the intact program. Either function may be null, which leaves
    // that file undamaged.
    std::function<void(QByteArray& exe, const PeLayout& l)> damageProgram;
    std::function<void(QByteArray& ico)> damageIcon;
};

class ReplaceExeIconDamaged : public ReplaceExeIconTest, public ::testing::WithParamInterface<DamageCase> {};

// The faults below are planted where the locator says; check it against wrestool first.
TEST_F(ReplaceExeIconTest, LocatorFindsTheFirstIconAndGroup)
{
    const PeLayout l = Locate(original);
    const QByteArray icon1 = RawResource(program(), 3, 1);
    ASSERT_EQ(icon1.size(), before.front().size);
    EXPECT_EQ(original.mid(l.iconData, icon1.size()), icon1);
    // The second field of a data entry is the size, which must agree with what wrestool extracts.
    EXPECT_EQ(U32LE(original, l.iconDataEntry + 4), icon1.size());
    const QByteArray group1 = RawResource(program(), 14, 1);
    EXPECT_EQ(original.mid(l.groupData, group1.size()), group1);
}

TEST_P(ReplaceExeIconDamaged, GivesFalseAndWritesNothing)
{
    QByteArray exe = original;
    // Locate runs while exe is still intact; its result is complete before the damage function is
    // entered.
    if (GetParam().damageProgram)
        GetParam().damageProgram(exe, Locate(exe));
    ASSERT_TRUE(WriteAll(program(), exe));
    QByteArray ico = ReadAll(icon());
    if (GetParam().damageIcon) {
        GetParam().damageIcon(ico);
        ASSERT_TRUE(WriteAll(icon(), ico));
    }
    EXPECT_FALSE(basReplaceIcon::ReplaceExeIcon(icon(), program()));
    // Compared with the damaged bytes that were written, not with the original program.
    EXPECT_EQ(ReadAll(program()), exe);
}

// The faults run from the icon file through the program's headers down the resource tree.
// Directory offsets count from the root, so the value 0x80000000 means a subdirectory at offset 0,
// the root itself. A group count of 0xFFFF would need 6 + 14 * 65535 = 917496 bytes. Cutting the
// icon file to 10 bytes leaves its header and 4 of the 16 entry bytes, and the last case keeps
// only half of a 16-byte data entry.
INSTANTIATE_TEST_SUITE_P(
    Builder, ReplaceExeIconDamaged,
    ::testing::Values(
        DamageCase{"icon_image_past_end", nullptr, [](QByteArray& ico) { PutU32LE(ico, 6 + 8, ico.size()); }},
        DamageCase{"icon_file_is_a_cursor", nullptr, [](QByteArray& ico) { PutU16LE(ico, 2, 2); }},
        DamageCase{"icon_file_without_images", nullptr, [](QByteArray& ico) { PutU16LE(ico, 4, 0); }},
        DamageCase{"icon_file_truncated_header", nullptr, [](QByteArray& ico) { ico.truncate(10); }},
        DamageCase{"not_a_program", [](QByteArray& exe, const PeLayout&) { exe[0] = 'X'; }, nullptr},
        DamageCase{"new_header_past_end", [](QByteArray& exe, const PeLayout&) { PutU32LE(exe, 60, exe.size() - 2); }, nullptr},
        DamageCase{"optional_header_of_64_bit_size",
                   [](QByteArray& exe, const PeLayout& l) { PutU16LE(exe, l.sizeOfOptionalHeader, 240); }, nullptr},
        DamageCase{"resource_rva_in_no_section",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.resourceDirectory, 0x7FFF0000); }, nullptr},
        DamageCase{"resource_size_zero",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.resourceDirectory + 4, 0); }, nullptr},
        DamageCase{"root_count_past_end", [](QByteArray& exe, const PeLayout& l) { PutU16LE(exe, l.root + 14, 0xFFFF); }, nullptr},
        DamageCase{"name_directory_loops_to_root",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.iconTypeEntry + 4, 0x80000000u); }, nullptr},
        DamageCase{"language_directory_loops_to_name_directory",
                   [](QByteArray& exe, const PeLayout& l) {
                       // Makes the name directory's first entry point back at the name directory,
                       // so a walk without a check on depth or repeats would go round in it.
                       PutU32LE(exe, l.iconNameDir + 20, 0x80000000u | static_cast<uint32_t>(l.iconNameDir - l.root));
                   },
                   nullptr},
        DamageCase{"group_shares_the_icon_directory",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.groupTypeEntry + 4, U32LE(exe, l.iconTypeEntry + 4)); },
                   nullptr},
        DamageCase{"language_entry_marked_as_directory",
                   [](QByteArray& exe, const PeLayout& l) {
                       // Language entries are the last level and must lead to data; with the top
                       // bit set this one claims yet another directory below.
                       PutU32LE(exe, l.iconLangDir + 20, U32LE(exe, l.iconLangDir + 20) | 0x80000000u);
                   },
                   nullptr},
        DamageCase{"data_entry_past_end",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.iconLangDir + 20, 0x00FFFFF0u); }, nullptr},
        DamageCase{"icon_data_rva_past_end",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.iconDataEntry, 0x7FFFFFF0u); }, nullptr},
        DamageCase{"icon_data_size_past_end",
                   [](QByteArray& exe, const PeLayout& l) { PutU32LE(exe, l.iconDataEntry + 4, 0x7FFFFFF0u); }, nullptr},
        DamageCase{"group_count_past_its_data",
                   [](QByteArray& exe, const PeLayout& l) { PutU16LE(exe, l.groupData + 4, 0xFFFF); }, nullptr},
        DamageCase{"truncated_inside_the_resource_tree",
                   [](QByteArray& exe, const PeLayout& l) { exe.truncate(l.iconDataEntry + 8); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnnounceCase {
    const char* name;
    int64_t pastEnd; // bytes the announced range reaches beyond the file
    bool patched;
};

class PatchAnnouncedRange : public ReplaceExeIconTest, public ::testing::WithParamInterface<AnnounceCase> {};

// Icon entries announce the image plus 40 bytes from the first icon's data; never past the file.
TEST_P(PatchAnnouncedRange, StaysInsideTheFile)
{
    // Works on the image in memory, one level below ReplaceExeIcon, because an announced size
    // reaching the file's end would be larger than the first icon's space and be refused earlier.
    // FindResourceSection has to run first: the root it returns is needed by the calls after it.
    basReplaceIcon::PeImage image(original);
    const int64_t root = basReplaceIcon::FindResourceSection(image);
    std::vector<basReplaceIcon::IconRecord> icons;
    ASSERT_GT(basReplaceIcon::ListIconResources(image, root, icons), 0);
    const int64_t dataOffset = icons.front().DataOffset;
    QByteArray entry = FirstIcon(ReadAll(icon())).entry;
    // Chosen so that data offset + size + 40 equals the file length plus pastEnd. With a file of
    // 10000 bytes and data at 3000 the size is 6960, and 3000 + 6960 + 40 ends exactly at 10000.
    PutU32LE(entry, 8, static_cast<uint32_t>(original.size() - dataOffset - 40 + GetParam().pastEnd));
    // Goes in as a file offset and comes back as an RVA when the patch succeeds; on refusal it
    // keeps its value.
    int64_t first = dataOffset;
    EXPECT_EQ(basReplaceIcon::PatchIconDirectories(image, root, first, entry), GetParam().patched);
    if (GetParam().patched) {
        EXPECT_EQ(first, basReplaceIcon::FileOffsetToRva(image.Section, dataOffset));
        EXPECT_NE(image.Bytes(), original);
    } else {
        EXPECT_EQ(first, dataOffset);
        EXPECT_EQ(image.Bytes(), original);
    }
}

INSTANTIATE_TEST_SUITE_P(Builder, PatchAnnouncedRange,
                         ::testing::Values(AnnounceCase{"ends_at_the_file_end", 0, true},
                                           AnnounceCase{"one_byte_past_the_end", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceExeIconTest, MissingFilesOrNoResourcesGiveFalse)
{
    EXPECT_FALSE(basReplaceIcon::ReplaceExeIcon(dir.filePath("none.ico"), program()));
    EXPECT_EQ(ReadAll(program()), original);
    EXPECT_FALSE(basReplaceIcon::ReplaceExeIcon(icon(), dir.filePath("none.exe")));
    // A missing program must not be created by the attempt to open it.
    EXPECT_FALSE(QFile::exists(dir.filePath("none.exe")));

    // A program without resources has no icon to replace, so the call must refuse it and leave the
    // file alone.
    const QByteArray bare = ReadAll(PeFixture("noresource.exe"));
    ASSERT_TRUE(WriteAll(program(), bare));
    EXPECT_FALSE(basReplaceIcon::ReplaceExeIcon(icon(), program()));
    EXPECT_EQ(ReadAll(program()), bare);
}

TEST(ReplaceIconOffsets, ConvertBetweenRvaAndFileOffsetWithinTheSection)
{
    // The section is loaded at 0x6000 and stored at 0x2400, so both directions shift by the same
    // distance: 0x6010 - 0x6000 + 0x2400 = 0x2410. Addresses before the section give -1.
    const basReplaceIcon::ResourceSection s{0x6000, 0x2400};
    EXPECT_EQ(basReplaceIcon::RvaToFileOffset(s, 0x6010), 0x2410);
    EXPECT_EQ(basReplaceIcon::RvaToFileOffset(s, 0x5FFF), -1);
    EXPECT_EQ(basReplaceIcon::FileOffsetToRva(s, 0x2410), 0x6010);
    EXPECT_EQ(basReplaceIcon::FileOffsetToRva(s, 0x23FF), -1);
    // A default-constructed section stands for none found and converts nothing.
    EXPECT_EQ(basReplaceIcon::RvaToFileOffset({}, 0x10), -1);
}

} // namespace
