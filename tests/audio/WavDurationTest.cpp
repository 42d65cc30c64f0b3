/*
 * Builds small WAV files in memory, writes each to a temporary folder and checks the play time in
 * seconds that basPubicSubs::GetWavDuration reads from them. A default-made Wav describes one
 * second of sound, and each case changes just the header fields it is about, so the expected time
 * follows from that change. Headers that cannot be used, cut files and missing files are expected
 * to give 0 and not an error.
 */
#include "audio/WavDuration.h"

#include "Mp3Synth.h"
#include "TestPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bytes are copied in host order, which matches the little-endian fields of a WAV file on such
// a host; the QByteArray holds its own copy, so pointing at the parameter is fine.
QByteArray U32(uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); } // little-endian host
QByteArray U16(uint16_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); }
// The size field holds the body length without the pad byte. A body of 3 bytes is written with
// size 3 and takes 4 bytes, so a reader must round up to reach the next chunk.
QByteArray Chunk(const char* tag, const QByteArray& body, bool pad = true)
{
    QByteArray c = QByteArray(tag, 4) + U32(uint32_t(body.size())) + body;
    if (pad && (body.size() & 1))
        c += '\0';
    return c;
}

// The defaults make 8000 bytes at 8000 bytes a second, which is 1.0 s.
struct Wav {
    const char* riff = "RIFF";
    const char* form = "WAVE";
    const char* fmtTag = "fmt ";
    uint16_t fmtExtra = 0; // bytes after the 16 of PCM
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    QByteArray between;    // chunks between fmt and data
    const char* dataTag = "data";
    int64_t dataSize = 8000;
    // Setting this below dataSize gives a header that promises more sound than the file holds.
    int64_t dataPresent = -1; // bytes actually written; -1 = dataSize

    QByteArray Bytes() const
    {
        // Fields in the order of the PCM format chunk: format 1, channels, sample rate, bytes per
        // second, bytes per sample frame, bits.
        QByteArray fmt = U16(1) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) + U16(uint16_t(channels * bits / 8))
                         + U16(bits) + QByteArray(fmtExtra, '\0');
        const int64_t present = dataPresent < 0 ? dataSize : dataPresent;
        QByteArray body = QByteArray(form, 4) + Chunk(fmtTag, fmt) + between + QByteArray(dataTag, 4)
                          + U32(uint32_t(dataSize)) + QByteArray(qsizetype(present), '\x80');
        // The outer size counts everything after itself: 4 + 24 + 8 + 8000 = 8036 for the
        // defaults.
        return QByteArray(riff, 4) + U32(uint32_t(body.size())) + body;
    }
};

struct WavCase {
    const char* name;
    Wav wav;
    float seconds;
};
// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

Wav Make(std::function<void(Wav&)> edit)
{
    Wav w;
    edit(w);
    return w;
}

class WavHeader : public testing::TestWithParam<WavCase> {};

TEST_P(WavHeader, GivesTheDataLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.wav");
    ASSERT_TRUE(mp3synth::WriteFile(path, GetParam().wav.Bytes()));
    EXPECT_FLOAT_EQ(basPubicSubs::GetWavDuration(path), GetParam().seconds);
}

