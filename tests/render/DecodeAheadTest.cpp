// A picture decoded ahead is handed to the drawing that asks for exactly it, once, and never
// when the file changed since.
#include "render/DecodeAhead.h"
#include "render/PictureDraw.h"

#include "TestData.h"
#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("photo.jpg");
        // The tests append to this file or delete it, so they work on a copy and leave the shared
        // test data alone.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOVEX_TEST_DATA_DIR "/jpeg/valid/scale_rgb.jpg"), path_));
    }
    QTemporaryDir dir_;
    QString path_;
    const QSize box_{120, 90};
};

TEST_F(DecodeAheadTest, TheDrawingAskingForItGetsThePictureItWouldDecodeOnce)
{
    render::DecodeAhead(path_, box_, 3);
    const std::optional<render::CodecImage> ahead = render::TakeDecodedAhead(path_, box_, 3);
    ASSERT_TRUE(ahead.has_value());
    // The reference is decoded directly at the size SizeForBox gives for the same box and mode.
    // Equality with it means that taking the picture ahead changes nothing in what is drawn.
    const render::CodecImage direct = render::DecodeCodecFile(path_, render::SizeForBox(box_, 3));
    EXPECT_EQ(ahead->Native, direct.Native);
    EXPECT_EQ(ahead->Image, direct.Image);
    EXPECT_FALSE(render::TakeDecodedAhead(path_, box_, 3).has_value()) << "taken once";
}

// Each case differs from the request in one respect, so all three parts of the key are checked
// separately. A box one pixel wider is already another box.
TEST_F(DecodeAheadTest, AnotherBoxModeOrPathFindsNothing)
{
    const struct {
        const char* name;
        QSize box;
        int32_t mode;
        bool samePath;
    } cases[] = {
        {"another box", {121, 90}, 3, true},
        {"another mode", {120, 90}, 4, true},
        {"another file", {120, 90}, 3, false},
    };
    for (const auto& c : cases) {
        // Requested anew for every case, so no case depends on what the take before it left
        // behind.
        render::DecodeAhead(path_, box_, 3);
        EXPECT_FALSE(render::TakeDecodedAhead(c.samePath ? path_ : path_ + "x", c.box, c.mode).has_value()) << c.name;
    }
}

TEST_F(DecodeAheadTest, AFileChangedSinceIsDecodedAgain)
{
    render::DecodeAhead(path_, box_, 3);
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("trailing bytes");
    // Closing writes out the buffered bytes. Without it the file on disk could still look
    // unchanged when the picture is asked for.
    f.close();
    EXPECT_FALSE(render::TakeDecodedAhead(path_, box_, 3).has_value());
}

// There is room for one picture only. Both files have the same bytes, so the images can't tell
// them apart; it is the empty result for the first path that proves the replacement.
TEST_F(DecodeAheadTest, ALaterRequestReplacesTheEarlierOne)
{
    const QString other = dir_.filePath("other.jpg");
    ASSERT_TRUE(QFile::copy(path_, other));
    render::DecodeAhead(path_, box_, 3);
    render::DecodeAhead(other, box_, 3);
    EXPECT_FALSE(render::TakeDecodedAhead(path_, box_, 3).has_value());
    const std::optional<render::CodecImage> ahead = render::TakeDecodedAhead(other, box_, 3);
    ASSERT_TRUE(ahead.has_value());
    EXPECT_EQ(ahead->Image, render::DecodeCodecFile(other, render::SizeForBox(box_, 3)).Image);
}

TEST_F(DecodeAheadTest, DroppedWhileDecodingLeavesNothingBehind)
{
    // The window closes, or the photo is removed from disk, while its picture decodes.
    render::DecodeAhead(path_, box_, 3);
    // Comes directly after the request, with no wait in between, so the drop must also hold for a
    // picture still being decoded.
    render::DropDecodedAhead();
    EXPECT_FALSE(render::TakeDecodedAhead(path_, box_, 3).has_value());
    render::DecodeAhead(path_, box_, 3);
    // Removed after the request was made: a picture whose file is gone must not be handed out,
    // even if its decoding succeeded.
    ASSERT_TRUE(QFile::remove(path_));
    EXPECT_FALSE(render::TakeDecodedAhead(path_, box_, 3).has_value());
}

} // namespace
