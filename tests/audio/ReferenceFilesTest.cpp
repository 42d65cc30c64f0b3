// Files made by lame, ffmpeg, sox, mutagen and mido (tests/data/audio/make_fixtures.sh), checked
// against what ffprobe, soxi, mutagen and mido say about them (refs.tsv beside the files).
#include "audio/MP3Info.h"
#include "audio/MediaDuration.h"
#include "audio/WavDuration.h"
#include "platform/MediaGraph.h"
#include "platform/MidiFile.h"

#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QString FixturePath(const char* name) { return QDir(QStringLiteral(KOVEX_AUDIO_FIXTURE_DIR)).filePath(QString::fromUtf8(name)); }

// Seconds by tool for each file, from refs.tsv; the file is missing when the fixture set-up did not run.
const QMap<QString, double>& References()
{
    static const QMap<QString, double> refs = [] {
        QMap<QString, double> m;
        QFile f(FixturePath("refs.tsv"));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                const QList<QByteArray> cols = line.trimmed().split('\t');
                if (cols.size() == 3)
                    m.insert(QString::fromUtf8(cols[0] + '/' + cols[1]), cols[2].toDouble());
            }
        }
        return m;
    }();
    return refs;
}

double Reference(const char* file, const char* tool)
{
    const QString key = QString::fromUtf8(file) + '/' + QString::fromUtf8(tool);
    if (!References().contains(key))
        ADD_FAILURE() << "no " << tool << " reference for " << file << " (run the audio_fixtures test first)";
    return References().value(key, -1.0);
}

struct Mp3Case {
    const char* file;
    float version;
    int layer;
    int channels;
    int sampleRate;
    int bitRate; // header's, or the average of a VBR stream
    bool vbr;
    bool isProtected;
    bool copyright;
    bool original;
    int emphasis;
    int64_t firstFrame;
    double tolerance; // seconds against ffprobe (mutagen for the stray byte, where ffprobe is off)
    const char* ref;
};
void PrintTo(const Mp3Case& c, std::ostream* os) { *os << c.file; }

class Mp3Reference : public testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Reference, ReadsWhatTheToolsWrote)
{
    const Mp3Case& c = GetParam();
    MP3Info info;
    ASSERT_TRUE(info.ReadMP3Info(FixturePath(c.file)));
    EXPECT_EQ(info.MpegVersion(), c.version);
    EXPECT_EQ(info.Layer(), c.layer);
    EXPECT_EQ(info.Channels(), c.channels);
    EXPECT_EQ(info.SampleRate(), c.sampleRate);
    if (c.bitRate > 0) {
        EXPECT_NEAR(info.BitRate(), c.bitRate, c.vbr ? 500 : 0);
    } else { // counted without a header: the average over the counted duration
        EXPECT_EQ(info.BitRate(), std::lround(info.MpegBytes() * 8.0 / info.Duration() * 1000.0));
    }
    EXPECT_EQ(info.IsVBR(), c.vbr);
    EXPECT_EQ(info.Protected(), c.isProtected);
    EXPECT_EQ(info.CopyrightBit(), c.copyright);
    EXPECT_EQ(info.OriginalBit(), c.original);
    EXPECT_EQ(info.Emphasis(), c.emphasis);
    if (c.firstFrame >= 0) {
        EXPECT_EQ(info.FirstFrame(), c.firstFrame);
    }
    EXPECT_NEAR(info.Duration() / 1000.0, Reference(c.file, c.ref), c.tolerance);
}

constexpr double kExact = 0.0005;
// Without a header the count divides by the first frame's length, not the average of padded and
// unpadded frames: 417 against 417.96 bytes at 128 kbit/s, 104 against 104.49 at 32 kbit/s.
constexpr double kOneFrame = 0.027;
constexpr double kFirstFrameShort = 0.06;
constexpr double kLameDelay = 0.032; // mutagen takes off the encoder delay and padding the LAME tag names

