/*
 * Checks which pictures are re-encoded before packing and which go in as they are. One fixture has
 * ImageMagick draw a set of sample files, and a table of cases runs each through
 * PreparePictureForPacking, comparing its return value, the type it reports and the bytes it gives
 * back. A last test goes one level up: it packs three pictures through AppendPackedResources and
 * reads types, sizes and offsets back from the finished file. The convert and identify tools must
 * be installed.
 */
#include "BuilderFixture.h"

using namespace buildertest;

namespace {

// Pictures made once by ImageMagick for the whole suite.
class PackPicture : public ::testing::Test {
protected:
    // GoogleTest calls this once per test suite, so PackPicture and PackPictureCases each draw
    // their own set; the teardown in between clears dir_ for the next one.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const QString d = dir_->path() + "/";
        // Order matters: big_rgba.png is made from big_rgb.png, and most of the small files from
        // photo.png, so the sources have to be drawn first.
        const QList<QStringList> commands{
            {"-size", "250x160", "-seed", "3", "plasma:fractal", "-depth", "8", "-resize", "2500x1600!", "-define",
             "png:compression-level=1", "PNG24:" + d + "big_rgb.png"},
            {d + "big_rgb.png", "-alpha", "set", "-channel", "A", "-evaluate", "set", "80%", "+channel", "-define",
             "png:compression-level=1", "PNG32:" + d + "big_rgba.png"},
            {"-size", "64x48", "-seed", "5", "plasma:fractal", "-depth", "8", "PNG24:" + d + "photo.png"},
            {d + "photo.png", "-resize", "640x480!", "BMP3:" + d + "photo.bmp"},
            {"-size", "640x480", "-seed", "6", "xc:", "+noise", "Random", "-monochrome", "BMP3:" + d + "noise1.bmp"},
            {d + "photo.png", "-colors", "16", d + "anim.gif"},
            {d + "photo.png", "-colors", "200", "PNG8:" + d + "pal.png"},
            {d + "photo.png", "-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel", "-type", "TrueColorAlpha", d + "rgba.tga"},
            {d + "photo.png", "-type", "TrueColor", d + "rgb.tga"},
            {"-size", "16x16", "xc:orange", "-type", "TrueColor", "-compress", "RLE", d + "flat.tga"},
            {"-size", "16x16", "xc:orange", "-type", "TrueColor", d + "flat.pcx"},
            {d + "photo.png", "-quality", "90", d + "small.jpg"},
            {d + "photo.png", "-type", "TrueColor", d + "rgb.tif"},
            {d + "photo.png", "-alpha", "set", "-type", "TrueColorAlpha", d + "rgba.tif"},
            {d + "photo.png", "-colors", "64", "-type", "Palette", d + "pal.tif"},
        };
        for (const QStringList& c : commands)
            ASSERT_EQ(RunTool("convert", c).exitCode, 0) << c.join(' ').toStdString();
        // The extension promises a PNG but the content is plain text, so the expected type UNKNOWN
        // shows that the content is looked at.
        ASSERT_TRUE(WriteAll(d + "text.png", "not a picture at all"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the drawn files from disk.
        delete dir_;
        dir_ = nullptr;
    }
    static QString Path(const char* name) { return dir_->path() + "/" + name; }

    static QTemporaryDir* dir_;
};

QTemporaryDir* PackPicture::dir_ = nullptr;

// The picture in encoded bytes as ImageMagick sees it: "JPEG 1920x1229".
QString Identify(const QByteArray& bytes)
{
    // The file gets no extension, so identify has to recognise the format from the content alone.
    QTemporaryDir d;
    WriteAll(d.filePath("x"), bytes);
    return QString::fromLatin1(RunTool("identify", {"-format", "%m %wx%h", d.filePath("x")}).out);
}

struct PackCase {
    const char* file;
    bool reencoded;
    // The packer's own type name, which differs from ImageMagick's: "JPG" here goes with "JPEG" in
    // identified.
    const char* format;
    const char* identified; // of the new bytes, when re-encoded
};

class PackPictureCases : public PackPicture, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackPictureCases, KeepsOrReencodes)
{
    const PackCase& c = GetParam();
    // Both outputs start with marker values. A kept picture must leave the buffer alone, yet its
    // format must still be set, so "before" may not survive in either branch.
    QByteArray buffer("untouched");
    QString format = "before";
    EXPECT_EQ(PreparePictureForPacking(buffer, Path(c.file), format), c.reencoded);
    EXPECT_EQ(format, QString(c.format));
    if (c.reencoded)
        EXPECT_EQ(Identify(buffer), QString(c.identified));
    else
        EXPECT_EQ(buffer, QByteArray("untouched"));
}

// The two big pictures are 2500x1600 and come out 1920 wide: 1600 * 1920 / 2500 = 1228.8, rounded
// to 1229. Smaller ones keep their size. Pictures with an alpha channel that are re-encoded become
// PNG, the others JPG.
INSTANTIATE_TEST_SUITE_P(
    Builder, PackPictureCases,
    ::testing::Values(PackCase{"big_rgb.png", true, "JPG", "JPEG 1920x1229"},
                      PackCase{"big_rgba.png", true, "PNG", "PNG 1920x1229"},
                      PackCase{"anim.gif", false, "GIF", ""}, PackCase{"pal.png", false, "PNG", ""},
                      PackCase{"rgba.tga", false, "TGA", ""}, PackCase{"photo.bmp", true, "JPG", "JPEG 640x480"},
                      PackCase{"noise1.bmp", false, "BMP", ""}, // its JPEG would be larger than the file
                      PackCase{"small.jpg", false, "JPG", ""}, PackCase{"rgb.tga", true, "JPG", "JPEG 64x48"},
                      PackCase{"flat.tga", true, "JPG", "JPEG 16x16"}, // replaced although larger
                      PackCase{"flat.pcx", true, "JPG", "JPEG 16x16"},
                      PackCase{"rgb.tif", true, "JPG", "JPEG 64x48"}, PackCase{"rgba.tif", true, "PNG", "PNG 64x48"},
                      PackCase{"pal.tif", false, "TIF", ""}, PackCase{"text.png", false, "UNKNOWN", ""}),
    [](const auto& info) {
        std::string n = info.param.file;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "big_rgb.png" becomes "big_rgb_png".
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

TEST_F(PackPicture, AlwaysReplacedFormatsMayGrow)
{
    // A single flat colour run-length encodes to very little, fewer bytes than a JPEG needs for
    // its headers and tables, so re-encoding has to make these files larger.
    const QFileInfo tga(Path("flat.tga")), pcx(Path("flat.pcx"));
    QByteArray b;
    QString f;
    ASSERT_TRUE(PreparePictureForPacking(b, Path("flat.tga"), f));
    EXPECT_GT(b.size(), tga.size());
    ASSERT_TRUE(PreparePictureForPacking(b, Path("flat.pcx"), f));
    EXPECT_GT(b.size(), pcx.size());
}

// Pictures in the pack list go in re-encoded with their new type, others as they are.
class PackPictureList : public BuilderTest {};

TEST_F(PackPictureList, TypeAndSizeFollowTheReencoding)
{
    const QString png = dir.filePath("big.png");
    ASSERT_EQ(RunTool("convert", {"-size", "200x150", "-seed", "2", "plasma:fractal", "-depth", "8", "-resize", "2000x1500!",
                                  "-define", "png:compression-level=1", "PNG24:" + png})
                  .exitCode,
              0);
    const QString gif = dir.filePath("a.gif");
    ASSERT_EQ(RunTool("convert", {"-size", "20x20", "xc:red", gif}).exitCode, 0);
    // A picture kept as it is: typed by its extension, whatever its content is.
    const QString kept = dir.filePath("pal.png");
    ASSERT_EQ(RunTool("convert", {"-size", "40x30", "-seed", "4", "plasma:fractal", "-colors", "50", "PNG8:" + kept}).exitCode, 0);
    const QString target = appDir + "t.scr";
    ASSERT_TRUE(WriteAll(target, player));
    // A reference, not a copy: the append writes the new sizes back into the model, and the checks
    // below read them there.
    PackList& pack = model.Pack;
    pack.PackCount = 3;
    // The pack arrays run from 1 to 3, while the local lists start at 0, hence the i - 1 below.
    pack.PackPaths.ReDim(1, 3);
    pack.PackKeys.ReDim(1, 3);
    pack.PackSizes.ReDim(1, 3);
    const QString paths[] = {png, gif, kept};
    const QString keys[] = {"Photo", "Anim", "Kept"};
    for (int i = 1; i <= 3; ++i) {
        pack.PackPaths[i] = paths[i - 1];
        pack.PackKeys[i] = keys[i - 1];
        // The size on disk is only a starting value; for the photo it must be replaced by the size
        // of the re-encoded bytes.
        pack.PackSizes[i] = QFileInfo(paths[i - 1]).size();
    }
    ASSERT_TRUE(AppendPackedResources(model, target, QString(), nullptr));

    const BuiltFile f = BuiltFile::Read(target);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.Value("Photo_Type"), platform::PropValue(QString("JPG")));
    const auto photo = f.Resource("Photo");
    ASSERT_TRUE(photo);
    EXPECT_EQ(Identify(*photo), "JPEG 1920x1440");
    EXPECT_EQ(pack.PackSizes[1], photo->size());
    EXPECT_EQ(f.Value("Anim_Type"), platform::PropValue(QString("GIF")));
    EXPECT_EQ(f.Resource("Anim"), ReadAll(gif));
    // Resources lie back to back, so the next offset is right only if it was counted with the
    // re-encoded size and not the size of big.png.
    EXPECT_EQ(f.Long("Anim_OffSet"), f.Long("Photo_OffSet") + photo->size());
    EXPECT_EQ(f.Value("Kept_Type"), platform::PropValue(QString("PNG")));
    EXPECT_EQ(f.Resource("Kept"), ReadAll(kept));
    EXPECT_EQ(f.Long("Kept_OffSet"), f.Long("Anim_OffSet") + ReadAll(gif).size());
    EXPECT_EQ(pack.PackSizes[3], QFileInfo(kept).size());
}

} // namespace
