// The probe's format names, sizes and depths for files made by ImageMagick, netpbm and Pillow,
// and its rules for paths, TGA and PCX headers.
#include "TestData.h"
#include "TestPrinters.h"
#include "render/ImageProbe.h"
#include "render/PictureLoad.h"
#include "render/ColorUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks what GetImageInfo reports, first against a table of stored fixtures and then against
// headers built byte by byte. The table test probes a file with and without details and, for
// formats other than TGA and PCX, compares the reported size with the decoded one. The ProbeFiles
// tests write their input into a temporary folder of their own, so path length, header fields and
// extension can be varied one at a time. The last test sets the probe, which goes by content,
// against LoadPictureByExtension, which picks its loader by extension.
QString Fixture(const QString& rel) { return QStringLiteral(KOVEX_TEST_DATA_DIR "/") + rel; }

struct ProbeCase {
    const char* file;
    const char* format;
    // Depth 0 does not by itself mean a rejected file: grey16.png and cmyk.jpg expect 0 together
    // with a known format and a real size.
    int width, height, depth;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProbeCase. Without it a failing row is printed as raw bytes instead of its file name.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.file; }

class ProbeTable : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTable, FormatSizeAndDepth)
{
    const ProbeCase& c = GetParam();
    const QString path = Fixture(QString::fromLatin1(c.file));
    // A missing file also probes as UnKnown with zero sizes, so without this check the rows that
    // expect a rejection would pass on a mistyped name.
    ASSERT_TRUE(QFile::exists(path));
    const ProbeResult r = basGdiPlus::GetImageInfo(path, true);
    EXPECT_EQ(r.ProbeFormat, QString::fromLatin1(c.format));
    EXPECT_EQ(r.ProbeWidth, c.width);
    EXPECT_EQ(r.ProbeHeight, c.height);
    EXPECT_EQ(r.ProbeBitDepth, c.depth);

    // Leaving out the details must not change the format, rejected files included.
    const ProbeResult brief = basGdiPlus::GetImageInfo(path, false);
    EXPECT_EQ(brief.ProbeFormat, r.ProbeFormat);
    const bool ours = r.ProbeFormat == QLatin1String("TGA") || r.ProbeFormat == QLatin1String("PCX");
    // Only TGA and PCX report their numbers without details being asked.
    EXPECT_EQ(brief.ProbeWidth, ours ? c.width : 0);

    // What the probe accepts, the codecs draw at the size it reported.
    if (!ours && r.IsKnown()) {
        // TGA and PCX are left out here because the codecs do not read them.
        const render::CodecImage img = render::DecodeCodecFile(path);
        ASSERT_FALSE(img.Image.isNull());
        EXPECT_EQ(img.Native, QSize(c.width, c.height));
    }
}

