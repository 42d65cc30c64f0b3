// The packages the build lays into the program folder, read back through the program's readers.
#include "PackageTestUtil.h"
#include "TestData.h"
#include "TestPrinters.h"
#include "project/PackValues.h"
#include "project/PropertyBagFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

using namespace packagetest;

namespace {

// Unlike ProgramFolder, this fixture points AppDir at the built program folder. gtest makes a new
// fixture object for each test, so gmi.src is loaded anew each time, and a failed load in SetUp
// keeps the test body from running.
class ShippedPackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_.Env.AppDir = QString(KOVEX_TEST_PROGRAM_DIR) + "/";
        ASSERT_TRUE(basPropertyBag::LoadImagePackage(model_)) << "gmi.src in " << KOVEX_TEST_PROGRAM_DIR;
    }
    QImage Entry(const QString& name) const { return QImage::fromData(basPubicSubs::ReadPackageEntry(model_, name)); }

    AppModel model_;
};

// (entry, file) pairs of a manifest written by the asset generator.
std::vector<std::pair<QString, QString>> Manifest(const QString& name)
{
    std::vector<std::pair<QString, QString>> rows;
    QFile f(QString(KOVEX_GENERATED_ASSETS) + "/" + name);
    // EXPECT, because ASSERT needs a function that returns void. A file that did not open goes on
    // to give no rows.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // A line break at the end of the file makes split return an empty last piece.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        // The second cell is a path relative to the generated assets folder. Lines without exactly
        // two cells are passed over.
        if (cells.size() == 2)
            rows.emplace_back(cells[0], QString(KOVEX_GENERATED_ASSETS) + "/" + cells[1]);
    }
    return rows;
}

TEST_F(ShippedPackagesTest, EveryEntryReadsBackAsWritten)
{
    const auto rows = Manifest("gmi.manifest");
    // Fatal, since the loop reads one index entry for each manifest row.
    ASSERT_EQ(model_.Pkg.PkgImgCount, static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row i, counted from 0, is index entry i + 1: the package keeps the order of the
        // manifest.
        EXPECT_EQ(model_.Pkg.PkgImgNames[static_cast<int64_t>(i) + 1], rows[i].first);
        // Comparing inside EXPECT_TRUE keeps gtest from printing both files' bytes when they
        // differ.
        EXPECT_TRUE(basPubicSubs::ReadPackageEntry(model_, rows[i].first) == ReadAll(rows[i].second))
            << rows[i].first.toStdString();
    }
}

TEST_F(ShippedPackagesTest, EveryButtonHasAFaceOfItsSize)
{
    // Indexes 0 to 13 and 18 to 44, 41 in all. The loop also visits the gaps 14 to 17 and 45 to
    // 50, which must have no entry.
    QSet<int> buttons;
    for (int i = 0; i <= 13; ++i)
        buttons << i;
    for (int i = 18; i <= 44; ++i)
        buttons << i;
    for (int index = 0; index <= 50; ++index) {
        // The file number is one above the index: index 0 is 1.png, index 18 is 19.png.
        const QString name = QString::number(index + 1) + ".png";
        const QImage face = Entry(name);
        if (!buttons.contains(index)) {
            // Entries count from 1, so 0 means not found.
            EXPECT_EQ(basPubicSubs::FindPackageEntry(model_.Pkg, name), 0) << "no button " << index;
            continue;
        }
        ASSERT_FALSE(face.isNull()) << name.toStdString();
        const int size = index <= 13 ? 64 : 28;
        EXPECT_EQ(face.size(), QSize(size, size)) << name.toStdString();
        EXPECT_TRUE(face.hasAlphaChannel()) << name.toStdString();
        EXPECT_EQ(qAlpha(face.pixel(0, 0)), 0) << name.toStdString() << ": the state look shows around the glyph";
        // Counts pixels that are more than half opaque. The bound size * size / 8 is 512 at 64 px
        // and 98 at 28 px, so at least 513 or 99 are needed.
        int visible = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                visible += qAlpha(face.pixel(x, y)) > 128;
        EXPECT_GT(visible, size * size / 8) << name.toStdString() << ": a glyph is drawn";
    }
}

