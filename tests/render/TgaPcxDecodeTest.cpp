// TGA and PCX fixtures made by netpbm, ImageMagick and Pillow, decoded by us and compared pixel
// by pixel with netpbm's (or Pillow's) decoding of the same file.
#include "PnmReader.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "render/ImageProbe.h"
#include "render/PcxDecoder.h"
#include "render/PictureLoadTgaPcx.h"
#include "render/TgaDecoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Fixture(const QString& rel) { return QStringLiteral(KOVEX_TEST_DATA_DIR "/") + rel; }

// A file that cannot be opened gives an empty array instead of an error, so a caller that must
// tell a missing fixture from an undecodable one has to check for the file itself.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DecodeCase {
    const char* file;     // under tests/data
    bool alpha;           // a .alpha.pgm reference lies beside it
    // A 0xRRGGBB value. 0xFFFFFFFF means no recolouring and cannot clash with a colour, because
    // the pixels compared with it are masked to 24 bits.
    uint32_t blackIndex0; // 1-bit single-plane PCX: the colour the reference shows for index 0
};

// GoogleTest takes only ASCII letters, digits and underscores in these names and wants each one
// once per suite. tga/valid/c16_raw.tga becomes tga_valid_c16_raw_tga, so two files differing only
// in punctuation would clash.
std::string CaseName(const testing::TestParamInfo<DecodeCase>& info)
{
    std::string s = info.param.file;
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

// The suffix alone picks the decoder, and case counts: a name not ending in lower-case .tga goes
// to DecodePcx.
render::DecodedPicture Decode(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    return path.endsWith(QLatin1String(".tga")) ? render::DecodeTga(bytes) : render::DecodePcx(bytes);
}

// What a box of the picture's size, filled with bg, shows after drawing in mode 0.
QImage DrawnOver(const QString& path, QRgb bg, QSize size)
{
    QImage box(size, QImage::Format_RGB32);
    box.fill(bg);
    if (path.endsWith(QLatin1String(".tga")))
        LoadTgaPcx::LoadTgaAndDraw(box, path, 0, 0, 0);
    else
        LoadTgaPcx::LoadPcxAndDraw(box, path, 0, 0, 0);
    return box;
}

// Expected value of one channel, with a weighing fg against bg. Adding 255 before dividing by 256
// keeps a channel unchanged where fg equals bg. With a 128 and bg 255, fg 0 gives (127 * 255 +
// 255) / 256 = 127 and fg 255 gives 65280 / 256 = 255.
int Mix(int a, int bg, int fg) { return a == 255 ? fg : a == 0 ? bg : ((255 - a) * bg + a * fg + 255) / 256; }

class DecodeFixture : public testing::TestWithParam<DecodeCase> {};

// Checks one fixture three ways against its reference: the decoder's image, the probe's size and
// the picture drawn into a box. Pictures without alpha stop after one opaque comparison; the
// others are blended here with Mix and compared over two backgrounds.
TEST_P(DecodeFixture, MatchesIndependentDecoderPixelForPixel)
{
    const DecodeCase& c = GetParam();
    const QString path = Fixture(QString::fromLatin1(c.file));
    const QString base = path.left(path.lastIndexOf(QLatin1Char('.')));
    QImage ref = testpnm::ReadPnm(base + QStringLiteral(".ppm"));
    ASSERT_FALSE(ref.isNull()) << "reference missing: run the fixture script";
    // The mask drops the alpha byte before comparing. For ppm_1x1.pcx, reference pixels of
    // 0x0a78fa turn black and the rest white.
    if (c.blackIndex0 != 0xFFFFFFFFu) {
        // Single-plane 1-bit PCX draws black and white whatever the header palette says.
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x)
                ref.setPixel(x, y, (ref.pixel(x, y) & 0xFFFFFF) == c.blackIndex0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }

    const render::DecodedPicture d = Decode(path);
    ASSERT_FALSE(d.IsNull());
    EXPECT_EQ(d.HasAlpha, c.alpha);
    EXPECT_EQ(testpnm::FirstDifference(d.Image, ref), QString());

    // The probe accepts exactly what the decoder draws, with the same size.
    const ProbeResult probe = basGdiPlus::GetImageInfo(path, true);
    EXPECT_EQ(probe.ProbeWidth, ref.width());
    EXPECT_EQ(probe.ProbeHeight, ref.height());
    EXPECT_TRUE(probe.IsKnown());

    // Without alpha the background must not show through: the unusual fill of 1, 2, 3 gives away
    // pixels left undrawn. No alpha reference is needed on this path.
    if (!c.alpha) {
        EXPECT_EQ(testpnm::FirstDifference(DrawnOver(path, qRgb(1, 2, 3), ref.size()), ref), QString());
        return;
    }
    const QImage alpha = testpnm::ReadPnm(base + QStringLiteral(".alpha.pgm"));
    ASSERT_EQ(alpha.size(), ref.size());
    // White has equal channels, so the second background is there to show red, green and blue
    // being mixed up.
    for (QRgb bg : {qRgb(255, 255, 255), qRgb(30, 140, 220)}) {
        QImage expected(ref.size(), QImage::Format_RGB32);
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                const QRgb f = ref.pixel(x, y);
                const int a = qRed(alpha.pixel(x, y));
                expected.setPixel(x, y, qRgb(Mix(a, qRed(bg), qRed(f)), Mix(a, qGreen(bg), qGreen(f)), Mix(a, qBlue(bg), qBlue(f))));
            }
        EXPECT_EQ(testpnm::FirstDifference(DrawnOver(path, bg, ref.size()), expected), QString()) << qRed(bg);
    }
}

