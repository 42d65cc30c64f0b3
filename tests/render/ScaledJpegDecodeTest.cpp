// Scaled JPEG decoding: which of the decoder's M/8 scales is taken on the way to a target size,
// that the picture comes out at the target size looking as a full decode scaled down would, and
// that our libjpeg decoding and row scaling give the pixels Qt's reader and scaling gave.
#include "render/JpegDecode.h"
#include "render/PictureDraw.h"
#include "render/PictureLoad.h"

#include "TestData.h"
#include "TestPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A scale has to cover the target on both sides, and among those that do, 3/8 gives way to 1/2 and
// 6/8 and 7/8 to the full size. For 1920 x 1080, 3/8 of 6000 x 4000 is 2250 x 1500 and would cover
// it, yet 3000 x 2000 is expected. For 1501 wide, 1/4 gives 1500, one pixel short, so 1/2 is next.
TEST(FastJpegDecodeSize, TakesTheFastestScaleThatCoversTheTarget)
{
    const struct {
        const char* name;
        QSize native;
        QSize target;
        // A default QSize is -1 x -1 and so invalid, which is what the empty braces in the table
        // stand for.
        QSize decode; // invalid: Qt chooses
    } cases[] = {
        {"3/8 would do: 1/2 is faster", {6000, 4000}, {1920, 1080}, {3000, 2000}},
        {"exactly 3/8 wide", {6000, 4000}, {2250, 1500}, {3000, 2000}},
        {"one pixel more than 1/4", {6000, 4000}, {1501, 1000}, {3000, 2000}},
        {"exactly 1/4", {6000, 4000}, {1500, 1000}, {1500, 1000}},
        {"1/8", {6000, 4000}, {700, 500}, {750, 500}},
        {"height decides", {6000, 4000}, {100, 1900}, {3000, 2000}},
        {"5/8 stays", {6000, 4000}, {3750, 2500}, {3750, 2500}},
        {"6/8: the full size is faster", {6000, 4000}, {3840, 2160}, {6000, 4000}},
        {"7/8: the full size is faster", {6000, 4000}, {5000, 3300}, {6000, 4000}},
        {"1/2 of an odd size is not whole", {6001, 4001}, {1920, 1080}, {}},
        {"1/2 of an even size that is no multiple of 8", {6004, 4002}, {1920, 1080}, {3002, 2001}},
        {"no target", {6000, 4000}, {0, 0}, {}},
        {"no picture", {0, 0}, {10, 10}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::FastJpegDecodeSize(c.native, c.target), c.decode) << c.name;
}

// Red and green are smooth ramps, while blue jumps between 60 and 180 in blocks of 24 x 18 pixels.
// The picture thus has both soft areas and hard edges, where different ways of scaling drift
// apart.
QByteArray PhotoLikeJpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, ((x / 24 + y / 18) % 2) * 120 + 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 92);
    return bytes;
}

// The average absolute difference per channel, in levels of 0 to 255. Only the size of a is looked
// at, so b must be at least as large, and an empty a would divide by zero.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// 256 of 800 is 0.32, above 1/4 and below 3/8, so the decoder runs at 1/2 and the rest is scaled.
// 560 of 800 is 0.7, which needs 6/8 and so a whole decode. 801 x 601 has no whole half, which
// leaves the scale to Qt.
TEST(ScaledJpegDecode, ComesOutAtTheTargetSizeLookingLikeTheFullPictureScaled)
{
    const struct {
        const char* name;
        QSize native;
        QSize target;
    } cases[] = {
        {"decoded at 1/2 for 3/8", {800, 600}, {256, 192}},
        {"decoded whole for 6/8", {800, 600}, {560, 420}},
        {"odd size left to Qt", {801, 601}, {256, 192}},
        {"decoded at 1/4", {800, 600}, {200, 150}},
    };
    for (const auto& c : cases) {
        const QByteArray jpeg = PhotoLikeJpeg(c.native.width(), c.native.height());
        // The callback is given the native size and answers with the size wanted; here the answer
        // is fixed, so the argument goes unused.
        const render::CodecImage scaled = render::DecodeCodecBytes(jpeg, [&](QSize) { return c.target; });
        ASSERT_FALSE(scaled.Image.isNull()) << c.name;
        EXPECT_EQ(scaled.Native, c.native) << c.name;
        ASSERT_EQ(scaled.Image.size(), c.target) << c.name;
        // The yardstick is a full decode followed by smooth scaling, the slowest way and the one
        // that loses least.
        const QImage reference = render::DecodeCodecBytes(jpeg).Image.scaled(c.target, Qt::IgnoreAspectRatio,
                                                                              Qt::SmoothTransformation);
        const double ours = MeanDifference(scaled.Image.convertToFormat(QImage::Format_RGB32),
                                           reference.convertToFormat(QImage::Format_RGB32));
        EXPECT_LT(ours, 5.0) << c.name;
        // Never further from the full picture than Qt's own choice of scale.
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        // With a scaled size set, Qt's reader picks a decoder scale by itself and shrinks the
        // rest, which gives the second figure to compare with.
        reader.setScaledSize(c.target);
        const double qts = MeanDifference(reader.read().convertToFormat(QImage::Format_RGB32),
                                          reference.convertToFormat(QImage::Format_RGB32));
        // The quarter level of slack absorbs rounding differences between the two ways; both are
        // measured against the same reference.
        EXPECT_LE(ours, qts + 0.25) << c.name;
    }
}


