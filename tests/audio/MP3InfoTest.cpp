/*
 * Runs MP3Info over streams built in memory and written to a temporary folder, and compares what
 * it reports with values worked out by hand. The parameter tables follow the order of the work:
 * finding the first confirmed frame, deriving its length from the header, then counting frames and
 * bytes with or without a Xing, Info or VBRI header. The fixture uses one MP3Info for all reads of
 * a test, so values left over from an earlier read would show up. The last tests limit how much of
 * a file may be read.
 */
#include "audio/MP3Info.h"

#include "Mp3Synth.h"
#include "TestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using mp3synth::Frames;
using mp3synth::Header;
using mp3synth::Id3v1;
using mp3synth::Id3v2;

namespace {

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes a frame (418 padded).
const Header kCbr;
// 1152 samples are 144 bytes per unit of bit rate over sample rate: 144 * 128000 / 44100 = 417.96,
// cut down to 417.
constexpr int64_t kLen = 417;

// Starts from the default header, so an edit names just the fields in which a case differs from
// kCbr.
Header With(std::function<void(Header&)> edit)
{
    Header h;
    edit(h);
    return h;
}

class Mp3File : public testing::Test {
protected:
    // Each call writes a new file, t1.mp3, t2.mp3 and so on, but reads it into the same info
    // object.
    bool Read(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("t%1.mp3").arg(++n));
        EXPECT_TRUE(mp3synth::WriteFile(path, bytes));
        return info.ReadMP3Info(path);
    }
    QTemporaryDir dir;
    MP3Info info;
    int n = 0;
};