// Must stay equal to the literal that the fixture test compares with before recolouring.
constexpr uint32_t NotMono = 0xFFFFFFFFu;

// A new row needs its .ppm beside the file, and an .alpha.pgm too if the flag is true. The flag
// also has to match HasAlpha, so the 16-bit rows, c16 and cmap16, state that the decoder reports
// no alpha for them.
INSTANTIATE_TEST_SUITE_P(Tga, DecodeFixture,
                         testing::Values(DecodeCase{"tga/valid/pam_rgb_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_rgb_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_cmap_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_cmap_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_cmap16_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_mono_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_mono_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pam_rgba_raw.tga", true, NotMono},
                                         DecodeCase{"tga/valid/pam_rgba_rle.tga", true, NotMono},
                                         DecodeCase{"tga/valid/im_rgb_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/im_rgb_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/im_palette_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/im_grey_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/im_rgba_raw.tga", true, NotMono},
                                         DecodeCase{"tga/valid/pil_rgb_topdown.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pil_rgba_rle.tga", true, NotMono},
                                         DecodeCase{"tga/valid/pil_palette_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/pil_grey_alpha.tga", true, NotMono},
                                         DecodeCase{"tga/valid/c16_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/c15_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/c16_rle.tga", false, NotMono},
                                         DecodeCase{"tga/valid/cmap15_raw.tga", false, NotMono},
                                         DecodeCase{"tga/valid/idfield_cmap24.tga", false, NotMono},
                                         DecodeCase{"tga/valid/cmap_first10.tga", false, NotMono},
                                         DecodeCase{"tga/valid/cmap300.tga", false, NotMono}),
                         CaseName);

// The first four rows name the reference colour of index 0, which the test turns black: 0x0a78fa
// for two of them, 0x000000 for the other two. im_bilevel.pcx is compared with its reference as it
// stands. No row here expects alpha.
INSTANTIATE_TEST_SUITE_P(Pcx, DecodeFixture,
                         testing::Values(DecodeCase{"pcx/valid/ppm_1x1.pcx", false, 0x0a78fa},
                                         DecodeCase{"pcx/valid/ppm_packed_1x1.pcx", false, 0x0a78fa},
                                         DecodeCase{"pcx/valid/pbm_1x1.pcx", false, 0x000000},
                                         DecodeCase{"pcx/valid/pil_1bit.pcx", false, 0x000000},
                                         DecodeCase{"pcx/valid/ppm_1x2.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_1x3.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_1x4.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_packed_4x1.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_8bit.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_default_many.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/ppm_24bit.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/im_truecolor.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/im_palette.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/im_bilevel.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/pil_rgb.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/pil_grey.pcx", false, NotMono},
                                         DecodeCase{"pcx/valid/pil_palette.pcx", false, NotMono}),
                         CaseName);

// Files that lie or end early decode to nothing, draw nothing and probe as unknown.
class MustFail : public testing::TestWithParam<const char*> {};

// Modes 0 to 4 draw in turn into the same box, so one stray pixel from one of them is enough to
// fail the final comparison.
TEST_P(MustFail, DrawsNothing)
{
    const QString path = Fixture(QString::fromLatin1(GetParam()));
    // ReadAll turns a missing file into empty input, which could pass for a rejected picture, so
    // the fixture's presence is settled first.
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Decode(path).IsNull());
    QImage box(16, 16, QImage::Format_RGB32);
    box.fill(qRgb(9, 8, 7));
    const QImage before = box;
    for (int mode = 0; mode <= 4; ++mode) {
        if (path.endsWith(QLatin1String(".tga")))
            LoadTgaPcx::LoadTgaAndDraw(box, path, mode, 0, 0);
        else
            LoadTgaPcx::LoadPcxAndDraw(box, path, mode, 0, 0);
    }
    EXPECT_EQ(box, before);
}