// ---- our libjpeg decoding against Qt's reader -------------------------------------------------

// The picture as Qt's reader gave it before (the same choice of scales, then QImage::scaled).
QImage QtReaderDecode(const QByteArray& jpeg, QSize want)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Keeps the pixels as stored, so an orientation tag in the file does not turn the reference.
    reader.setAutoTransform(false);
    const QSize native = reader.size();
    QSize finalSize;
    if (want.isValid()) {
        // Each side is limited to the native one on its own, so nothing grows: 400 x 60 asked of a
        // 203 x 151 picture becomes 203 x 60.
        const QSize scaled(std::min(want.width(), native.width()), std::min(want.height(), native.height()));
        if (scaled != native) {
            const QSize fast = render::FastJpegDecodeSize(native, scaled);
            // Two steps are needed only when the fast scale is valid and is not already the
            // target: the reader then decodes at the fast size and the smooth scaling below does
            // the rest. Otherwise the reader is handed the target directly and finalSize stays
            // invalid, which skips that scaling.
            if (fast.isValid() && fast != scaled) {
                finalSize = scaled;
                if (fast != native)
                    reader.setScaledSize(fast);
            } else {
                reader.setScaledSize(scaled);
            }
        }
    }
    QImage img = reader.read();
    if (finalSize.isValid() && img.size() != finalSize)
        img = img.scaled(finalSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}

// The worst case over all pixels and channels, where an average would hide a single bad pixel.
// Both images are walked by the size of a, so callers need two of equal size.
int LargestChannelDifference(const QImage& a, const QImage& b)
{
    // The conversion makes each scan line an array of QRgb, which the casts below rely on, and
    // lets a grey picture be compared with a coloured one.
    const QImage p = a.convertToFormat(QImage::Format_RGB32);
    const QImage q = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < p.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(p.constScanLine(y));
        const QRgb* m = reinterpret_cast<const QRgb*>(q.constScanLine(y));
        for (int x = 0; x < p.width(); ++x)
            worst = std::max({worst, std::abs(qRed(l[x]) - qRed(m[x])), std::abs(qGreen(l[x]) - qGreen(m[x])),
                              std::abs(qBlue(l[x]) - qBlue(m[x]))});
    }
    return worst;
}

