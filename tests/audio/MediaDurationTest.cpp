#include "audio/MediaDuration.h"

#include "audio/MP3Info.h"
#include "Mp3Synth.h"
#include "TestPrinters.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using mp3synth::Frames;
using mp3synth::Header;

namespace {

// MPEG-1 Layer I, 32 kbit/s, 48 kHz: 32-byte frames of 8 ms each.
QByteArray LayerOneStream(int64_t frames)
{
    Header h;
    h.LayerBits = 3;
    h.BitRateIndex = 1;
    h.SampleRateIndex = 1;
    return Frames(h, 32, frames);
}

struct PolicyCase {
    const char* name;
    const char* file;
    int64_t frames; // 8 ms each; 0 = a file that is not MPEG audio
    float known;    // what the media layer measured
    float expected;
};
void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }

class DurationPolicy : public testing::TestWithParam<PolicyCase> {};

TEST_P(DurationPolicy, ChoosesBetweenTheMediaLayerAndTheFrames)
{
    const PolicyCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    ASSERT_TRUE(mp3synth::WriteFile(path, c.frames > 0 ? LayerOneStream(c.frames) : QByteArray(3000, 'x')));
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(path, c.known), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DurationPolicy,
    testing::Values(PolicyCase{"FramesUpToFiveSecondsLongerKeepTheMediaFigure", "a.mp3", 22900, 180.0f, 180.0f}, // 183.2 s
                    PolicyCase{"ExactlyFiveLongerKeepsTheMediaFigure", "a.mp3", 23125, 180.0f, 180.0f},           // 185.0 s
                    PolicyCase{"MoreThanFiveLongerTakesTheFrames", "a.mp3", 23250, 180.0f, 186.0f},               // 186.0 s
                    PolicyCase{"ShorterTakesTheFrames", "a.mp3", 22438, 180.0f, 179.504f},                        // 179.504 s
                    PolicyCase{"ExtensionInAnyCase", "a.Mp3", 22438, 180.0f, 179.504f},
                    PolicyCase{"OnlyMp3FilesAreParsed", "a.wma", 22438, 180.0f, 180.0f},
                    PolicyCase{"UnparsableMp3KeepsTheMediaFigure", "a.mp3", 0, 180.0f, 180.0f},
                    PolicyCase{"RoundedToMilliseconds", "a.wma", 0, 12.34567f, 12.346f},
                    PolicyCase{"HalfAMillisecondRoundsToEven", "a.wma", 0, 0.0625f, 0.062f},
                    PolicyCase{"NothingMeasurableGivesZero", "a.mp3", 0, 0.0f, 0.0f},
                    PolicyCase{"WavKeepsAKnownFigureUnrounded", "a.wav", 0, 9.12345f, 9.12345f},
                    PolicyCase{"TmpIsTreatedAsWav", "a.tmp", 0, 7.5f, 7.5f},
                    PolicyCase{"WavWithoutAHeaderGivesZero", "a.WAV", 0, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DurationPolicy, UsesTheOneSharedReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.mp3");
    ASSERT_TRUE(mp3synth::WriteFile(path, LayerOneStream(1000)));
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(path, 20.0f), 8.0f);
    EXPECT_EQ(&Mp3InfoReader(), &Mp3InfoReader());
    EXPECT_DOUBLE_EQ(Mp3InfoReader().Duration(), 8000.0); // left readable until the next read
}

// A stray 0xFF before the first frame of a VBR file: the Xing counts (10 s) are still found,
// so a shorter guess from the second frame no longer replaces the media layer's figure.
TEST(DurationPolicy, StrayByteBeforeAVbrFileKeepsTheRightLength)
{
    // The Xing frame at 128 kbit/s, one frame at 320 kbit/s, the rest at 128: taken from the
    // second frame, 160 kB would be about 4 s.
    Header big;
    big.BitRateIndex = 14;
    QByteArray stream = Frames(Header{}, 417, 1) + Frames(big, 1044, 1) + Frames(Header{}, 417, 382);
    mp3synth::PutXing(stream, 36, "Xing", 3, 383, uint32_t(stream.size())); // 383 frames: 10.005 s
    QTemporaryDir dir;
    const QString path = dir.filePath("vbr.mp3");
    ASSERT_TRUE(mp3synth::WriteFile(path, QByteArray(1, '\xFF') + stream));
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(path, 10.005f), 10.005f);
    EXPECT_EQ(Mp3InfoReader().FirstFrame(), 1);
}

// A Xing frame count the data cannot hold: guessing from the Xing frame's own 320 kbit/s would
// give about 4 s and, being shorter, replace the media layer's figure. The frames behind the
// Xing frame are counted instead: 382 of them, 9.979 s.
TEST(DurationPolicy, UnusableXingCountIsReplacedByACount)
{
    Header big;
    big.BitRateIndex = 14;
    QByteArray stream = Frames(big, 1044, 1) + Frames(Header{}, 417, 382);
    mp3synth::PutXing(stream, 36, "Xing", 3, 0xFFFFFFF0u, uint32_t(stream.size()));
    QTemporaryDir dir;
    const QString path = dir.filePath("vbr.mp3");
    ASSERT_TRUE(mp3synth::WriteFile(path, stream));
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(path, 10.005f), 9.979f);
    EXPECT_TRUE(Mp3InfoReader().IsVBR());
    EXPECT_TRUE(Mp3InfoReader().CountedFrames());
    EXPECT_EQ(Mp3InfoReader().Frames(), 382);
}