struct SearchCase {
    const char* name;
    // A function instead of the bytes, so that an image is built when its test runs and not when
    // the tests are registered.
    std::function<QByteArray()> image;
    bool found;
    int64_t firstFrame;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time, next to the one from Mp3File.
class FirstFrameSearch : public Mp3File, public testing::WithParamInterface<SearchCase> {};

TEST_P(FirstFrameSearch, FindsTheFirstConfirmedFrame)
{
    const SearchCase& c = GetParam();
    const QByteArray image = c.image();
    EXPECT_EQ(Read(image), c.found);
    EXPECT_EQ(info.FirstFrame(), c.firstFrame);
    // The file size has to be right even when no frame is found, while the stream values below go
    // back to zero.
    EXPECT_EQ(info.FileSize(), image.size());
    if (!c.found) {
        EXPECT_EQ(info.Duration(), 0.0);
        EXPECT_EQ(info.SampleRate(), 0);
        EXPECT_EQ(info.Layer(), 0);
    }
}

QByteArray Zeros(int64_t n) { return QByteArray(qsizetype(n), '\0'); }
// Takes the length explicitly because the tag headers contain zero bytes.
QByteArray Raw(const char* s, int n) { return QByteArray(s, n); }

// A tag moves the start by 10 bytes plus its size, and a 2.4 footer by 10 more: 10 + 4096 + 10 =
// 4116. Chained tags add up: 110 + 210 + 60 = 380. A header with a size byte above 0x7F or with
// version 5 is no tag, so the search starts at 0 and finds the frame behind those 10 bytes. The
// window counts from the end of the tags: a frame 14,334 bytes in is found, one at 14,335 is not,
// and behind a 1,000-byte tag the last place is 15,334.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstFrameSearch,
    testing::Values(
        SearchCase{"PlainFrames", [] { return Frames(kCbr, kLen, 10); }, true, 0},
        SearchCase{"Id3v24WithFooterSkippedWhole", [] { return Id3v2(4, 4096, true) + Frames(kCbr, kLen, 10); }, true, 4116},
        SearchCase{"Id3v23FooterFlagAddsNothing",
                   [] {
                       QByteArray tag = Id3v2(3, 4096);
                       // Sets the footer bit in the flags byte. Only version 2.4 has a footer, so
                       // the frame stays at 10 + 4096 = 4106.
                       tag[5] = 0x10;
                       return tag + Frames(kCbr, kLen, 10);
                   },
                   true, 4106},
        SearchCase{"ChainedTags", [] { return Id3v2(3, 100) + Id3v2(4, 200) + Id3v2(2, 50) + Frames(kCbr, kLen, 10); }, true, 380},
        SearchCase{"TagFullOfSyncBytes", [] { return Id3v2(3, 5000, false, '\xFF') + Frames(kCbr, kLen, 10); }, true, 5010},
        SearchCase{"SizeByteAbove7FIsNotATag",
                   [] { return Raw("ID3\x04\x00\x00\x00\x00\x01\x80", 10) + Frames(kCbr, kLen, 10); }, true, 10},
        SearchCase{"Version5IsNotATag", [] { return Raw("ID3\x05\x00\x00\x00\x00\x7F\x7F", 10) + Frames(kCbr, kLen, 10); }, true, 10},
        SearchCase{"Id3AfterTheStartIsNotTrusted",
                   [] { return Zeros(100) + Raw("ID3\x03\x00\x00\x00\x06\x00\x00", 10) + Frames(kCbr, kLen, 10); }, true, 110},
        SearchCase{"TagReachingPastTheEnd", [] { return Raw("ID3\x03\x00\x00\x00\x7F\x00\x00", 10) + Frames(kCbr, kLen, 10); }, false, 0},
        SearchCase{"StrayFFBeforeTheFrame", [] { return Raw("\xFF", 1) + Frames(kCbr, kLen, 10); }, true, 1},
        SearchCase{"TwoStrayFFs", [] { return Raw("\xFF\xFF", 2) + Frames(kCbr, kLen, 10); }, true, 2},
        SearchCase{"StrayFFAfterATag", [] { return Id3v2(3, 300) + Raw("\xFF", 1) + Frames(kCbr, kLen, 10); }, true, 311},
        SearchCase{"LoneSyncPairThenGarbage",
                   [] {
                       // The header at 0 is valid, but at 417, where the next one should be, there
                       // is a 'g'. A frame counts only when another follows it.
                       QByteArray b = Frames(kCbr, kLen, 1) + QByteArray(2000, 'g');
                       return b;
                   },
                   false, 0},
        SearchCase{"OneFrameIsNotEnough", [] { return Frames(kCbr, kLen, 1); }, false, 0},
        SearchCase{"PairAtTheLastPlaceInTheWindow", [] { return Zeros(14334) + Frames(kCbr, kLen, 4); }, true, 14334},
        SearchCase{"PairJustPastTheWindow", [] { return Zeros(14335) + Frames(kCbr, kLen, 4); }, false, 0},
        SearchCase{"WindowStartsAtTheTagEnd", [] { return Id3v2(3, 990) + Zeros(14334) + Frames(kCbr, kLen, 4); }, true, 15334},
        SearchCase{"WindowPastTheTagEnd", [] { return Id3v2(3, 990) + Zeros(14335) + Frames(kCbr, kLen, 4); }, false, 0},
        SearchCase{"EmptyFile", [] { return QByteArray(); }, false, 0},
        SearchCase{"ReservedVersion", [] { return Frames(With([](Header& h) { h.VersionId = 1; }), kLen, 4); }, false, 0},
        SearchCase{"ReservedLayer", [] { return Frames(With([](Header& h) { h.LayerBits = 0; }), kLen, 4); }, false, 0},
        SearchCase{"FreeFormatBitRate", [] { return Frames(With([](Header& h) { h.BitRateIndex = 0; }), kLen, 4); }, false, 0},
        SearchCase{"BadBitRateIndex", [] { return Frames(With([](Header& h) { h.BitRateIndex = 15; }), kLen, 4); }, false, 0},
        SearchCase{"ReservedSampleRate", [] { return Frames(With([](Header& h) { h.SampleRateIndex = 3; }), kLen, 4); }, false, 0},
        SearchCase{"Layer2At32kStereoIsInvalid",
                   [] { return Frames(With([](Header& h) { h.LayerBits = 2, h.BitRateIndex = 1; }), 104, 4); }, false, 0},
        SearchCase{"Layer2At32kMonoIsValid",
                   [] { return Frames(With([](Header& h) { h.LayerBits = 2, h.BitRateIndex = 1, h.ChannelMode = 3; }), 104, 4); }, true, 0},
        SearchCase{"Layer2At384kMonoIsInvalid",
                   [] { return Frames(With([](Header& h) { h.LayerBits = 2, h.BitRateIndex = 14, h.ChannelMode = 3; }), 1253, 4); }, false, 0},
        SearchCase{"Layer2At384kStereoIsValid",
                   [] { return Frames(With([](Header& h) { h.LayerBits = 2, h.BitRateIndex = 14; }), 1253, 4); }, true, 0},
        SearchCase{"Mpeg2Layer3At32kStereoIsValid",
                   [] { return Frames(With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 4; }), 104, 4); }, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    Header header;
    // Distance in bytes from one header to the next, with the padding included.
    int64_t length;
    float version;
    int layer;
    int bitRate;
    int sampleRate;
    int samplesPerFrame;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class FrameLength : public Mp3File, public testing::WithParamInterface<LengthCase> {};

// Frames laid out at the expected length are confirmed; one byte more apart they are not.
TEST_P(FrameLength, MatchesTheStandard)
{
    const LengthCase& c = GetParam();
    // Reading succeeds only if the length computed from the header leads exactly to the next
    // header, so this line already checks the formula.
    ASSERT_TRUE(Read(Frames(c.header, c.length, 3)));
    EXPECT_EQ(info.Frames(), 3);
    // 1.0, 2.0 and 2.5 have exact float values, so a plain comparison is enough.
    EXPECT_EQ(info.MpegVersion(), c.version);
    EXPECT_EQ(info.Layer(), c.layer);
    EXPECT_EQ(info.BitRate(), c.bitRate);
    EXPECT_EQ(info.SampleRate(), c.sampleRate);
    // In milliseconds: 3 frames of 1152 samples at 44,100 Hz last 78.37 ms.
    EXPECT_DOUBLE_EQ(info.Duration(), 3.0 * c.samplesPerFrame / c.sampleRate * 1000.0);
    EXPECT_FALSE(Read(Frames(c.header, c.length + 1, 3)));
    EXPECT_FALSE(Read(Frames(c.header, c.length - 1, 3)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLength,
    testing::Values(
        LengthCase{"Mpeg1Layer3At128k", kCbr, 417, 1.0f, 3, 128000, 44100, 1152},
        LengthCase{"Mpeg1Layer3At128kPadded", With([](Header& h) { h.Padding = true; }), 418, 1.0f, 3, 128000, 44100, 1152},
        LengthCase{"Mpeg1Layer3At320k48k", With([](Header& h) { h.BitRateIndex = 14, h.SampleRateIndex = 1; }), 960, 1.0f, 3, 320000, 48000, 1152},
        LengthCase{"Mpeg1Layer1At448k32k", With([](Header& h) { h.LayerBits = 3, h.BitRateIndex = 14, h.SampleRateIndex = 2; }), 672, 1.0f, 1, 448000, 32000, 384},
        LengthCase{"Mpeg1Layer1Padded", With([](Header& h) { h.LayerBits = 3, h.BitRateIndex = 14, h.SampleRateIndex = 2, h.Padding = true; }), 676, 1.0f, 1, 448000, 32000, 384},
        LengthCase{"Mpeg1Layer2At192k48k", With([](Header& h) { h.LayerBits = 2, h.BitRateIndex = 10, h.SampleRateIndex = 1; }), 576, 1.0f, 2, 192000, 48000, 1152},
        LengthCase{"Mpeg2Layer3At64k", With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 8; }), 208, 2.0f, 3, 64000, 22050, 576},
        LengthCase{"Mpeg25Layer3At8k8kHz", With([](Header& h) { h.VersionId = 0, h.BitRateIndex = 1, h.SampleRateIndex = 2; }), 72, 2.5f, 3, 8000, 8000, 576},
        LengthCase{"Mpeg2Layer1At256k16k", With([](Header& h) { h.VersionId = 2, h.LayerBits = 3, h.BitRateIndex = 14, h.SampleRateIndex = 2; }), 768, 2.0f, 1, 256000, 16000, 384},
        LengthCase{"Mpeg2Layer2At160k24k", With([](Header& h) { h.VersionId = 2, h.LayerBits = 2, h.BitRateIndex = 14, h.SampleRateIndex = 1; }), 960, 2.0f, 2, 160000, 24000, 1152},
        // Fractional slot counts: the padding slot is added before truncating, Layer I slots are 4 bytes.
        LengthCase{"Mpeg1Layer1At32k44k", With([](Header& h) { h.LayerBits = 3, h.BitRateIndex = 1; }), 32, 1.0f, 1, 32000, 44100, 384},
        LengthCase{"Mpeg1Layer1At32k44kPadded", With([](Header& h) { h.LayerBits = 3, h.BitRateIndex = 1, h.Padding = true; }), 36, 1.0f, 1, 32000, 44100, 384},
        LengthCase{"Mpeg2Layer3At64kPadded", With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 8, h.Padding = true; }), 209, 2.0f, 3, 64000, 22050, 576},
        LengthCase{"Mpeg2Layer3At8k", With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 1; }), 26, 2.0f, 3, 8000, 22050, 576},
        LengthCase{"Mpeg25Layer2At32k8kHz", With([](Header& h) { h.VersionId = 0, h.LayerBits = 2, h.BitRateIndex = 4, h.SampleRateIndex = 2; }), 576, 2.5f, 2, 32000, 8000, 1152},
        LengthCase{"Mpeg25Layer1At256k12k", With([](Header& h) { h.VersionId = 0, h.LayerBits = 3, h.BitRateIndex = 14, h.SampleRateIndex = 1; }), 1024, 2.5f, 1, 256000, 12000, 384}),
    [](const auto& info) { return std::string(info.param.name); });