QByteArray FixtureBytes(const char* name)
{
    QFile f(QStringLiteral(KOVEX_TEST_DATA_DIR "/jpeg/valid/") + name);
    // A missing fixture comes back as empty bytes, so a caller has to check for that to tell it
    // from a decoding failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes with an EXIF segment saying "rotate 90 degrees clockwise to show" after the SOI.
QByteArray WithExifOrientation6(const QByteArray& jpeg)
{
    const QByteArray tiff = QByteArray::fromHex("49492a0008000000" // little-endian TIFF, IFD at 8
                                                "0100" "1201" "0300" "01000000" "0600" "0000" // Orientation 6
                                                "00000000");
    // The length 6 is given explicitly because the identifier ends in two zero bytes, and without
    // it the string would end at the first of them.
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here it is 6 + 26 + 2 =
    // 34, written high byte first as 00 22.
    const int length = app1.size() + 2;
    QByteArray segment = QByteArray::fromHex("ffe1");
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(app1);
    // The start marker takes the first two bytes and has to stay in front, so the segment goes
    // right after it.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

TEST(JpegDecode, GivesQtReadersPixelsAtEveryScale)
{
    // The fixtures cover colour, grey, four-channel and progressive pictures, so that each kind is
    // checked at the same set of sizes.
    const char* const files[] = {"scale_rgb.jpg", "scale_rgb444.jpg", "scale_grey.jpg", "scale_cmyk.jpg",
                                 "scale_progressive.jpg", "rgb.jpg", "cmyk.jpg"};
    // The names fit a picture of 203 x 151. A quarter of that is 50.75 x 37.75, which rounds up to
    // 51 x 38, and an eighth rounds up to 26 x 19, which still covers 20 x 15. Sizes larger than
    // the picture check that neither way enlarges.
    const struct {
        const char* name;
        QSize want; // invalid: the picture's own size
    } sizes[] = {
        {"own size", {}},
        {"the whole size asked", {203, 151}},
        {"1/2 then shrunk", {90, 70}},
        {"exactly 1/4 rounded up", {51, 38}},
        {"1/8 then shrunk", {20, 15}},
        {"6/8 asked: whole then shrunk", {150, 112}},
        {"width kept, height shrunk", {203, 100}},
        {"height kept, width shrunk", {120, 151}},
        {"stretched to one pixel", {1, 1}},
        {"larger than the picture", {400, 300}},
        {"wider, lower", {400, 60}},
    };
    for (const char* file : files) {
        const QByteArray jpeg = FixtureBytes(file);
        ASSERT_FALSE(jpeg.isEmpty()) << file;
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(file) + ": " + s.name);
            const render::CodecImage ours = render::DecodeCodecBytes(jpeg, [&](QSize) { return s.want; });
            const QImage qt = QtReaderDecode(jpeg, s.want);
            ASSERT_FALSE(qt.isNull());
            ASSERT_FALSE(ours.Image.isNull());
            EXPECT_EQ(ours.Native, QImageReader(QStringLiteral(KOVEX_TEST_DATA_DIR "/jpeg/valid/") + file).size());
            ASSERT_EQ(ours.Image.size(), qt.size());
            // One level per channel is allowed, since the two ways may round differently; a wrong
            // scale or colour conversion would exceed it by far.
            EXPECT_LE(LargestChannelDifference(ours.Image, qt), 1);
            // A grey picture stays grey: re-encoding it keeps one channel.
            EXPECT_EQ(ours.Image.format() == QImage::Format_Grayscale8, qt.format() == QImage::Format_Grayscale8);
        }
    }
}

TEST(JpegDecode, LeavesTheExifOrientationUnapplied)
{
    const QByteArray jpeg = WithExifOrientation6(FixtureBytes("scale_rgb.jpg"));
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    ASSERT_EQ(reader.transformation(), QImageIOHandler::TransformationRotate90); // the segment is read
    // Were the rotation applied, the content would be turned on its side and the pixels would no
    // longer match the unrotated reference below.
    const render::CodecImage ours = render::DecodeCodecBytes(jpeg, [](QSize) { return QSize(90, 70); });
    ASSERT_EQ(ours.Image.size(), QSize(90, 70));
    EXPECT_LE(LargestChannelDifference(ours.Image, QtReaderDecode(jpeg, QSize(90, 70))), 1);
}