INSTANTIATE_TEST_SUITE_P(Files, MustFail,
                         testing::Values("tga/invalid/truncated_pixels.tga", "tga/invalid/rle_cut_packet.tga",
                                         "tga/invalid/rle_run_without_pixel.tga", "tga/invalid/size_over_limit.tga",
                                         "tga/invalid/zero_width.tga", "tga/invalid/colormap_past_end.tga",
                                         "tga/invalid/cmapped_depth16.tga", "tga/invalid/id_past_end.tga",
                                         "pcx/invalid/short_lines.pcx", "pcx/invalid/rle_truncated.pcx",
                                         "pcx/invalid/rle_run_without_value.pcx", "pcx/invalid/raw_truncated.pcx",
                                         "pcx/invalid/wrapped_size.pcx", "pcx/invalid/two_planes_8bit.pcx",
                                         "pcx/invalid/header_only.pcx", "pcx/invalid/packed_2bit.pcx"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             std::string s = i.param;
                             for (char& c : s)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return s;
                         });

// Writes bytes to a temporary file and answers its path.
class TempFiles {
public:
    // The file is closed as the function returns, so the bytes are written out before the caller
    // opens the path. The open check is an EXPECT because an ASSERT needs a function returning
    // void. Using a name twice overwrites the earlier file.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

private:
    // Deletes the directory and its files when destroyed, so the TempFiles object has to outlive
    // each load from it.
    QTemporaryDir dir_;
};

// Builds the 18-byte TGA header; bytes not set here stay zero, which means no colour map. Width
// and height are stored low byte first, so 300 becomes 0x2C, 0x01, and must lie within 0 to 65535.
// With a nonzero idLen the caller has to put that many bytes before the pixels.
QByteArray TgaHeader(uint8_t type, int w, int h, uint8_t depth, uint8_t desc = 0, uint8_t idLen = 0)
{
    QByteArray b(18, '\0');
    b[0] = char(idLen);
    b[2] = char(type);
    b[12] = char(w & 0xFF);
    b[13] = char(w >> 8);
    b[14] = char(h & 0xFF);
    b[15] = char(h >> 8);
    b[16] = char(depth);
    b[17] = char(desc);
    return b;
}

TEST(TgaDecoder, Uncompressed24BitDrawsLikeBmpOfSameRows)
{
    // Rows bottom to top: bottom row red, green, blue; top row white, black, grey.
    const QByteArray bottom = QByteArray::fromHex("0000ff00ff00ff0000");
    const QByteArray top = QByteArray::fromHex("ffffff000000808080");
    TempFiles t;
    const QString tga = t.Write("a.tga", TgaHeader(2, 3, 2, 24) + bottom + top);
    // The BMP: 3 pixels of 3 bytes padded to 12 bytes a row, bottom-up.
    QByteArray bmp = QByteArray::fromHex("424d4e000000000000003600000028000000030000000200000001001800000000001800000000000000000000000000000000000000");
    // The header announces 78 bytes: 54 of its own and 24 of pixels. A BMP row of 9 bytes needs
    // three more to reach a multiple of four, while TGA rows follow each other without padding.
    bmp += bottom + QByteArray(3, '\0') + top + QByteArray(3, '\0');
    QImage fromBmp;
    ASSERT_TRUE(fromBmp.loadFromData(bmp, "BMP"));
    EXPECT_EQ(testpnm::FirstDifference(LoadTgaPcx::LoadTgaBitmap(tga), fromBmp.convertToFormat(QImage::Format_RGB32)), QString());
    // Pins row and channel order without help from the BMP reader: the first stored bytes, 00 00
    // ff, are blue, green, red and belong to the bottom left pixel.
    EXPECT_EQ(LoadTgaPcx::LoadTgaBitmap(tga).pixel(0, 1), qRgb(255, 0, 0));
}

