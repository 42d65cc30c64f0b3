// The open-file panel's rules without a window: size texts, the fitted rectangle, which paths
// are shown, scanned or ignored.
#include "TestPrinters.h"
#include "ui/FilePreviewRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace basCustomDlg;

namespace {

struct SizeCase {
    int64_t bytes;
    const char* text;
};

class FileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(FileSize, KilobytesTruncatedToOneDecimal) { EXPECT_EQ(FileSizeText(GetParam().bytes), QString::fromLatin1(GetParam().text)); }

// The digits are cut, not rounded: 1000 / 1024 = 0.976 gives 0.9 and 10239 / 1024 = 9.999 gives
// 9.9, where rounding would show 1.0 and 10.0. The last case is 21474836480 bytes, which a 32-bit
// size could not hold.
INSTANTIATE_TEST_SUITE_P(Table, FileSize,
                         testing::Values(SizeCase{1536, "1.5"}, SizeCase{1000, "0.9"}, SizeCase{0, "0.0"},
                                         SizeCase{102, "0.0"}, SizeCase{103, "0.1"}, // 102.4 bytes is one tenth
                                         SizeCase{1023, "0.9"}, SizeCase{1024, "1.0"}, SizeCase{10239, "9.9"},
                                         SizeCase{1048576, "1024.0"}, // no thousands separator
                                         SizeCase{int64_t(5) << 32, "20971520.0"})); // beyond 32 bits

struct FitCase {
    const char* name;
    QSize picture;
    QRect area;
    QRect shown;
};

// Pictures larger than the area shrink by one factor for both sides; smaller ones are never
// enlarged.
class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsAspectAndCentres) { EXPECT_EQ(FitPreview(GetParam().picture, GetParam().area), GetParam().shown); }

// The first case scales 1000x500 by 0.2 to 200x100, and the spare 100 rows put the top at 20 + 50
// = 70. The 5x8 picture scales by 0.5 to a width of 2.5, taken as 2, which leaves a margin of 1 on
// the left. A picture without size must not divide by zero; it lands as an empty rectangle in the
// middle.
INSTANTIATE_TEST_SUITE_P(
    Table, Fit,
    testing::Values(FitCase{"wide_shrunk_centred_vertically", {1000, 500}, {10, 20, 200, 200}, {10, 70, 200, 100}},
                    FitCase{"small_keeps_size_centred", {50, 80}, {10, 20, 200, 200}, {85, 80, 50, 80}},
                    FitCase{"tall_shrunk_centred_horizontally", {500, 1000}, {0, 0, 200, 200}, {50, 0, 100, 200}},
                    FitCase{"square_exactly_the_area", {200, 200}, {0, 0, 200, 200}, {0, 0, 200, 200}},
                    FitCase{"tall_width_rounds_half_to_even", {5, 8}, {0, 0, 4, 4}, {1, 0, 2, 4}}, // 2.5 -> 2
                    FitCase{"odd_margin_rounds_half_to_even", {3, 3}, {0, 0, 8, 8}, {2, 2, 3, 3}},      // 2.5 -> 2
                    FitCase{"empty_picture", {0, 0}, {0, 0, 200, 200}, {100, 100, 0, 0}}),
    [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST(DetailTexts, CaptionsOfAProbedPicture)
{
    ProbeResult probe;
    probe.ProbeFormat = QStringLiteral("PNG");
    probe.ProbeWidth = 640;
    probe.ProbeHeight = 480;
    probe.ProbeBitDepth = 24;
    // The size is a separate argument because the probe result set up here carries only format,
    // dimensions and depth. 1536 / 1024 gives the 1.5 expected below.
    const DetailTexts t = DetailTextsFor(probe, 1536);
    EXPECT_EQ(t.Style, QStringLiteral("格式     PNG"));
    EXPECT_EQ(t.W, QStringLiteral("长度     640"));
    EXPECT_EQ(t.H, QStringLiteral("高度     480"));
    EXPECT_EQ(t.Color, QStringLiteral("色深     24 位"));
    EXPECT_EQ(t.Length, QStringLiteral("文件大小 1.5K"));
    EXPECT_EQ(EmptyDetailTexts(), (DetailTexts{"格式", "长度", "高度", "色深", "文件大小"}));
}

TEST(PanelPaths, WhichPathsAreShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("picture.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One byte that is no picture will do: the rule asks for an existing file, not for readable
    // contents.
    f.write("x");
    f.close();
    EXPECT_TRUE(IsPreviewablePath(f.fileName()));
    EXPECT_FALSE(IsPreviewablePath(dir.path()));                     // a folder
    EXPECT_FALSE(IsPreviewablePath(dir.filePath("missing.png")));
    EXPECT_FALSE(IsPreviewablePath(QStringLiteral("/a.png")));      // 6 characters
    EXPECT_FALSE(IsPreviewablePath(QStringLiteral("/tmp/ab")));     // 7 characters, even if it existed

    // Only the end of the path counts, in either case and even without a dot, so picture_Frame
    // matches while frame.png does not.
    EXPECT_TRUE(IsFramePackage(QStringLiteral("/p/1.frame")));
    EXPECT_TRUE(IsFramePackage(QStringLiteral("/p/1.FRAME")));
    EXPECT_TRUE(IsFramePackage(QStringLiteral("/p/picture_Frame")));
    EXPECT_FALSE(IsFramePackage(QStringLiteral("/p/frame.png")));

    // As with frame packages, the ending decides: lnk at the start of the name is no shortcut.
    EXPECT_TRUE(IsShortcutFile(QStringLiteral("/p/Icons.lnk")));
    EXPECT_TRUE(IsShortcutFile(QStringLiteral("/p/ICONS.LNK")));
    EXPECT_FALSE(IsShortcutFile(QStringLiteral("/p/lnk.ico")));
}

} // namespace