TEST(JpegDecode, ReadsNoFurtherThanTheBytesGivenAndFailsCleanOnDamage)
{
    const QByteArray jpeg = FixtureBytes("scale_rgb.jpg");
    // Damage to the pixel data still gives a picture, while damage to the headers gives none. FF
    // C0 opens the baseline frame header; overwriting it and the ten bytes after it leaves the
    // decoder without picture size or components.
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } cases[] = {
        {"cut in the middle of the scan: the rest comes out grey", jpeg.left(jpeg.size() / 2), true},
        {"only the start marker", jpeg.left(2), false},
        {"header cut short", jpeg.left(40), false},
        {"frame header garbled", [&] { QByteArray b = jpeg; b.replace(b.indexOf("\xff\xc0"), 12, QByteArray(12, '\x01')); return b; }(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each damaged input is decoded at its own size and at a reduced one, so that the result
        // does not depend on whether scaling follows.
        for (const QSize want : {QSize(), QSize(90, 70)}) {
            const render::CodecImage img = render::DecodeCodecBytes(c.bytes, [&](QSize) { return want; });
            EXPECT_EQ(!img.Image.isNull(), c.decodes);
        }
    }
    // The same through a file whose reading stops at the size seen.
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg.left(jpeg.size() / 2));
    // Closing flushes the buffered bytes, so the decoder sees the whole half-length file when it
    // opens the path.
    f.close();
    // The result has the full size asked for although half the bytes are gone: the size comes from
    // the header, not from how far the scan reaches.
    EXPECT_EQ(render::DecodeCodecFile(path, [](QSize) { return QSize(90, 70); }).Image.size(), QSize(90, 70));
}

// ---- decoding straight into the box drawn into ------------------------------------------------

QString WrittenFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // An empty path stands for failure, a short write included, and callers assert on it. On
    // success the file is closed as f goes out of scope, and it lasts as long as dir does.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

TEST(JpegDecode, WritesIntoTheImageGivenWhenItIsOfThePicturesSize)
{
    const QByteArray jpeg = FixtureBytes("scale_rgb.jpg");
    const QByteArray grey = FixtureBytes("scale_grey.jpg");
    // The image offered is used when its size equals that of the result and its format is 32-bit.
    // One column too many, a 24-bit format or a grey picture, which would lose its single channel,
    // each make the decoder return an image of its own.
    const struct {
        const char* name;
        const QByteArray& bytes;
        QSize want;
        QSize given;
        QImage::Format format;
        bool used;
    } cases[] = {
        {"scaled rows", jpeg, {90, 70}, {90, 70}, QImage::Format_RGB32, true},
        {"decoded at the size asked", jpeg, {}, {203, 151}, QImage::Format_RGB32, true},
        {"another size", jpeg, {90, 70}, {91, 70}, QImage::Format_RGB32, false},
        {"not 32-bit", jpeg, {90, 70}, {90, 70}, QImage::Format_RGB888, false},
        {"grey stays grey", grey, {90, 70}, {90, 70}, QImage::Format_RGB32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        QImage given(c.given, c.format);
        given.fill(Qt::black);
        QSize nativeSeen;
        const render::CodecImage ours = render::DecodeCodecBytes(c.bytes, [&](QSize) { return c.want; });
        QTemporaryDir dir;
        const QString path = WrittenFile(dir, "p.jpg", c.bytes);
        ASSERT_FALSE(path.isEmpty());
        // The second callback offers the memory to decode into. The QImage it returns only wraps
        // the pixels of given and does not own them, so given has to outlive into.
        const render::CodecImage into = render::DecodeCodecFile(path, [&](QSize) { return c.want; }, [&](QSize native, QSize) {
            nativeSeen = native;
            return QImage(given.bits(), given.width(), given.height(), given.bytesPerLine(), given.format());
        });
        ASSERT_FALSE(into.Image.isNull());
        // Equal addresses prove that the rows were written in place; equal pixels alone could also
        // come from a copy.
        EXPECT_EQ(into.Image.constBits() == given.constBits(), c.used);
        if (c.used) {
            EXPECT_EQ(nativeSeen, QSize(203, 151));
        }
        // Whether the offered memory was taken or not, the picture must match the one decoded
        // without an offer.
        EXPECT_TRUE(into.Image.convertToFormat(QImage::Format_RGB32) == ours.Image.convertToFormat(QImage::Format_RGB32));
    }
}

// The bytes with a second scan after the one whole scan the frame announced: libjpeg decodes
// every row and then stops with an error when it meets that scan.
QByteArray WithUnexpectedSecondScan(const QByteArray& jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xff\xda");
    const qsizetype eoi = jpeg.lastIndexOf("\xff\xd9");
    // A missing end marker gives -1, which is below any valid sos, so this one test covers both
    // absent markers and a wrong order.
    if (sos < 0 || eoi < sos)
        return {};
    // The length is stored high byte first and includes its own two bytes, so marker and scan
    // header together take 2 + length. The casts to uchar keep bytes above 0x7F from turning
    // negative.
    const int length = (uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]);
    QByteArray out = jpeg;
    // The copied scan header goes in just before the end marker, followed by 64 zero bytes as its
    // data, so the decoder meets it after the last row of the real scan.
    out.insert(eoi, jpeg.mid(sos, 2 + length) + QByteArray(64, '\0'));
    return out;
}