// 20 frames of 417 bytes: 8,340 bytes of audio.
QByteArray Stream20() { return Frames(kCbr, kLen, 20); }

struct StreamCase {
    const char* name;
    std::function<QByteArray()> image;
    bool vbr;
    int64_t frames;
    // Bytes from the first frame to the end of the audio, without tags, or the count from the VBR
    // header where that one is usable.
    int64_t mpegBytes;
    int32_t bitRate;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamInfo : public Mp3File, public testing::WithParamInterface<StreamCase> {};

TEST_P(StreamInfo, CountsFramesAndBytes)
{
    const StreamCase& c = GetParam();
    ASSERT_TRUE(Read(c.image()));
    EXPECT_EQ(info.IsVBR(), c.vbr);
    EXPECT_EQ(info.Frames(), c.frames);
    EXPECT_EQ(info.MpegBytes(), c.mpegBytes);
    EXPECT_EQ(info.BitRate(), c.bitRate);
    // The duration follows from the frame count and not from the bit rate: 50 frames last 50 *
    // 1152 / 44100 s = 1306.1 ms. All streams of this table have 1152 samples a frame at 44.1 kHz.
    EXPECT_DOUBLE_EQ(info.Duration(), c.frames * 1152.0 / 44100.0 * 1000.0);
}

// Overwrites part of the first frame with the tag, so the stream keeps its 20 frames and 8,340
// bytes. In flags, 1 announces the frame count, 2 the byte count, and 15 all four fields.
QByteArray WithXing(const char* tag, uint32_t flags, uint32_t frames, uint32_t bytes)
{
    QByteArray b = Stream20();
    // 36 is the 4-byte header plus the 32 bytes of side information of an MPEG-1 stereo frame.
    mp3synth::PutXing(b, 36, tag, flags, frames, bytes);
    return b;
}

// 3 frames at 128 kbit/s, 5 at 320, 12 at 128: 11,475 bytes, no VBR header.
QByteArray RateChanging()
{
    // The frames at 320 kbit/s are 144 * 320000 / 44100 = 1044 bytes long: 1251 + 5220 + 5004 =
    // 11,475.
    return Frames(kCbr, kLen, 3) + Frames(With([](Header& h) { h.BitRateIndex = 14; }), 1044, 5) + Frames(kCbr, kLen, 12);
}

// The header claims a table of entries * entrySize bytes, and that table has to fit into the 417
// bytes of the first frame.
QByteArray WithVbri(uint32_t bytes, uint32_t frames, uint16_t entries, uint16_t entrySize)
{
    QByteArray b = Stream20();
    mp3synth::PutVbri(b, bytes, frames, entries, entrySize);
    return b;
}

// Where frames are counted or taken from a Xing or VBRI header, the rate is bytes * 8 * 44100 /
// (frames * 1152), rounded: 8,340 bytes in 48 frames give 53210.94, so 53211. A count behind a
// header leaves out the header frame, hence 19 and not 20. A count of 81 is refused because 81 *
// 104 = 8,424 bytes exceed the 8,340 there are. 200 VBRI entries of 2 bytes, 400 in all, do not
// fit behind offset 36 of a 417-byte frame; that header is then ignored as a whole, and so are
// entry sizes 0 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamInfo,
    testing::Values(
        StreamCase{"NoHeader", [] { return Stream20(); }, false, 20, 8340, 128000},
        // 8,000 bytes over 50 frames of 1152 samples at 44.1 kHz: 49 kbit/s.
        StreamCase{"XingFlags3", [] { return WithXing("Xing", 3, 50, 8000); }, true, 50, 8000, 49000},
        StreamCase{"InfoFlags3KeepsTheHeaderRate", [] { return WithXing("Info", 3, 50, 8000); }, false, 50, 8000, 128000},
        StreamCase{"XingAllFields", [] { return WithXing("Xing", 15, 50, 8000); }, true, 50, 8000, 49000},
        StreamCase{"XingFramesOnly", [] { return WithXing("Xing", 1, 48, 8000); }, true, 48, 8340, 53211},
        StreamCase{"XingBytesOnly", [] { return WithXing("Xing", 2, 50, 8000); }, true, 19, 8000, 128947},
        StreamCase{"XingTagInWrongCase", [] { return WithXing("xing", 3, 50, 8000); }, false, 20, 8340, 128000},
        // A frame count that is zero or that the data cannot hold is replaced by a count of the
        // frames behind the header frame, not by a guess from the first frame's rate.
        StreamCase{"XingFrameCountTheDataCannotHold", [] { return WithXing("Xing", 3, 0xFFFFFFFFu, 8000); }, true, 19, 8000, 128947},
        StreamCase{"XingZeroFrameCount", [] { return WithXing("Xing", 3, 0, 8000); }, true, 19, 8000, 128947},
        StreamCase{"InfoFrameCountTheDataCannotHold", [] { return WithXing("Info", 3, 81, 8000); }, false, 19, 8000, 128000},
        // 8,340 bytes hold 80 frames of 104 bytes, the smallest of this stream: 80 may be true.
        StreamCase{"InfoFrameCountAtWhatTheDataCanHold", [] { return WithXing("Info", 3, 80, 8000); }, false, 80, 8000, 128000},
        StreamCase{"XingByteCountBeyondTheFile", [] { return WithXing("Xing", 3, 48, 100000); }, true, 48, 8340, 53211},
        StreamCase{"InfoZeroCounts", [] { return WithXing("Info", 3, 0, 0); }, false, 19, 8340, 128000}, // zero counts are no counts
        StreamCase{"Vbri", [] { return WithVbri(8000, 50, 10, 2); }, true, 50, 8000, 49000},
        StreamCase{"VbriZeroFrameCountCountsTheFrames", [] { return WithVbri(8000, 0, 10, 2); }, true, 19, 8000, 128947},
        StreamCase{"VbriFrameCountTheDataCannotHold", [] { return WithVbri(8000, 0xFFFFFFF0u, 10, 2); }, true, 19, 8000, 128947},
        // Without a header a rate change among the frames the search read makes it count them all.
        StreamCase{"RateChangeWithoutAHeaderCountsTheFrames", [] { return RateChanging(); }, false, 20, 11475, 175711},
        // A song that opens with silence: 60 frames at 32 kbit/s fill every block the search
        // read, the 128 kbit/s frames behind them are seen further on.
        StreamCase{"RateChangeBehindWhatTheSearchReadCountsTheFrames",
                   [] { return Frames(With([](Header& h) { h.BitRateIndex = 1; }), 104, 60) + Frames(kCbr, kLen, 40); }, false, 100, 22920, 70192},
        StreamCase{"CountStopsAtBytesThatAreNoFrame",
                   [] { return RateChanging() + QByteArray(600, 'j') + Frames(kCbr, kLen, 30); }, false, 20, 11475 + 600 + 30 * 417, 376458},
        StreamCase{"VbriTablePastTheFrame", [] { return WithVbri(8000, 50, 200, 2); }, false, 20, 8340, 128000},
        StreamCase{"VbriEntrySizeZero", [] { return WithVbri(8000, 50, 10, 0); }, false, 20, 8340, 128000},
        StreamCase{"VbriEntrySizeFive", [] { return WithVbri(8000, 50, 10, 5); }, false, 20, 8340, 128000},
        StreamCase{"Id3v1TakesOff128Bytes", [] { return Stream20() + Id3v1(); }, false, 20, 8340, 128000},
        StreamCase{"Id3v1AfterXingStillCounts", [] { return WithXing("Xing", 1, 48, 0) + Id3v1(); }, true, 48, 8340, 53211}),
    [](const auto& info) { return std::string(info.param.name); });