INSTANTIATE_TEST_SUITE_P(
    Files, Mp3Reference,
    testing::Values(
        Mp3Case{"cbr128_info.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"vbr_xing.mp3", 1.0f, 3, 2, 44100, 56000, true, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"vbri.mp3", 1.0f, 3, 2, 44100, 81919, true, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"cbr128_noheader.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, 0, kOneFrame, "ffprobe"},
        Mp3Case{"mpeg2.mp3", 2.0f, 3, 2, 22050, 64000, false, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"mpeg25.mp3", 2.5f, 3, 2, 8000, 16000, false, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"mono.mp3", 1.0f, 3, 1, 44100, 64000, false, false, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"crc.mp3", 1.0f, 3, 2, 44100, 128000, false, true, false, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"copyright.mp3", 1.0f, 3, 2, 44100, 128000, false, false, true, true, 0, 0, kExact, "ffprobe"},
        Mp3Case{"nonoriginal.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, false, 0, 0, kExact, "ffprobe"},
        Mp3Case{"emphasis.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, -1, 0, kExact, "ffprobe"},
        Mp3Case{"layer2.mp3", 1.0f, 2, 2, 44100, 192000, false, false, false, true, 0, 0, kOneFrame, "ffprobe"},
        Mp3Case{"layer2_mono32.mp3", 1.0f, 2, 1, 44100, 32000, false, false, false, true, 0, 0, kFirstFrameShort, "ffprobe"},
        Mp3Case{"id3v22_pic.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, -1, kExact, "ffprobe"},
        Mp3Case{"id3v23_pic.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, -1, kExact, "ffprobe"},
        Mp3Case{"id3v24_pic.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, -1, kExact, "ffprobe"},
        Mp3Case{"id3v24_footer.mp3", 1.0f, 3, 2, 44100, 128000, false, false, false, true, 0, -1, kExact, "ffprobe"},
        Mp3Case{"id3v1.mp3", 1.0f, 3, 2, 44100, 56000, true, false, false, true, 0, -1, kExact, "ffprobe"},
        // VBR without a header: the rate changes within the first frames, so they are all counted,
        // as ffprobe does when it reads them; the rate is then their average.
        Mp3Case{"vbr_noheader.mp3", 1.0f, 3, 2, 44100, 0, false, false, false, true, 0, 0, kExact, "ffcount"},
        Mp3Case{"vbr5_noheader.mp3", 1.0f, 3, 2, 44100, 0, false, false, false, true, 0, 0, kExact, "ffcount"},
        // 1.5 s of silence first: the rate changes only behind the blocks the search read.
        Mp3Case{"vbr5_silent_start.mp3", 1.0f, 3, 2, 44100, 0, false, false, false, true, 0, 0, kExact, "ffcount"},
        // A Xing frame that claims 2^32 - 1 frames in 5 kB: the 40 frames behind it are counted.
        Mp3Case{"forged_xing_count.mp3", 1.0f, 3, 2, 44100, 0, true, false, false, true, 0, 0, kExact, "ffcount"},
        Mp3Case{"stray_ff.mp3", 1.0f, 3, 2, 44100, 56000, true, false, false, true, 0, 1, kLameDelay, "mutagen"}),
    [](const auto& info) { return QString::fromUtf8(info.param.file).section('.', 0, 0).toStdString(); });

// The tags the tools wrote end exactly where the audio starts; the tag sizes are the tools'.
TEST(Mp3Reference, FirstFrameFollowsTheTagsExactly)
{
    const QByteArray audio = [] {
        QFile f(FixturePath("cbr128_info.mp3"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(audio.isEmpty());
    for (const char* name : {"id3v22_pic.mp3", "id3v23_pic.mp3", "id3v24_pic.mp3", "id3v24_footer.mp3"}) {
        QFile f(FixturePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        const int64_t audioStart = bytes.indexOf(audio.left(4096));
        ASSERT_GT(audioStart, 300000) << name;
        MP3Info info;
        ASSERT_TRUE(info.ReadMP3Info(FixturePath(name))) << name;
        EXPECT_EQ(info.FirstFrame(), audioStart) << name;
        EXPECT_LE(info.LastIoStats().Seeks, 2) << name;
    }
}

// An ID3v1 tag from mutagen takes 128 bytes off the audio; the Xing counts still rule.
TEST(Mp3Reference, Id3v1FromMutagen)
{
    MP3Info plain, tagged;
    ASSERT_TRUE(plain.ReadMP3Info(FixturePath("vbr_xing.mp3")));
    ASSERT_TRUE(tagged.ReadMP3Info(FixturePath("id3v1.mp3")));
    EXPECT_EQ(tagged.FileSize() - tagged.FirstFrame() - 128, plain.FileSize() - plain.FirstFrame());
    EXPECT_EQ(tagged.Frames(), plain.Frames());
    EXPECT_EQ(tagged.Duration(), plain.Duration());
}

struct DurationCase {
    const char* file;
    const char* ref;
    double tolerance;
};
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.file; }

class MediaReference : public testing::TestWithParam<DurationCase> {};

// The duration of a song as it is stored on adding and when a project is opened.
TEST_P(MediaReference, AddedAndReopenedSongsHaveTheToolsLength)
{
    const DurationCase& c = GetParam();
    const QString path = FixturePath(c.file);
    const double want = Reference(c.file, c.ref);
    const float measured = GetSongDuration(path);
    EXPECT_NEAR(measured, want, c.tolerance);
    EXPECT_NEAR(basPubicSubs::GetMediaDuration(path, measured), want, c.tolerance);
    EXPECT_NEAR(basPubicSubs::GetMediaDuration(path, 0), want, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MediaReference,
    testing::Values(DurationCase{"cbr128_info.mp3", "ffprobe", kExact}, DurationCase{"vbr_xing.mp3", "ffprobe", kExact},
                    DurationCase{"vbri.mp3", "ffprobe", kExact},
                    DurationCase{"mpeg25.mp3", "ffprobe", kExact}, DurationCase{"layer2.mp3", "ffprobe", kExact},
                    DurationCase{"id3v24_footer.mp3", "ffprobe", kExact}, DurationCase{"wma1.wma", "mutagen", kExact},
                    DurationCase{"wma2.wma", "mutagen", kExact}, DurationCase{"wav8.wav", "soxi", kExact},
                    DurationCase{"wav16.wav", "soxi", kExact}, DurationCase{"wav24.wav", "soxi", kExact},
                    DurationCase{"wav_list.wav", "soxi", kExact}, DurationCase{"type0.mid", "mido", kExact},
                    DurationCase{"type1.mid", "mido", kExact}, DurationCase{"type1.rmi", "mido", kExact},
                    DurationCase{"type2.mid", "mido", kExact}, DurationCase{"forged_xing_count.mp3", "ffcount", kExact}),
    [](const auto& info) {
        std::string s = info.param.file;
        std::replace(s.begin(), s.end(), '.', '_');
        return s;
    });

// A VBR file without a header: the frame figure is the count, no longer the first frame's rate
// (2.0 s for 10.03 s), and a count is the length: it also wins over the media layer's estimate
// (9.3 s), although that is within five seconds.
TEST(MediaReference, AHeaderlessVbrSongIsStoredWithItsCountedLength)
{
    for (const char* name : {"vbr_noheader.mp3", "vbr5_noheader.mp3", "vbr5_silent_start.mp3"}) {
        const QString path = FixturePath(name);
        const double counted = Reference(name, "ffcount");
        const float measured = GetSongDuration(path);
        EXPECT_NEAR(measured, Reference(name, "ffprobe"), kExact) << name;
        EXPECT_NEAR(basPubicSubs::GetMediaDuration(path, measured), counted, kExact) << name;
        EXPECT_TRUE(Mp3InfoReader().CountedFrames()) << name;
        EXPECT_NEAR(basPubicSubs::GetMediaDuration(path, 0), counted, kExact) << name;
    }
}

// The WAV header road (a song stored with no duration) against soxi, for every writer.
TEST(WavReference, HeaderLengthMatchesSoxi)
{
    for (const char* name : {"wav8.wav", "wav16.wav", "wav24.wav", "wav_list.wav", "wav_0300.wav", "wav_0301.wav"})
        EXPECT_NEAR(basPubicSubs::GetWavDuration(FixturePath(name)), Reference(name, "soxi"), 1e-6) << name;
}

TEST(MediaReference, TheMediaLayerRefusesClipsOfAtMostThreeTenths)
{
    EXPECT_EQ(GetSongDuration(FixturePath("wav_0300.wav")), -1.0f);
    EXPECT_EQ(GetSongDuration(FixturePath("wav_0301.wav")), 0.301f);
}

TEST(MidiReference, LengthsMatchMido)
{
    for (const char* name : {"type0.mid", "type1.mid", "type1.rmi", "type2.mid"}) {
        const auto midi = platform::ReadMidiFile(FixturePath(name));
        ASSERT_TRUE(midi.has_value()) << name;
        EXPECT_NEAR(midi->Seconds, Reference(name, "mido"), 1e-9) << name;
    }
    EXPECT_EQ(platform::ReadMidiFile(FixturePath("type1.mid"))->Tracks, 3);
    EXPECT_EQ(platform::ReadMidiFile(FixturePath("type2.mid"))->Format, 2);
}

} // namespace