// The known rows of a format share one size, never square, so swapped width and height would show.
// The row png_named.jpg expects PNG: the content decides, not the extension.
INSTANTIATE_TEST_SUITE_P(
    Files, ProbeTable,
    testing::Values(ProbeCase{"bmp/valid/bpp1.bmp", "BMP", 13, 7, 1}, ProbeCase{"bmp/valid/bpp4.bmp", "BMP", 13, 7, 4},
                    ProbeCase{"bmp/valid/bpp8.bmp", "BMP", 13, 7, 8}, ProbeCase{"bmp/valid/bpp16_555.bmp", "BMP", 13, 7, 16},
                    ProbeCase{"bmp/valid/bpp16_565.bmp", "BMP", 13, 7, 16}, ProbeCase{"bmp/valid/bpp24.bmp", "BMP", 13, 7, 24},
                    ProbeCase{"bmp/valid/bpp32.bmp", "BMP", 13, 7, 32}, ProbeCase{"bmp/valid/os2_bpp24.bmp", "BMP", 13, 7, 24},
                    ProbeCase{"png/valid/grey1.png", "PNG", 21, 9, 1}, ProbeCase{"png/valid/grey8.png", "PNG", 21, 9, 8},
                    ProbeCase{"png/valid/grey16.png", "PNG", 21, 9, 0},
                    ProbeCase{"png/valid/grey8_palette.png", "PNG", 21, 9, 8},
                    ProbeCase{"png/valid/palette4.png", "PNG", 21, 9, 4}, ProbeCase{"png/valid/palette8.png", "PNG", 21, 9, 8},
                    ProbeCase{"png/valid/rgb24.png", "PNG", 21, 9, 24}, ProbeCase{"png/valid/rgb48.png", "PNG", 21, 9, 0},
                    ProbeCase{"png/valid/rgb_trns.png", "PNG", 21, 9, 32}, ProbeCase{"png/valid/rgba32.png", "PNG", 21, 9, 32},
                    ProbeCase{"png/valid/png_named.jpg", "PNG", 21, 9, 24}, ProbeCase{"jpeg/valid/rgb.jpg", "JPG", 17, 11, 24},
                    ProbeCase{"jpeg/valid/grey.jpg", "JPG", 17, 11, 8}, ProbeCase{"jpeg/valid/cmyk.jpg", "JPG", 17, 11, 0},
                    ProbeCase{"jpeg/valid/progressive.jpg", "JPG", 17, 11, 24},
                    ProbeCase{"gif/valid/still.gif", "GIF", 19, 8, 8}, ProbeCase{"gif/valid/animated.gif", "GIF", 19, 8, 8},
                    ProbeCase{"tiff/valid/rgb.tif", "TIF", 23, 6, 24}, ProbeCase{"tiff/valid/grey.tif", "TIF", 23, 6, 8},
                    ProbeCase{"tiff/valid/bilevel.tif", "TIF", 23, 6, 1}, ProbeCase{"tiff/valid/palette.tif", "TIF", 23, 6, 4},
                    ProbeCase{"tiff/valid/rgba.tif", "TIF", 23, 6, 32}, ProbeCase{"tiff/valid/rgb16.tif", "TIF", 23, 6, 0},
                    ProbeCase{"tiff/valid/cmyk.tif", "TIF", 23, 6, 0}, ProbeCase{"tiff/valid/multipage.tif", "TIF", 23, 6, 24},
                    ProbeCase{"tga/valid/pam_rgb_raw.tga", "TGA", 7, 5, 24}, ProbeCase{"tga/valid/pam_cmap_rle.tga", "TGA", 7, 5, 8},
                    ProbeCase{"tga/valid/pam_rgba_rle.tga", "TGA", 7, 5, 32}, ProbeCase{"tga/valid/c15_raw.tga", "TGA", 7, 5, 15},
                    ProbeCase{"tga/valid/c16_rle.tga", "TGA", 7, 5, 16}, ProbeCase{"tga/valid/pil_grey_alpha.tga", "TGA", 7, 5, 16},
                    ProbeCase{"pcx/valid/pbm_1x1.pcx", "PCX", 11, 5, 1}, ProbeCase{"pcx/valid/ppm_packed_4x1.pcx", "PCX", 11, 5, 4},
                    ProbeCase{"pcx/valid/ppm_8bit.pcx", "PCX", 11, 5, 8}, ProbeCase{"pcx/valid/ppm_24bit.pcx", "PCX", 11, 5, 24},
                    ProbeCase{"pcx/valid/ppm_1x4.pcx", "PCX", 11, 5, 24}, // several planes read as 24
                    ProbeCase{"pcx/invalid/packed_2bit.pcx", "UnKnown", 0, 0, 0},
                    ProbeCase{"pcx/invalid/short_lines.pcx", "UnKnown", 0, 0, 0},
                    ProbeCase{"pcx/invalid/two_planes_8bit.pcx", "UnKnown", 0, 0, 0},
                    ProbeCase{"pcx/invalid/wrapped_size.pcx", "UnKnown", 0, 0, 0},
                    ProbeCase{"tga/invalid/cmapped_depth16.tga", "UnKnown", 0, 0, 0},
                    ProbeCase{"tga/invalid/zero_width.tga", "UnKnown", 0, 0, 0}),
    [](const testing::TestParamInfo<ProbeCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so bmp/valid/bpp1.bmp becomes bmp_valid_bpp1_bmp. Two files that differ only in
        // punctuation would collide.
        std::string s = i.param.file;
        for (char& c : s)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return s;
    });