// One three-byte packet makes the whole picture: its low seven bits hold the count less one, 3 + 1
// = 4. Full red is 31 in five bits and has to widen to 255, where a plain shift by three would
// give 248.
TEST(TgaDecoder, Rle16BitRunPacketGivesFourIdenticalPixels)
{
    TempFiles t;
    // 0x83: a run of four; the pixel 0x7C00 is pure red in 5-5-5.
    const QString path = t.Write("run.tga", TgaHeader(10, 4, 1, 16) + QByteArray::fromHex("83007c"));
    const QImage img = LoadTgaPcx::LoadTgaBitmap(path);
    ASSERT_EQ(img.size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(img.pixel(x, 0), qRgb(255, 0, 0)) << x;
}

// The run also crosses from the first stored row into the second, so a packet is not bound to one
// row.
TEST(TgaDecoder, RunPassingTheImageEndIsCutThere)
{
    TempFiles t;
    // A run of 128 pixels for a 2 x 2 picture: the first four are used.
    const QString path = t.Write("long.tga", TgaHeader(10, 2, 2, 24) + QByteArray::fromHex("ff102030"));
    const QImage img = LoadTgaPcx::LoadTgaBitmap(path);
    ASSERT_EQ(img.size(), QSize(2, 2));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0x30, 0x20, 0x10));
}

TEST(TgaDecoder, PacketsAreCutAtTheImageEndAndInputEndingEarlyDrawsNothing)
{
    // 2 x 1 pictures of 24 bits; pixels are written blue, green, red.
    struct Row {
        const char* name;
        const char* packets; // hex
        bool decodes;
        QRgb left, right;
    } rows[] = {
        {"run_of_128_for_two", "ff102030", true, qRgb(0x30, 0x20, 0x10), qRgb(0x30, 0x20, 0x10)},
        {"raw_of_three_for_two", "02010101020202030303", true, qRgb(1, 1, 1), qRgb(2, 2, 2)},
        {"raw_then_run_cut", "00010101850202020303", true, qRgb(1, 1, 1), qRgb(2, 2, 2)},
        {"raw_of_three_data_for_two", "02010101020202", true, qRgb(1, 1, 1), qRgb(2, 2, 2)},
        {"raw_missing_a_byte", "010101010202", false, 0, 0},
        {"run_without_pixel", "810101", false, 0, 0},
        {"no_packets", "", false, 0, 0},
    };
    TempFiles t;
    // In raw_then_run_cut, 00 gives one raw pixel and 85 a run of six, of which one still fits.
    // raw_of_three_data_for_two announces three pixels but holds the six bytes that the picture
    // needs, so it decodes; raw_missing_a_byte has five of those six and does not.
    for (const Row& r : rows) {
        const QImage img = LoadTgaPcx::LoadTgaBitmap(
            t.Write(QString::fromLatin1(r.name) + ".tga", TgaHeader(10, 2, 1, 24) + QByteArray::fromHex(r.packets)));
        ASSERT_EQ(img.isNull(), !r.decodes) << r.name;
        if (!r.decodes)
            continue;
        EXPECT_EQ(img.pixel(0, 0), r.left) << r.name;
        EXPECT_EQ(img.pixel(1, 0), r.right) << r.name;
    }
}