// A sync byte just before the real frame (or a run of them) must not hide it, wherever it
// falls against the 2,048-byte blocks of the search.
TEST_F(Mp3File, StraySyncBytesBeforeTheFrameAtEveryPlace)
{
    // 2044 to 2048 and 4094 to 4096 make the stray bytes and the 4-byte header fall across a block
    // edge in different ways. 14330 with a run of 3 puts the frame at 14,333, still inside the
    // search window.
    for (int64_t at : {0, 1, 2, 3, 100, 2044, 2045, 2046, 2047, 2048, 4094, 4095, 4096, 14330}) {
        for (int run : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << run << " x 0xFF at " << at);
            // The last stray 0xFF and the frame's own 0xFF look like a sync together. The search
            // has to go on at the very next byte after such a false start, or it would step over
            // the real header.
            ASSERT_TRUE(Read(Zeros(at) + QByteArray(run, '\xFF') + Frames(kCbr, kLen, 4)));
            EXPECT_EQ(info.FirstFrame(), at + run);
            EXPECT_EQ(info.Frames(), 4);
        }
    }
}

struct TagPlaceCase {
    const char* name;
    Header header;
    int64_t length;
    int64_t xingAt; // 4 + side information
};
void PrintTo(const TagPlaceCase& c, std::ostream* os) { *os << c.name; }