// GoogleTest builds a new fixture object for each test, so the folder starts empty every time and
// goes away with the object.
class ProbeFiles : public testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
    // file is closed when f goes out of scope, so the bytes are on disk before the caller probes
    // the path.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Builds an 18-byte TGA header, numbers low byte first, plus 8 zero bytes that stand in for
    // pixel data: width 640 (0x0280) is stored as 80 02. The data is far shorter than most of the
    // sizes claim, so a row that expects TGA also shows that the probe does not demand all the
    // pixels.
    static QByteArray Tga(uint8_t type, uint8_t depth, int w, int h, int xorigin = 0, int yorigin = 0)
    {
        QByteArray b(18 + 8, '\0');
        b[2] = char(type);
        b[8] = char(xorigin & 0xFF);
        b[9] = char(xorigin >> 8);
        b[10] = char(yorigin & 0xFF);
        b[11] = char(yorigin >> 8);
        b[12] = char(w & 0xFF);
        b[13] = char(w >> 8);
        b[14] = char(h & 0xFF);
        b[15] = char(h >> 8);
        b[16] = char(depth);
        return b;
    }
    // Builds a 128-byte PCX header plus 16 zero bytes. Byte 0 is the format's marker and byte 2
    // says run-length coding. The limits are inclusive and ymin stays 0, so the width is xmax -
    // xmin + 1 and the height ymax + 1.
    static QByteArray Pcx(int bits, int planes, int xmin, int xmax, int ymax, int bpl)
    {
        QByteArray b(128 + 16, '\0');
        b[0] = 10;
        b[2] = 1;
        b[3] = char(bits);
        b[4] = char(xmin & 0xFF);
        b[5] = char(xmin >> 8);
        b[8] = char(xmax & 0xFF);
        b[9] = char(xmax >> 8);
        b[10] = char(ymax & 0xFF);
        b[11] = char(ymax >> 8);
        b[65] = char(planes);
        b[66] = char(bpl & 0xFF);
        b[67] = char(bpl >> 8);
        return b;
    }
    QTemporaryDir dir_;
};

// The minimum length is counted on the path as given, without trailing blanks: "abc.bmp" padded to
// ten characters still counts as seven and is refused.
TEST_F(ProbeFiles, EightCharacterPathIsProbedSevenIsNot)
{
    QFile::copy(Fixture("bmp/valid/bpp24.bmp"), dir_.filePath("abcd.bmp"));
    QFile::copy(Fixture("bmp/valid/bpp24.bmp"), dir_.filePath("abc.bmp"));
    // Such short paths can only be relative, so the working directory moves into the temporary
    // folder. It is put back before the checks, since it belongs to the whole process and later
    // tests would inherit it.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const ProbeResult eight = basGdiPlus::GetImageInfo(QStringLiteral("abcd.bmp"), true);
    const ProbeResult seven = basGdiPlus::GetImageInfo(QStringLiteral("abc.bmp"), true);
    const ProbeResult sevenBlanks = basGdiPlus::GetImageInfo(QStringLiteral("abc.bmp   "), true);
    QDir::setCurrent(old);
    EXPECT_EQ(eight.ProbeFormat, QStringLiteral("BMP"));
    EXPECT_EQ(eight.ProbeWidth, 13);
    EXPECT_EQ(seven.ProbeFormat, QStringLiteral("UnKnown"));
    EXPECT_EQ(sevenBlanks.ProbeFormat, QStringLiteral("UnKnown"));
}

TEST_F(ProbeFiles, MissingFileIsUnknown)
{
    const ProbeResult r = basGdiPlus::GetImageInfo(dir_.filePath("nothing-here.png"), true);
    EXPECT_EQ(r.ProbeFormat, QStringLiteral("UnKnown"));
    EXPECT_EQ(r.ProbeWidth, 0);
}

TEST_F(ProbeFiles, TgaHeaderRules)
{
    // The size fields are read as signed 16-bit numbers, so 40000 becomes -25536 and is refused. A
    // width of 1 is refused too. Depth 16 is refused for type 1, and a file that ends right after
    // its 18-byte header is not accepted either.
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* format;
        int w, h, depth;
    } rows[] = {
        {"type1_depth16", Tga(1, 16, 64, 32), "UnKnown", 0, 0, 0},
        {"type2_depth15", Tga(2, 15, 64, 32), "TGA", 64, 32, 15},
        {"origins_ignored", Tga(2, 24, 640, 480, 100, 7), "TGA", 640, 480, 24},
        {"width_one", Tga(2, 24, 1, 32), "UnKnown", 0, 0, 0},
        {"width_signed_negative", Tga(2, 24, 40000, 32), "UnKnown", 0, 0, 0},
        {"type0", Tga(0, 24, 64, 32), "UnKnown", 0, 0, 0},
        {"depth12", Tga(2, 12, 64, 32), "UnKnown", 0, 0, 0},
        {"header_only_18_bytes", Tga(2, 24, 64, 32).left(18), "UnKnown", 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Details are not asked for, yet sizes and depth are expected, because TGA reports them
        // anyway.
        const ProbeResult p = basGdiPlus::GetImageInfo(Write(QString::fromLatin1(r.name) + ".tga", r.bytes), false);
        EXPECT_EQ(p.ProbeFormat, QString::fromLatin1(r.format)) << r.name;
        EXPECT_EQ(p.ProbeWidth, r.w) << r.name;
        EXPECT_EQ(p.ProbeHeight, r.h) << r.name;
        EXPECT_EQ(p.ProbeBitDepth, r.depth) << r.name;
    }
}