// Descriptor bit 0x20 puts the first stored row on top, and 0x10 stores each row from right to
// left. The four pixels differ, red and green in the first stored row, blue and white in the
// second, so a wrong flip shows. With both bits set, the first stored pixel lands at the top right
// and the last at the bottom left.
TEST(TgaDecoder, TopDownAndRightToLeftDescriptorsAreDrawnTheRightWayRound)
{
    TempFiles t;
    const QByteArray rows = QByteArray::fromHex("0000ff00ff00") + QByteArray::fromHex("ff0000ffffff"); // stored first, second
    const QImage bottomUp = LoadTgaPcx::LoadTgaBitmap(t.Write("bu.tga", TgaHeader(2, 2, 2, 24, 0x00) + rows));
    const QImage topDown = LoadTgaPcx::LoadTgaBitmap(t.Write("td.tga", TgaHeader(2, 2, 2, 24, 0x20) + rows));
    const QImage mirrored = LoadTgaPcx::LoadTgaBitmap(t.Write("rl.tga", TgaHeader(2, 2, 2, 24, 0x30) + rows));
    EXPECT_EQ(bottomUp.pixel(0, 1), qRgb(255, 0, 0)); // first stored row at the bottom
    EXPECT_EQ(topDown.pixel(0, 0), qRgb(255, 0, 0));  // first stored row on top
    EXPECT_EQ(mirrored.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(mirrored.pixel(0, 1), qRgb(255, 255, 255));
}

// Descriptor 0x08 announces eight alpha bits, stored as the fourth byte of each pixel. The
// expected values are written out, so this test does not depend on Mix.
TEST(TgaDecoder, HalfAlphaOverWhite)
{
    TempFiles t;
    // Black and pure red, both at alpha 128, over white.
    const QString path = t.Write("half.tga", TgaHeader(2, 2, 1, 32, 0x08) + QByteArray::fromHex("00000080 0000ff80"));
    QImage box(2, 1, QImage::Format_RGB32);
    box.fill(Qt::white);
    LoadTgaPcx::LoadTgaAndDraw(box, path, 0, 0, 0);
    EXPECT_EQ(box.pixel(0, 0), qRgb(127, 127, 127));
    EXPECT_EQ(box.pixel(1, 0), qRgb(255, 127, 127));
}

TEST(TgaDecoder, AlphaPictureAtRandomPositionIsCompositedWhereItIsDrawn)
{
    TempFiles t;
    // A 2 x 2 blue picture at alpha 128 over a box with a colour per pixel: the drawn
    // pixels must blend with the box pixels under the same place.
    const QByteArray px = QByteArray::fromHex("ff000080ff000080ff000080ff000080");
    const QString path = t.Write("rand.tga", TgaHeader(2, 2, 2, 32, 0x08) + px);
    // Mode 1 picks the place itself, so the drawn pixels are found by comparing with the copy made
    // before; five rounds sample several places.
    for (int round = 0; round < 5; ++round) {
        QImage box(40, 30, QImage::Format_RGB32);
        // Each box pixel gets its own colour, so blending with the wrong place gives a wrong
        // value. Blue is 0 throughout, so a drawn pixel is sure to change, to (128 * 255 + 255) /
        // 256 = 128.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                box.setPixel(x, y, qRgb(x * 6, y * 8, 0));
        const QImage before = box;
        LoadTgaPcx::LoadTgaAndDraw(box, path, 1, 0, 0);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                if (box.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++changed;
                const QRgb b = before.pixel(x, y);
                EXPECT_EQ(box.pixel(x, y), qRgb(Mix(128, qRed(b), 0), Mix(128, qGreen(b), 0), Mix(128, qBlue(b), 255)));
            }
        // The bounds let the picture hang over the box's edge, as long as one of its four pixels
        // lies inside.
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, 4);
    }
}

// The two files differ in one byte, the one before the 768 palette bytes. With 12 there, indices 1
// and 2 look up their colours; with 11 the palette is passed over and the index itself becomes the
// grey level.
TEST(PcxDecoder, EightBitPaletteOnlyWithMarkerByte)
{
    // 2 x 1, raw, indices 1 and 2; the trailing 769 bytes either start with 12 or not.
    QByteArray head(128, '\0');
    head[0] = 10;
    head[1] = 5;
    head[2] = 0;
    head[3] = 8;
    head[8] = 1; // Xmax
    head[65] = 1;
    head[66] = 2; // bytes per line
    QByteArray palette(768, '\0');
    palette[3] = char(200); // index 1 red
    // Each index takes three bytes, red first: index 2 starts at 6, so its blue is byte 8.
    palette[8] = char(100); // index 2 blue
    TempFiles t;
    const QImage withMarker = LoadTgaPcx::LoadPcxBitmap(t.Write("m.pcx", head + QByteArray::fromHex("0102") + char(12) + palette));
    const QImage withoutMarker = LoadTgaPcx::LoadPcxBitmap(t.Write("n.pcx", head + QByteArray::fromHex("0102") + char(11) + palette));
    EXPECT_EQ(withMarker.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(withMarker.pixel(1, 0), qRgb(0, 0, 100));
    EXPECT_EQ(withoutMarker.pixel(0, 0), qRgb(1, 1, 1));
    EXPECT_EQ(withoutMarker.pixel(1, 0), qRgb(2, 2, 2));
}

TEST(PcxDecoder, EightBitWithoutPaletteIsGreyRamp)
{
    for (const char* name : {"pcx/valid/noPalette_8bit_raw.pcx", "pcx/valid/noPalette_8bit_rle.pcx"}) {
        const QImage img = LoadTgaPcx::LoadPcxBitmap(Fixture(QString::fromLatin1(name)));
        ASSERT_EQ(img.size(), QSize(6, 3)) << name;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                // The indices stored in both fixtures: (5, 2) gives 218 % 192 = 26. They stay
                // below 192, the value from which a byte in PCX run-length data is a count instead
                // of a pixel.
                const int v = (x * 40 + y * 9) % 192;
                EXPECT_EQ(img.pixel(x, y), qRgb(v, v, v)) << name << " " << x << "," << y;
            }
    }
}

} // namespace