// A JPEG drawn into a box where the drawing only copies it is decoded into the box itself; the
// box comes out as decoding it apart and drawing it would leave it, a file that fails after its
// rows were written included (untouched), whatever the box held.
TEST(JpegDraw, DecodedIntoTheBoxLeavesWhatDecodingApartAndDrawingDoes)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name, const QByteArray& bytes) { return WrittenFile(dir, name, bytes); };
    const QByteArray small = PhotoLikeJpeg(600, 400);
    const QByteArray big = PhotoLikeJpeg(1600, 1200);
    const QString photo = file("photo.jpg", small);
    const QString large = file("large.jpg", big);
    QByteArray garbled = small;
    // Breaks the frame header, so this file fails before a single row is decoded, unlike the late
    // errors below, which fail after the rows.
    garbled.replace(garbled.indexOf("\xff\xc0"), 12, QByteArray(12, '\x01'));
    const QString damaged = file("damaged.jpg", garbled);
    const QString lateSmall = file("late_error.jpg", WithUnexpectedSecondScan(small));
    const QString lateLarge = file("late_error_large.jpg", WithUnexpectedSecondScan(big));
    enum Fill { Plain, Halves };
    // In mode 3 the 600 x 400 photo fits a 265 x 150 box as 225 x 150 at x = (265 - 225) / 2 = 20,
    // a whole pixel. In a box 270 wide x is 22.5, so the drawing has to resample and is more than
    // a copy. The large picture fits 1000 x 450 as 600 x 450.
    const struct {
        const char* name;
        // A reference to one of the strings above, which therefore have to live as long as the
        // table.
        const QString& path;
        QSize box;
        int mode;
        QImage::Format format;
        Fill fill;
    } cases[] = {
        {"fitted: half size shrunk by rows", photo, {265, 150}, 3, QImage::Format_RGB32, Plain},
        {"stretched to exactly half size", photo, {300, 200}, 4, QImage::Format_RGB32, Plain},
        {"shrunk into a premultiplied box", photo, {265, 150}, 3, QImage::Format_ARGB32_Premultiplied, Plain},
        {"shrunk into a translucent box", photo, {265, 150}, 3, QImage::Format_ARGB32, Plain},
        {"shrunk into a box of another format", photo, {265, 150}, 3, QImage::Format_RGB888, Plain},
        {"half a pixel off whole pixels", photo, {270, 150}, 3, QImage::Format_RGB32, Plain},
        {"centred and shrunk", photo, {265, 150}, 0, QImage::Format_RGB32, Plain},
        {"rows scaled beside the decoding", large, {1000, 450}, 3, QImage::Format_RGB32, Plain},
        {"drawn over a box of two colours", photo, {265, 150}, 3, QImage::Format_RGB32, Halves},
        {"damaged: the box untouched", damaged, {265, 150}, 3, QImage::Format_RGB32, Plain},
        {"error after the rows, shrunk: untouched", lateSmall, {265, 150}, 3, QImage::Format_RGB32, Plain},
        {"error after the rows, at half size: untouched", lateSmall, {300, 200}, 4, QImage::Format_RGB32, Plain},
        {"error after the rows, scaled beside: untouched", lateLarge, {1000, 450}, 3, QImage::Format_RGB32, Plain},
        {"error after the rows, translucent box: untouched", lateSmall, {300, 200}, 4, QImage::Format_ARGB32, Plain},
        {"error after the rows, two colours: untouched", lateSmall, {300, 200}, 4, QImage::Format_RGB32, Halves},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        QImage box(c.box, c.format);
        // ARGB32 gets an alpha of 100 so that its old pixels are translucent; the other formats
        // get an opaque colour.
        box.fill(c.format == QImage::Format_ARGB32 ? qRgba(20, 200, 90, 100) : qRgb(20, 200, 90));
        // The lower half gets a second colour, so a box restored after a failure by filling it
        // with one colour would not match. The inner scope ends the painter before the box is
        // copied.
        if (c.fill == Halves) {
            QPainter p(&box);
            p.fillRect(QRect(0, box.height() / 2, box.width(), box.height()), QColor(200, 30, 60));
        }
        // A deep copy, so that drawing into box cannot reach the picture it is compared with.
        QImage expected = box.copy();
        // Decoding apart uses the size that SizeForBox derives from box and mode. If it fails,
        // expected keeps the plain box, which is how the untouched cases get their reference.
        const render::CodecImage apart = render::DecodeCodecFile(c.path, render::SizeForBox(box.size(), c.mode));
        if (!apart.Image.isNull())
            render::DrawDecodedByMode(expected, apart.Image, apart.Native, c.mode, 0, 0);
        basGdiPlus::DrawImageFileByMode(box, c.path, c.mode, 0, 0);
        EXPECT_TRUE(box == expected);
    }
    // The files meant to fail do fail, so that their rows show what failing leaves.
    for (const QString& path : {damaged, lateSmall, lateLarge})
        EXPECT_TRUE(render::DecodeCodecFile(path, render::SizeForBox(QSize(265, 150), 3)).Image.isNull()) << path.toStdString();
}

