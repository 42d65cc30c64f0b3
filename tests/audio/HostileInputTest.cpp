// Bytes no encoder wrote: every reader must return a clear "no" (or a sane number) without
// reading past its data, which the sanitizers check.
#include "audio/MP3Info.h"
#include "audio/MediaDuration.h"
#include "audio/WavDuration.h"
#include "platform/MediaGraph.h"
#include "platform/MidiFile.h"

#include "Mp3Synth.h"
#include "TestPrinters.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The standard fixes the output of std::mt19937 for a given seed, so a failing case can be
// repeated with the same bytes on any platform.
QByteArray Random(int size, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char(gen() & 0xFF);
    return b;
}

// Appends whole units and trims the result to exactly size bytes, so the last unit may be cut. The
// unit must not be empty, or the loop would never end.
QByteArray Repeat(const QByteArray& unit, int size)
{
    QByteArray b;
    while (b.size() < size)
        b += unit;
    return b.left(size);
}

struct HostileCase {
    const char* name;
    QByteArray bytes;
    bool mayBeMp3; // random bytes can hold a frame pair by chance
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::vector<HostileCase> Corpus()
{
    std::vector<HostileCase> c;
    // The sizes sit on and around the edges the readers work with: a 4-byte frame header, a
    // 10-byte ID3v2 header, the 128-byte ID3v1 tag and the 2,048-byte blocks of the MP3 search.
    // The size is also the seed.
    for (int size : {1, 3, 4, 10, 127, 128, 129, 2047, 2048, 2049, 14336, 100000})
        c.push_back({"Random", Random(size, unsigned(size)), true});
    // Each offset looks like a sync, but the bit rate index behind it is 15, which no valid header
    // has.
    c.push_back({"AllFF", QByteArray(20000, '\xFF'), false});
    c.push_back({"FFFBThroughTheWindow", Repeat("\xFF\xFB", 16384), false});
    c.push_back({"FFFBPastTheWindow", Repeat("\xFF\xFB", 40000), false});
    // Each header is valid alone and announces 417 bytes. 417 is not a multiple of 4, so the place
    // where the next frame should start holds 0xFB and the pair is never confirmed.
    c.push_back({"HeadersFourBytesApart", Repeat("\xFF\xFB\x90\x64", 30000), false});
    c.push_back({"Id3Only", "ID3", false});
    // Literals with zero bytes inside need the explicit length; without it QByteArray would stop
    // at the first zero.
    c.push_back({"Id3HeaderCut", QByteArray("ID3\x04\x00\x10\x00", 7), false});
    // Four size bytes of 0x7F, 7 bits each, promise 268,435,455 bytes, but only 100 follow.
    c.push_back({"Id3HugeSize", QByteArray("ID3\x04\x00\x10\x7F\x7F\x7F\x7F", 10) + QByteArray(100, '\0'), false});
    // 20,000 tags of size zero, so skipping them moves on by just the 10 header bytes each time.
    c.push_back({"Id3ChainOfEmptyTags", Repeat(QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10), 200000), false});
    c.push_back({"FrameHeaderCut", "\xFF\xFB\x90", false});
    // Cut after 421 bytes: the first frame is whole, with its Xing fields, and of the second only
    // the 4-byte header is left.
    c.push_back({"XingFrameCut", [] {
                     QByteArray b = mp3synth::Frames(mp3synth::Header{}, 417, 3);
                     mp3synth::PutXing(b, 36, "Xing", 15, 100, 1000);
                     return b.left(417 + 4);
                 }(), true});
    // The table would take 65,535 entries of 4 bytes, 262,140 in all, inside a frame of 417.
    c.push_back({"VbriHugeTable", [] {
                     QByteArray b = mp3synth::Frames(mp3synth::Header{}, 417, 3);
                     mp3synth::PutVbri(b, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 4);
                     return b;
                 }(), true});
    c.push_back({"RiffOnly", "RIFF", false});
    c.push_back({"WaveFmtCut", QByteArray("RIFF\x10\0\0\0WAVEfmt \x10\0\0", 19), false});
    // The fmt chunk claims 0xFFFFFFF0 bytes, which is -16 when taken as a signed 32-bit number.
    // The byte rate is 0 as well, so a division by it would not give a finite duration.
    c.push_back({"WaveHugeFmt", QByteArray("RIFF\x10\0\0\0WAVEfmt \xF0\xFF\xFF\xFF\x01\0\x02\0\x44\xAC\0\0\0\0\0\0\x04\0\x10\0", 36), false});
    // 10,000 empty chunks follow the format and no data chunk ever comes.
    c.push_back({"WaveChunkChain", QByteArray("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\0\0\0\0\x04\0\x10\0", 36)
                                       + Repeat(QByteArray("JUNK\0\0\0\0", 8), 80000), false});
    c.push_back({"MThdOnly", "MThd", false});
    c.push_back({"MThdHugeLength", QByteArray("MThd\xFF\xFF\xFF\xFF\0\x01\0\x01\0\x60", 14), false});
    c.push_back({"MTrkHugeLength", QByteArray("MThd\0\0\0\x06\0\x01\0\x02\0\x60MTrk\xFF\xFF\xFF\xFF\0\x90\x3C", 25), false});
    // Each 0xFF has the continuation bit set, so the delta time never ends inside the 16 bytes of
    // the track.
    c.push_back({"MTrkEndlessVlq", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x10", 22) + QByteArray(16, '\xFF'), false});
    // The sysex length 8F 7F is 15 * 128 + 127 = 2,047 bytes, but the track is already at its end.
    c.push_back({"MTrkSysexPastTheEnd", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xF0\x8F\x7F", 26), false});
    c.push_back({"RmidCut", QByteArray("RIFF\xFF\xFF\xFF\xFFRMIDdata\xFF\xFF\xFF\x7FMThd", 24), false});
    return c;
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EveryReaderGivesAClearAnswer)
{
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    // The same bytes go out under each extension, so a reader that goes by the name also meets
    // content of another kind.
    for (const char* ext : {"mp3", "wav", "mid", "wma", "tmp"}) {
        const QString path = dir.filePath(QStringLiteral("x.") + QLatin1String(ext));
        ASSERT_TRUE(mp3synth::WriteFile(path, c.bytes));

        MP3Info info;
        const bool found = info.ReadMP3Info(path);
        if (!c.mayBeMp3) {
            EXPECT_FALSE(found) << ext;
        }
        EXPECT_EQ(info.FileSize(), c.bytes.size());
        EXPECT_TRUE(std::isfinite(info.Duration()) && info.Duration() >= 0);
        if (!c.bytes.startsWith("ID3")) { // behind tags the window starts later
            EXPECT_LE(info.LastIoStats().BytesRead, 14336 + 4096 + 3) << "reads only the search window";
        }

        const float wav = basPubicSubs::GetWavDuration(path);
        EXPECT_TRUE(std::isfinite(wav) && wav >= 0) << ext;

        // No result is a valid answer here; only a result that is returned has to hold a sane
        // length.
        if (const auto midi = platform::ReadMidiFile(path)) {
            EXPECT_TRUE(std::isfinite(midi->Seconds) && midi->Seconds >= 0);
        }

        const float song = GetSongDuration(path);
        // GetSongDuration reports failure as exactly -1, whereas GetMediaDuration below must never
        // go negative.
        EXPECT_TRUE(song == -1.0f || (std::isfinite(song) && song > 0.3f)) << ext << " " << song;
        const float media = basPubicSubs::GetMediaDuration(path, 0);
        EXPECT_TRUE(std::isfinite(media) && media >= 0) << ext << " " << media;
    }
}

// Several cases are called "Random", and test names must be unique, hence the index.
INSTANTIATE_TEST_SUITE_P(Corpus, HostileInput, testing::ValuesIn(Corpus()), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.index);
});

// The files the tools wrote, cut short and with their headers overwritten: tags, Xing and VBRI
// fields, chunk sizes and track lengths that promise more than is there.
TEST(HostileInput, CutAndOverwrittenReferenceFiles)
{
    const QDir fixtures(QStringLiteral(KOVEX_AUDIO_FIXTURE_DIR));
    const QStringList names = fixtures.entryList({"*.mp3", "*.wma", "*.wav", "*.mid", "*.rmi"}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 30) << "run the audio_fixtures test first";
    QTemporaryDir dir;
    for (const QString& name : names) {
        QFile f(fixtures.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray whole = f.readAll();
        const qsizetype n = whole.size();
        std::vector<std::pair<std::string, QByteArray>> variants;
        // 417 and 421 end a 128 kbit/s file after its first frame and after the next header, and
        // the last three cuts hit the 128-byte ID3v1 tag. In short files some places fall outside:
        // with n = 100, n - 129 is -29 and is skipped.
        for (qsizetype cut : {qsizetype(4), qsizetype(10), qsizetype(11), qsizetype(36), qsizetype(44), qsizetype(60), qsizetype(417),
                              qsizetype(421), qsizetype(2048), qsizetype(4100), n / 2, n - 129, n - 128, n - 1})
            if (cut > 0 && cut < n)
                variants.emplace_back("cut at " + std::to_string(cut), whole.left(cut));
        // Among the targets are the size fields of an ID3v2 tag at 6 and of a plain WAV file at 4,
        // 16 and 40. The file keeps its length, since 8 bytes replace 8.
        for (qsizetype at : {qsizetype(0), qsizetype(4), qsizetype(6), qsizetype(16), qsizetype(22), qsizetype(36), qsizetype(40),
                             qsizetype(44), qsizetype(48), n / 2, n - 128})
            if (at >= 0 && at + 8 <= n)
                variants.emplace_back("0xFF x 8 at " + std::to_string(at), QByteArray(whole).replace(at, 8, QByteArray(8, '\xFF')));
        for (const auto& [what, bytes] : variants) {
            SCOPED_TRACE(name.toStdString() + ", " + what);
            const QString path = dir.filePath(name);
            ASSERT_TRUE(mp3synth::WriteFile(path, bytes));
            MP3Info info;
            // The result is left open, because a damaged file may still hold enough frames to be
            // accepted.
            info.ReadMP3Info(path);
            EXPECT_TRUE(std::isfinite(info.Duration()) && info.Duration() >= 0);
            EXPECT_LE(info.MpegBytes(), bytes.size());
            const float wav = basPubicSubs::GetWavDuration(path);
            EXPECT_TRUE(std::isfinite(wav) && wav >= 0);
            if (const auto midi = platform::ReadMidiFile(path)) {
                EXPECT_TRUE(std::isfinite(midi->Seconds) && midi->Seconds >= 0);
            }
            const float media = basPubicSubs::GetMediaDuration(path, 0);
            EXPECT_TRUE(std::isfinite(media) && media >= 0) << media;
        }
    }
}

} // namespace
