/*
 * Builds previews through the fixture and reads the finished file back from its trailer to check
 * its layout: the player, then the resources one after another, then the settings and the trailer.
 * The tests change one input at a time, such as the picture frame, the package content or an older
 * preview file, and check which settings keys appear, in what order, and how the offsets shift.
 * The first test also checks the state in which the editor's model is left.
 */
#include "BuilderFixture.h"
#include "project/ProjectFiles.h"

using namespace buildertest;

namespace {

// The keys the build adds itself, in stored order; they stand between the project's keys and the
// resource keys.
const QStringList kBuildKeys{"OrigScreenWidth", "OrigScreenHeight", "SongDurationTotal", "ResFileSize"};

// A preview of two photos and no songs, read back from its trailer alone.
TEST_F(BuilderTest, TwoPhotoPreviewHoldsPlayerResourcesSettingsAndTrailer)
{
    const BuildResult r = Preview();
    ASSERT_EQ(r.Outcome, BuildOutcome::Previewed);
    EXPECT_EQ(r.Target, PreviewPath());
    EXPECT_EQ(prompter.opened, QStringList{PreviewPath()});
    EXPECT_TRUE(prompter.messages.empty());

    const BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    // S is where the player ends and the resources begin, and R is the number of resource bytes
    // after it.
    EXPECT_EQ(f.S, player.size());
    EXPECT_EQ(f.bytes.left(f.S), player); // head unscrambled
    EXPECT_EQ(f.R, rainbow.size() + library.size());
    EXPECT_EQ(f.bytes.right(4), QByteArray::fromHex("B1BB574D"));

    // Resource offsets count from S and not from the start of the file, so the first resource has
    // offset 0.
    EXPECT_EQ(f.Long("TextureImage_OffSet"), 0);
    EXPECT_EQ(f.Long("d3DFile_OffSet"), rainbow.size());
    EXPECT_EQ(f.Resource("TextureImage"), rainbow); // the first package match, whatever its case
    EXPECT_EQ(f.Resource("d3DFile"), library);
    EXPECT_EQ(f.Value("d3DFile_Type"), platform::PropValue(QString("DLL")));
    EXPECT_FALSE(f.Value("PictureFrameData_OffSet"));
    EXPECT_EQ(f.Value("SongDurationTotal"), platform::PropValue(int16_t{0}));
    EXPECT_EQ(f.Value("ResFileSize"), platform::PropValue(int16_t{0}));
    EXPECT_EQ(f.Long("OrigScreenWidth"), 1280);
    EXPECT_EQ(f.Long("OrigScreenHeight"), 800);
    EXPECT_EQ(f.Value("IsPackage"), platform::PropValue(true));
    EXPECT_EQ(f.Value("ImgNames(2)"), platform::PropValue(QString("/photos/p2.jpg")));

    // The project's keys come first, exactly as the project writer stores them (IsPackage set).
    AppModel copy = model;
    // The expected keys are produced by running the project writer on a copy with an empty bag, so
    // the list follows the writer when it changes and the model under test stays as the build left
    // it.
    copy.PropBag = platform::PropertySet();
    copy.Settings.IsPackage = true;
    StoreProjectToBag(copy);
    QStringList projectKeys;
    for (const auto& e : copy.PropBag.Entries())
        projectKeys << e.key;
    // With an empty list the comparison of the leading keys would pass without checking anything.
    ASSERT_FALSE(projectKeys.isEmpty());
    const QStringList keys = f.Keys();
    EXPECT_EQ(keys.mid(0, projectKeys.size()), projectKeys);
    const QStringList resourceKeys{"TextureImage_OffSet", "TextureImage_Size", "d3DFile_OffSet", "d3DFile_Size",
                                   "d3DFile_Type"};
    // Compares the whole rest of the list, so an additional or misplaced key fails here too.
    EXPECT_EQ(keys.mid(projectKeys.size()), kBuildKeys + resourceKeys);

    // The editor's state after the road.
    EXPECT_FALSE(model.Settings.IsPackage);
    EXPECT_FALSE(model.Editor.IsBusy);
    EXPECT_TRUE(model.Editor.IsPreviewMode);
    EXPECT_TRUE(model.PropBag.IsEmpty());
    EXPECT_FALSE(model.Pack.PackPaths.IsAllocated());
    EXPECT_FALSE(model.Pack.PackSizes.IsAllocated());
    EXPECT_TRUE(QFileInfo(appDir + "Output").isDir());
}

TEST_F(BuilderTest, PreviewReplacesAnOldPreviewFile)
{
    ASSERT_TRUE(QDir().mkpath(appDir + "Temp"));
    // The file is read back from its end, so old bytes left behind the new trailer would make the
    // read fail.
    ASSERT_TRUE(WriteAll(PreviewPath(), QByteArray(5 * 1000 * 1000, 'o')));
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    const BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.S, player.size());
}