// The times are data bytes over rate * channels * bits / 8. CD quality gives 1764000 / 176400 = 10
// s, and 12 bits count as 1.5 bytes, so 12000 / 12000 = 1 s. When the data size runs past the end,
// the bytes present count: 4000 / 8000 = 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavHeader,
    testing::Values(
        WavCase{"CdQuality10s", Make([](Wav& w) { w.channels = 2, w.rate = 44100, w.bits = 16, w.dataSize = 1764000; }), 10.0f},
        WavCase{"Mono8Bit", Wav{}, 1.0f},
        WavCase{"TwentyFourBit", Make([](Wav& w) { w.rate = 48000, w.bits = 24, w.dataSize = 72000; }), 0.5f},
        WavCase{"TagsInAnyCase", Make([](Wav& w) { w.riff = "riff", w.fmtTag = "FMT ", w.dataTag = "DATA"; }), 1.0f},
        WavCase{"FormTypeInLowerCase", Make([](Wav& w) { w.form = "wave"; }), 0.0f},
        WavCase{"NotRiff", Make([](Wav& w) { w.riff = "RIFX"; }), 0.0f},
        WavCase{"FmtNotFirst", Make([](Wav& w) { w.fmtTag = "JUNK"; }), 0.0f},
        WavCase{"FmtWithExtraBytes", Make([](Wav& w) { w.fmtExtra = 2; }), 1.0f},
        WavCase{"FmtOfOddSizeIsPadded", Make([](Wav& w) { w.fmtExtra = 1; }), 1.0f},
        WavCase{"ListChunkBetween", Make([](Wav& w) { w.between = Chunk("LIST", QByteArray("INFOISFT\x0e\0\0\0Lavf59.27.100\0", 26)); }), 1.0f},
        WavCase{"FactAndOddSizedChunksBetween",
                Make([](Wav& w) { w.between = Chunk("fact", U32(8000)) + Chunk("odd ", "abc") + Chunk("LIST", "INFO"); }), 1.0f},
        WavCase{"NoDataChunk", Make([](Wav& w) { w.dataTag = "junk", w.dataSize = 0; }), 0.0f},
        WavCase{"ChunkSizePastTheEnd", Make([](Wav& w) { w.between = QByteArray("LIST", 4) + U32(0x7FFFFFF0); }), 0.0f},
        WavCase{"ZeroChannels", Make([](Wav& w) { w.channels = 0; }), 0.0f},
        WavCase{"NegativeChannels", Make([](Wav& w) { w.channels = 0xFFFF; }), 0.0f},
        WavCase{"ZeroBits", Make([](Wav& w) { w.bits = 0; }), 0.0f},
        WavCase{"ZeroRate", Make([](Wav& w) { w.rate = 0; }), 0.0f},
        WavCase{"NegativeRate", Make([](Wav& w) { w.rate = 0x80000000u; }), 0.0f},
        WavCase{"TwelveBitsAreOneAndAHalfBytes", Make([](Wav& w) { w.bits = 12, w.dataSize = 12000; }), 1.0f},
        WavCase{"DataSizeBeyondTheFile", Make([](Wav& w) { w.dataSize = 16000, w.dataPresent = 4000; }), 0.5f},
        WavCase{"StreamingPlaceholderSize", Make([](Wav& w) { w.dataSize = 0xFFFFFFFF, w.dataPresent = 2000; }), 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavHeader, ShortAndMissingFilesGiveZero)
{
    QTemporaryDir dir;
    const QByteArray whole = Wav{}.Bytes();
    // With the default header the format chunk ends at byte 36 and the samples start at 44. So 35
    // cuts the last format field, 36 leaves no data chunk and 43 cuts the data size.
    for (int cut : {0, 4, 12, 20, 35, 36, 43}) {
        const QString path = dir.filePath(QStringLiteral("cut%1.wav").arg(cut));
        ASSERT_TRUE(mp3synth::WriteFile(path, whole.left(cut)));
        EXPECT_EQ(basPubicSubs::GetWavDuration(path), 0.0f) << cut;
    }
    // 30 bytes: the fields up to the sample rate, a "data" chunk over them and no bits field.
    const QByteArray overlapping = QByteArray("RIFF\x16\0\0\0WAVEfmt \0\0\0\0data\x02\0\0\0\x10\0", 30);
    // The literal holds NUL bytes, so its length is given by hand and checked here.
    ASSERT_EQ(overlapping.size(), 30);
    const QString path = dir.filePath("overlap.wav");
    ASSERT_TRUE(mp3synth::WriteFile(path, overlapping));
    EXPECT_EQ(basPubicSubs::GetWavDuration(path), 0.0f);
    EXPECT_EQ(basPubicSubs::GetWavDuration(dir.filePath("missing.wav")), 0.0f);
    // A folder exists but is no file to read, and it must give 0 as well.
    EXPECT_EQ(basPubicSubs::GetWavDuration(dir.path()), 0.0f);
}

} // namespace