TEST_F(ProbeFiles, PcxHeaderRules)
{
    // More than one plane is reported as depth 24 whatever the product: 1 bit in 4 planes gives
    // 24, not 4. In offset_origin, xmin 10 and xmax 19 give a width of 10. Limits 0 and 1 make a
    // picture 2 wide, which is refused, and xmin 30 with xmax 5 would give -24.
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* format;
        int w, h, depth;
    } rows[] = {
        {"two_pixels_wide", Pcx(8, 1, 0, 1, 10, 2), "UnKnown", 0, 0, 0},
        {"eight_bit_one_plane", Pcx(8, 1, 0, 639, 479, 640), "PCX", 640, 480, 8},
        {"eight_bit_three_planes", Pcx(8, 3, 0, 99, 49, 100), "PCX", 100, 50, 24},
        {"offset_origin", Pcx(4, 1, 10, 19, 5, 6), "PCX", 10, 6, 4},
        {"one_bit_four_planes", Pcx(1, 4, 0, 15, 15, 2), "PCX", 16, 16, 24},
        {"two_bits", Pcx(2, 1, 0, 15, 15, 4), "UnKnown", 0, 0, 0},
        {"xmin_past_xmax", Pcx(8, 1, 30, 5, 5, 40), "UnKnown", 0, 0, 0},
    };
    for (const Row& r : rows) {
        const ProbeResult p = basGdiPlus::GetImageInfo(Write(QString::fromLatin1(r.name) + ".pcx", r.bytes), false);
        EXPECT_EQ(p.ProbeFormat, QString::fromLatin1(r.format)) << r.name;
        EXPECT_EQ(p.ProbeWidth, r.w) << r.name;
        EXPECT_EQ(p.ProbeHeight, r.h) << r.name;
        EXPECT_EQ(p.ProbeBitDepth, r.depth) << r.name;
    }
}

TEST_F(ProbeFiles, IconLoadsButIsNoPicture)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString path = dir_.filePath("icon.ico");
    // Needs Qt's ICO plugin with write support; where it is missing the test stops here instead of
    // probing a file that was never made.
    ASSERT_TRUE(icon.save(path, "ICO"));
    EXPECT_EQ(basGdiPlus::GetImageInfo(path, true).ProbeFormat, QStringLiteral("UnKnown"));
}

TEST_F(ProbeFiles, ExtensionAloneChoosesTheLoader)
{
    // LoadPictureByExtension fills the box with this system colour, so a pixel that differs from
    // it was drawn by a loader. The colour is stored blue-green-red and has to be converted before
    // it can be compared with QImage pixels.
    const QRgb face = render::QColorFromBgr(render::TranslateColor(render::SysColorButtonFace)).rgb();
    // PNG data named .jpg is drawn by the codecs, which read the content.
    QImage box(40, 20, QImage::Format_RGB32);
    basPubicSubs::LoadPictureByExtension(Fixture("png/valid/png_named.jpg"), box);
    EXPECT_NE(box.pixel(20, 10), face);
    // PCX data named .bmp goes to the codecs, which cannot read it: only the fill shows.
    const QString pcxAsBmp = dir_.filePath("picture.bmp");
    QFile::copy(Fixture("pcx/valid/ppm_24bit.pcx"), pcxAsBmp);
    EXPECT_EQ(basGdiPlus::GetImageInfo(pcxAsBmp, true).ProbeFormat, QStringLiteral("PCX"));
    // Black first, so that the check of all pixels also proves that the fill took place.
    box.fill(Qt::black);
    basPubicSubs::LoadPictureByExtension(pcxAsBmp, box);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            ASSERT_EQ(box.pixel(x, y), face);
    // The same file named .pcx draws.
    const QString pcx = dir_.filePath("picture.pcx");
    QFile::copy(Fixture("pcx/valid/ppm_24bit.pcx"), pcx);
    // The box still holds nothing but the fill colour here, so a changed centre can only come from
    // this draw.
    basPubicSubs::LoadPictureByExtension(pcx, box);
    EXPECT_NE(box.pixel(20, 10), face);
}

} // namespace