class VbrTagPlace : public Mp3File, public testing::WithParamInterface<TagPlaceCase> {};

// "Xing" is looked for behind the side information of the frame's version and mode, "VBRI"
// always at 36.
TEST_P(VbrTagPlace, DependsOnVersionAndMode)
{
    const TagPlaceCase& c = GetParam();
    const QByteArray plain = Frames(c.header, c.length, 40);
    QByteArray b = plain;
    // 30 frames and 10 bytes less than the stream has: both differ from what counting the 40 real
    // frames would give, so the values can only come from the tag.
    mp3synth::PutXing(b, c.xingAt, "Xing", 3, 30, uint32_t(plain.size() - 10));
    ASSERT_TRUE(Read(b));
    EXPECT_TRUE(info.IsVBR());
    EXPECT_EQ(info.Frames(), 30);
    EXPECT_EQ(info.MpegBytes(), plain.size() - 10);

    b = plain;
    // One byte too far and the tag must go unnoticed, which leaves an ordinary stream of 40
    // frames.
    mp3synth::PutXing(b, c.xingAt + 1, "Xing", 3, 30, uint32_t(plain.size() - 10));
    ASSERT_TRUE(Read(b));
    EXPECT_FALSE(info.IsVBR());
    EXPECT_EQ(info.Frames(), 40);

    // Starts again from the untouched frames, so that no Xing tag is left beside the VBRI one.
    b = plain;
    mp3synth::PutVbri(b, uint32_t(plain.size() - 10), 30, 4, 2);
    ASSERT_TRUE(Read(b));
    EXPECT_TRUE(info.IsVBR());
    EXPECT_EQ(info.Frames(), 30);
}