// Drawing into a box shares no pixels with another picture made from it: a copy kept of the box
// before the drawing keeps its pixels.
TEST(JpegDraw, DecodingIntoTheBoxLeavesItsCopiesAlone)
{
    QTemporaryDir dir;
    const QString photo = WrittenFile(dir, "photo.jpg", PhotoLikeJpeg(600, 400));
    QImage box(300, 200, QImage::Format_RGB32);
    box.fill(qRgb(20, 200, 90));
    // This copy shares its pixels with box until one of them is written to, while before is a deep
    // copy and serves as the record. If the decoder wrote into the box's memory without detaching
    // it first, kept would change along with it and differ from before.
    const QImage kept = box;
    const QImage before = box.copy();
    basGdiPlus::DrawImageFileByMode(box, photo, 4, 0, 0);
    EXPECT_TRUE(kept == before);
    // Makes sure that the picture was drawn; a drawing that did nothing would pass the check above
    // too.
    EXPECT_FALSE(box == before);
}

TEST(RowScaler, GivesQtsSmoothScalingWithinOneLevelForEveryShrink)
{
    QImage src(157, 93, QImage::Format_RGB32);
    // The channels wrap around at 256, so neighbouring pixels often differ sharply and errors in
    // the row or column weights are not smoothed away.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * x + y * 3) & 0xFF, (x ^ y) * 5 & 0xFF));
    // White in the first and last corner puts the highest value at the very ends, where a weight
    // sum slightly too large would overflow a channel or a last pixel could be dropped.
    src.setPixel(0, 0, qRgb(255, 255, 255));
    src.setPixel(156, 92, qRgb(255, 255, 255));
    // The list includes shrinking by one pixel, keeping one side while the other shrinks (157 x 50
    // and 80 x 93), and going down to a single row, column or pixel.
    const QSize targets[] = {{156, 92}, {157, 50}, {80, 93}, {79, 47}, {40, 30}, {3, 2}, {1, 1}, {150, 1}, {1, 90}, {100, 61}};
    for (const QSize t : targets) {
        render::RowScaler scaler(src.size(), t);
        ASSERT_TRUE(scaler.IsValid());
        // The rows go in one at a time from top to bottom, all 93 of them, before the result is
        // asked for, just as a decoder would deliver them.
        for (int y = 0; y < src.height(); ++y)
            scaler.AddRow(reinterpret_cast<const QRgb*>(src.constScanLine(y)));
        const QImage ours = scaler.Result();
        const QImage qt = src.scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(ours.size(), qt.size());
        EXPECT_LE(LargestChannelDifference(ours, qt), 1) << t.width() << "x" << t.height();
    }
    // One side that grows is enough to make the scaler invalid: 10 to 11 across, with the height
    // unchanged.
    EXPECT_FALSE(render::RowScaler(QSize(10, 10), QSize(11, 10)).IsValid()) << "growing is not its work";
}

} // namespace