TEST_F(ShippedPackagesTest, NamedPicturesDecode)
{
    struct Row {
        const char* name;
        const char* magic;
        QSize size;
    };
    const Row rows[] = {
        {"Copyright.gif", "GIF89a", QSize(232, 62)}, {"Logo.gif", "GIF89a", QSize(112, 112)},
        {"coffie.gif", "GIF89a", QSize(96, 96)},     {"rainbow.jpg", "\xFF\xD8\xFF", QSize(256, 256)},
        {"TESTFRAME.PNG", "\x89PNG", QSize(800, 600)},
    };
    for (const Row& r : rows) {
        const QByteArray bytes = basPubicSubs::ReadPackageEntry(model_, r.name);
        // Decoding alone would not show a wrong format, since QImage::fromData goes by the content
        // and not by the name.
        EXPECT_TRUE(bytes.startsWith(r.magic)) << r.name;
        EXPECT_EQ(QImage::fromData(bytes).size(), r.size) << r.name;
    }
    // The table above asks for this entry in capitals; both spellings have to find it.
    const QImage test = Entry("testframe.png");
    EXPECT_EQ(qAlpha(test.pixel(400, 300)), 0) << "the test frame is clear in the middle";
    EXPECT_EQ(qAlpha(test.pixel(2, 300)), 255);

    ASSERT_TRUE(basPubicSubs::LoadRainbowTexture(model_));
    // RainbowTexture holds the encoded picture. JPEG is lossy, so the colours are held against 200
    // and not 255.
    const QImage rainbow = QImage::fromData(model_.Pkg.RainbowTexture);
    EXPECT_GT(qRed(rainbow.pixel(2, 10)), 200) << "the sweep starts at red";
    // 170 of 256 px is about two thirds of the width, where an even sweep of hue from red reaches
    // blue at 240 degrees.
    EXPECT_GT(qBlue(rainbow.pixel(170, 10)), 200);
}

TEST_F(ShippedPackagesTest, BannerHasPureWhiteOnlyWhereItIsTinted)
{
    const QImage banner = Entry("Copyright.gif").convertToFormat(QImage::Format_ARGB32);
    // The mask drops alpha for the colour test, and alpha is tested apart so that a transparent
    // white pixel does not count. At 232 x 62 px the upper bound is 14384 / 8 = 1798, so 51 to
    // 1797 white pixels pass.
    int white = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            white += (banner.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu && qAlpha(banner.pixel(x, y)) == 255;
    EXPECT_GT(white, 50) << "the swoosh takes the highlight colour";
    EXPECT_LT(white, banner.width() * banner.height() / 8);
    EXPECT_EQ(qAlpha(banner.pixel(0, 0)), 0) << "rounded corners are transparent";
}

TEST_F(ShippedPackagesTest, FramePackagesHoldTransparentPngFrames)
{
    ASSERT_TRUE(basPropertyBag::LoadFramePackages(model_));
    const FrameTable& ft = model_.Frames;
    QSet<int> packages;
    for (int64_t k = 1; k <= ft.FrameSizes.Upper(); ++k) {
        packages << ft.FramePkgNo[k];
        const QString name = ft.FrameNamesCN[k];
        EXPECT_FALSE(name.isEmpty());
        // U+4E00 is where the main block of Chinese characters begins; one character from there on
        // is enough.
        EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
            << name.toStdString() << ": frames are named in Chinese";
        const QByteArray bytes = basPubicSubs::ReadFramePackageEntry(model_, k);
        ASSERT_TRUE(bytes.startsWith("\x89PNG")) << name.toStdString();
        const QImage frame = QImage::fromData(bytes);
        ASSERT_FALSE(frame.isNull()) << name.toStdString();
        EXPECT_TRUE(frame.hasAlphaChannel());
        EXPECT_EQ(qAlpha(frame.pixel(frame.width() / 2, frame.height() / 2)), 0) << name.toStdString();
        EXPECT_GT(qAlpha(frame.pixel(1, 1)), 128) << name.toStdString();
    }
    EXPECT_GE(packages.size(), 5);
    // The set has no fixed order, so each package is matched on its own: its frames, met in merged
    // order, must follow the rows of its manifest.
    for (int n : packages) {
        const auto rows = Manifest(QString::number(n) + ".frame.manifest");
        // count is the frame's place within its package, k its place in the merged list. With two
        // frames in package 2 and one in package 5, k = 3 is compared with row 0 of
        // 5.frame.manifest.
        int64_t count = 0;
        for (int64_t k = 1; k <= ft.FrameSizes.Upper(); ++k) {
            if (ft.FramePkgNo[k] != n)
                continue;
            // Stops before rows is read past its end when the package holds more frames than its
            // manifest.
            ASSERT_LT(count, static_cast<int64_t>(rows.size()));
            EXPECT_EQ(ft.FrameNamesCN[k], rows[static_cast<size_t>(count)].first);
            EXPECT_TRUE(basPubicSubs::ReadFramePackageEntry(model_, k) == ReadAll(rows[static_cast<size_t>(count)].second));
            ++count;
        }
        // Catches the opposite case, a manifest row without a frame.
        EXPECT_EQ(count, static_cast<int64_t>(rows.size())) << n;
    }
}

} // namespace