// The side information takes 32 bytes in MPEG-1 and 17 in mono, and 17 and 9 in MPEG-2 and 2.5.
// With the 4 header bytes that makes 36, 21, 21 and 13. Dual channel has two channels and counts
// like stereo.
INSTANTIATE_TEST_SUITE_P(
    Cases, VbrTagPlace,
    testing::Values(TagPlaceCase{"Mpeg1Stereo", kCbr, 417, 36},
                    TagPlaceCase{"Mpeg1Mono", With([](Header& h) { h.ChannelMode = 3; }), 417, 21},
                    TagPlaceCase{"Mpeg1DualChannel", With([](Header& h) { h.ChannelMode = 2; }), 417, 36},
                    TagPlaceCase{"Mpeg2Stereo", With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 8; }), 208, 21},
                    TagPlaceCase{"Mpeg2Mono", With([](Header& h) { h.VersionId = 2, h.BitRateIndex = 8, h.ChannelMode = 3; }), 208, 13},
                    TagPlaceCase{"Mpeg25Stereo", With([](Header& h) { h.VersionId = 0, h.BitRateIndex = 8; }), 417, 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mp3File, FrameCountRoundsHalfToEven)
{
    // The padded length is even, so 209 bytes are exactly half a frame; 417 could not be halved.
    const Header padded = With([](Header& h) { h.Padding = true; }); // 418 bytes
    ASSERT_TRUE(Read(Frames(padded, 418, 20) + Zeros(209)));         // 20.5 frames
    // Rounding half up would give 21 here. The 22 further down rules out plain cutting as well.
    EXPECT_EQ(info.Frames(), 20);
    ASSERT_TRUE(Read(Frames(padded, 418, 21) + Zeros(209))); // 21.5 frames
    EXPECT_EQ(info.Frames(), 22);
}