struct FrameCase {
    const char* name;
    bool d3dReady;
    // Zero means no frame is chosen; both 3 and -1 count as a choice.
    int32_t frameNum;
    bool packed;
};

class BuilderFrame : public BuilderTest, public ::testing::WithParamInterface<FrameCase> {};

// The frame goes in only with a ready device and a chosen frame; the library's offset moves by it.
TEST_P(BuilderFrame, FrameIsPackedOnlyWhenReadyAndChosen)
{
    // 1010 bytes, longer than the 256-byte head that gets scrambled, so both the scrambled and the
    // plain part are covered.
    QByteArray frame = QByteArray("\x89PNG frame") + QByteArray(1000, '\x42');
    model.Frames.FrameFileBytes = frame;
    model.D3D.IsD3DReady = GetParam().d3dReady;
    model.Settings.PictureFrameNum = GetParam().frameNum;
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    const BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(model.Frames.FrameFileBytes, frame); // the editor's copy is not left scrambled
    if (GetParam().packed) {
        EXPECT_EQ(f.Long("PictureFrameData_OffSet"), rainbow.size());
        EXPECT_EQ(f.Resource("PictureFrameData"), frame);
        // The frame lies between texture and library, so the library starts 1010 bytes later than
        // without it.
        EXPECT_EQ(f.Long("d3DFile_OffSet"), rainbow.size() + frame.size());
        const QStringList keys = f.Keys();
        // The frame's keys come right after the texture's, matching the order of the data.
        EXPECT_EQ(keys.indexOf("PictureFrameData_OffSet"), keys.indexOf("TextureImage_Size") + 1);
    } else {
        EXPECT_FALSE(f.Value("PictureFrameData_OffSet"));
        EXPECT_EQ(f.Long("d3DFile_OffSet"), rainbow.size());
    }
    EXPECT_EQ(f.Resource("d3DFile"), library);
}

INSTANTIATE_TEST_SUITE_P(Builder, BuilderFrame,
                         ::testing::Values(FrameCase{"ready_package_frame", true, 3, true},
                                           FrameCase{"ready_custom_frame", true, -1, true},
                                           FrameCase{"ready_no_frame", true, 0, false},
                                           FrameCase{"not_ready", false, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuilderTest, BlobShorterThanTheHeadIsScrambledWhole)
{
    // Four bytes of texture are fewer than the 256 to be scrambled; the scrambling has to stop at
    // the end of the data, and the library follows at S + 4.
    WritePackage({{"rainbow.jpg", "tiny"}});
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    const BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    const QByteArray stored = f.bytes.mid(f.S, 4);
    EXPECT_EQ(stored, Unscramble("tiny", 256)); // XOR is its own inverse
    EXPECT_EQ(f.Resource("TextureImage"), QByteArray("tiny"));
    // The library's head is scrambled over 256 bytes, its tail stored as it is.
    const QByteArray dll = f.bytes.mid(f.S + 4, library.size());
    EXPECT_NE(dll.left(256), library.left(256));
    EXPECT_EQ(dll.mid(256), library.mid(256));
}

TEST_F(BuilderTest, PackageWithoutTheTextureWritesNoTextureKeys)
{
    // The package is valid but has no rainbow.jpg. The preview still succeeds, and the library
    // moves up to offset 0.
    WritePackage({{"1.png", "x"}});
    ASSERT_EQ(Preview().Outcome, BuildOutcome::Previewed);
    const BuiltFile f = BuiltFile::Read(PreviewPath());
    ASSERT_TRUE(f.ok);
    EXPECT_FALSE(f.Value("TextureImage_OffSet"));
    EXPECT_EQ(f.Long("d3DFile_OffSet"), 0);
    EXPECT_EQ(f.Resource("d3DFile"), library);
}

} // namespace