// A stream without a VBR header whose rate changes: its frames are counted (400 of them,
// 10.449 s), and a count wins over the media layer's figure even when it is within five seconds
// above it, where a divided estimate would not.
TEST(DurationPolicy, CountedFramesWinOverTheMediaFigure)
{
    Header big;
    big.BitRateIndex = 14;
    const QByteArray stream = Frames(Header{}, 417, 3) + Frames(big, 1044, 5) + Frames(Header{}, 417, 392);
    QTemporaryDir dir;
    const QString path = dir.filePath("vbr.mp3");
    ASSERT_TRUE(mp3synth::WriteFile(path, stream));
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(path, 9.0f), 10.449f);
    EXPECT_TRUE(Mp3InfoReader().CountedFrames());
    EXPECT_FALSE(Mp3InfoReader().IsVBR());
}

// A format 0 MIDI file at 32,767 ticks a quarter: n1 ticks at tempo t1, then n2 at t2, so
// that its length is (n1 t1 + n2 t2) / 32,767,000,000 s exactly.
QByteArray TwoTempoMidi(uint32_t n1, uint32_t t1, uint32_t n2, uint32_t t2)
{
    const auto vlq = [](uint32_t v) {
        QByteArray out(1, char(v & 0x7F));
        while (v >>= 7)
            out.prepend(char(0x80 | (v & 0x7F)));
        return out;
    };
    const auto tempo = [](uint32_t t) { return QByteArray("\xFF\x51\x03", 3) + char(t >> 16) + char(t >> 8 & 0xFF) + char(t & 0xFF); };
    const QByteArray events = vlq(0) + tempo(t1) + vlq(n1) + tempo(t2) + vlq(n2) + QByteArray("\xFF\x2F\x00", 3);
    QByteArray length(4, '\0');
    mp3synth::PutBE(length, 0, uint32_t(events.size()));
    return QByteArray("MThd\0\0\0\x06\0\0\0\x01\x7F\xFF", 14) + "MTrk" + length + events;
}

struct ClipCase {
    const char* name;
    QByteArray midi;
    float expected;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ShortClip : public testing::TestWithParam<ClipCase> {};

// 0.3 s is compared as a single: a length above 0.3 but not above 0.3f is refused.
TEST_P(ShortClip, IsAcceptedOnlyAboveThreeTenthsInSinglePrecision)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mid");
    ASSERT_TRUE(mp3synth::WriteFile(path, GetParam().midi));
    EXPECT_EQ(GetSongDuration(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortClip,
    testing::Values(ClipCase{"TwoTenths", TwoTempoMidi(32767, 200000, 0, 1), -1.0f},
                    ClipCase{"ExactlyThreeTenths", TwoTempoMidi(32767, 300000, 0, 1), -1.0f},
                    ClipCase{"ThreeTenthsAndThirtyPicoseconds", TwoTempoMidi(19660, 500000, 1, 100001), -1.0f},
                    ClipCase{"JustAboveThreeTenthsAsASingle", TwoTempoMidi(32767, 300000, 1, 3277), 0.3f},
                    ClipCase{"ThreeHundredAndOneMilliseconds", TwoTempoMidi(32767, 301000, 0, 1), 0.301f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongDuration, FilesTheMediaLayerCannotRenderAreRefused)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.mp3");
    ASSERT_TRUE(mp3synth::WriteFile(text, QByteArray("just some text, not audio\n").repeated(100)));
    EXPECT_EQ(GetSongDuration(text), -1.0f);
    EXPECT_EQ(GetSongDuration(dir.filePath("missing.mp3")), -1.0f);
    EXPECT_EQ(GetSongDuration(dir.path()), -1.0f);
    EXPECT_EQ(GetSongDuration(QString()), -1.0f);
    EXPECT_EQ(basPubicSubs::GetMediaDuration(text, 0), 0.0f);
    // A picture opens, but has no audio stream.
    const QString picture = dir.filePath("cover.mp3");
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "PNG"));
    EXPECT_EQ(GetSongDuration(picture), -1.0f);
    // A WAV of a format no decoder knows: the media layer refuses it, the header still has a length.
    QByteArray wav = QByteArray("RIFF\x2c\x1f\0\0WAVEfmt \x10\0\0\0\x77\x77\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x40\x1f\0\0", 44)
                     + QByteArray(8000, '\x80');
    const QString unknownCodec = dir.filePath("odd.wav");
    ASSERT_TRUE(mp3synth::WriteFile(unknownCodec, wav));
    EXPECT_EQ(GetSongDuration(unknownCodec), -1.0f);
    EXPECT_FLOAT_EQ(basPubicSubs::GetMediaDuration(unknownCodec, 0), 1.0f);
    // A MIDI file without events renders, but lasts 0 s.
    const QString midi = dir.filePath("empty.mid");
    ASSERT_TRUE(mp3synth::WriteFile(midi, QByteArray("MThd\0\0\0\x06\0\0\0\0\0\x60", 14)));
    EXPECT_EQ(GetSongDuration(midi), -1.0f);
    EXPECT_EQ(basPubicSubs::GetMediaDuration(midi, 0), 0.0f);
}

} // namespace