TEST_F(Mp3File, XingFieldsThatDoNotFitTheFrameCountAsAbsent)
{
    // MPEG-2.5 Layer III 8 kbit/s at 8 kHz, mono: 72-byte frames, the header at 4 + 9.
    const Header tiny = With([](Header& h) { h.VersionId = 0, h.BitRateIndex = 1, h.SampleRateIndex = 2, h.ChannelMode = 3; });
    QByteArray b = Frames(tiny, 72, 40);
    // Flags 15 ask for 4 bytes each for tag, flags, frames, bytes and quality plus a table of 100,
    // which ends at 13 + 120 = 133.
    mp3synth::PutXing(b, 13, "Xing", 15, 30, 2000); // the table of contents runs past 72
    ASSERT_TRUE(Read(b));
    EXPECT_FALSE(info.IsVBR());
    // The frame count would have fitted, but one field too many drops the whole header, so this is
    // 40 and not 30.
    EXPECT_EQ(info.Frames(), 40);

    b = Frames(tiny, 72, 40);
    mp3synth::PutXing(b, 13, "Xing", 3, 30, 2000); // 13 + 16 bytes fit
    ASSERT_TRUE(Read(b));
    EXPECT_TRUE(info.IsVBR());
    EXPECT_EQ(info.Frames(), 30);
    EXPECT_EQ(info.MpegBytes(), 2000);
}

TEST_F(Mp3File, HeaderFlags)
{
    const Header flagged = With([](Header& h) {
        // All flags are set at once. The stream stays readable at kLen because none of these
        // fields enters into the frame length.
        h.Crc = true, h.Copyright = true, h.Original = true, h.Private = true, h.Emphasis = 1, h.ChannelMode = 3;
    });
    ASSERT_TRUE(Read(Frames(flagged, kLen, 4)));
    EXPECT_TRUE(info.Protected());
    EXPECT_TRUE(info.CopyrightBit());
    EXPECT_TRUE(info.OriginalBit());
    EXPECT_TRUE(info.PrivateBit());
    // An emphasis field of 1 is reported as -1, and 0 as 0 in the second half.
    EXPECT_EQ(info.Emphasis(), -1);
    EXPECT_EQ(info.Channels(), 1);

    // Read into the same object, so a flag that was only ever set and never cleared would fail
    // here.
    ASSERT_TRUE(Read(Frames(kCbr, kLen, 4)));
    EXPECT_FALSE(info.Protected());
    EXPECT_FALSE(info.CopyrightBit());
    EXPECT_FALSE(info.OriginalBit());
    EXPECT_FALSE(info.PrivateBit());
    EXPECT_EQ(info.Emphasis(), 0);
    EXPECT_EQ(info.Channels(), 2);
}

TEST_F(Mp3File, EveryReadStartsFromAClearedState)
{
    // Leaves non-zero values behind: a first frame at 110, a VBR flag and 50 frames. The failed
    // reads that follow must wipe them.
    ASSERT_TRUE(Read(Id3v2(3, 100) + WithXing("Xing", 3, 50, 8000)));
    EXPECT_TRUE(info.IsVBR());
    EXPECT_FALSE(info.ReadMP3Info(dir.filePath("missing.mp3")));
    EXPECT_EQ(info.FileSize(), 0);
    EXPECT_EQ(info.FirstFrame(), 0);
    EXPECT_FALSE(info.IsVBR());
    EXPECT_EQ(info.Frames(), 0);
    // The file can be opened but holds no sync, so its size is known while the stream values stay
    // zero.
    EXPECT_FALSE(Read(QByteArray(5000, 'x')));
    EXPECT_EQ(info.FileSize(), 5000);
    EXPECT_EQ(info.MpegBytes(), 0);
    // A path that exists but is not a file has to fail like a missing one.
    EXPECT_FALSE(info.ReadMP3Info(dir.path())); // a folder
}

// Large tags are jumped over, not read: one seek per tag, then one for the ID3v1 bytes. A
// stream with an Info or VBR header is read no further.
TEST_F(Mp3File, ReadsOnlyWhatItNeeds)
{
    const QByteArray info20 = WithXing("Info", 3, 20, 8340);
    ASSERT_TRUE(Read(Id3v2(4, 1 << 20, true) + info20 + Id3v1()));
    // The tag takes 10 bytes of header, 1,048,576 of content and 10 of footer.
    EXPECT_EQ(info.FirstFrame(), (1 << 20) + 20);
    EXPECT_EQ(info.LastIoStats().Seeks, 2);
    // One block at the start, which shows the tag, one behind it, and the 3 bytes that tell
    // whether an ID3v1 tag ends the file.
    EXPECT_LE(info.LastIoStats().BytesRead, 2 * 2048 + 3);

    ASSERT_TRUE(Read(Id3v2(3, 300000) + Id3v2(4, 300000) + Id3v2(3, 300000) + info20));
    // Three jumps over tags and one to the end of the file.
    EXPECT_EQ(info.LastIoStats().Seeks, 4);
    EXPECT_LE(info.LastIoStats().BytesRead, 4 * 2048 + 3);

    for (const char* tag : {"Info", "Xing"}) {
        // 20 frames and 180 more make the 200 that the tag claims, so its counts are plausible and
        // nothing needs to be counted.
        ASSERT_TRUE(Read(WithXing(tag, 3, 200, 200 * kLen) + Frames(kCbr, kLen, 180)));
        EXPECT_EQ(info.LastIoStats().Seeks, 1) << tag;
        EXPECT_EQ(info.LastIoStats().BytesRead, 2048 + 3) << tag;
    }

    // Without one, two windows of 6 kB further on tell a constant stream from a changing one.
    ASSERT_TRUE(Read(Frames(kCbr, kLen, 200)));
    EXPECT_FALSE(info.CountedFrames());
    // One seek for each of the two windows and one for the ID3v1 bytes. The 83,400 bytes of the
    // file cost 2,051 + 12,288 = 14,339 bytes of reading.
    EXPECT_EQ(info.LastIoStats().Seeks, 3);
    EXPECT_EQ(info.LastIoStats().BytesRead, 2048 + 3 + 2 * 6144);

    // 3 * 417 = 1,251 bytes fit into the first block of 2,048, so the end of the file is already
    // in memory and needs no read of its own.
    ASSERT_TRUE(Read(Frames(kCbr, kLen, 3))); // small enough for one block: no seek at all
    EXPECT_EQ(info.LastIoStats().Seeks, 0);
    EXPECT_EQ(info.LastIoStats().Reads, 1);
}

} // namespace
