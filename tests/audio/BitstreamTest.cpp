/*
 * Pins down how Bitstream cuts a byte array into bit fields: highest bit first, across byte edges
 * and up to 32 bits in one read. The tests load bytes with SetData, move through them with
 * SkipBits or ReadBits, and compare the values or the cursor. The cursor is a byte position
 * counted from the start of the loaded range, plus the bits left in that byte.
 */
#include "audio/Bitstream.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<uint8_t> b) { return QByteArray(reinterpret_cast<const char*>(std::data(b)), qsizetype(b.size())); }

TEST(Bitstream, SplitsAFrameHeaderMostSignificantBitFirst)
{
    Bitstream bits;
    bits.SetData(Bytes({0xFF, 0xFB, 0x90, 0x64}), 0, 4);
    // The 11 sync bits take up 0xFF and the top three bits of 0xFB, so the next three fields come
    // from its lower five bits: 11, 01 and 1.
    bits.SkipBits(11);
    EXPECT_EQ(bits.ReadBits(2), 3u); // MPEG-1
    EXPECT_EQ(bits.ReadBits(2), 1u); // Layer III
    EXPECT_EQ(bits.ReadBits(1), 1u); // no CRC
    EXPECT_EQ(bits.ReadBits(4), 9u); // 128 kbit/s
    EXPECT_EQ(bits.ReadBits(2), 0u); // 44.1 kHz
    EXPECT_EQ(bits.ReadBits(1), 0u);
    EXPECT_EQ(bits.ReadBits(1), 0u);
    EXPECT_EQ(bits.ReadBits(2), 1u); // joint stereo
    EXPECT_EQ(bits.ReadBits(2), 2u);
    EXPECT_EQ(bits.ReadBits(1), 0u);
    EXPECT_EQ(bits.ReadBits(1), 1u);
    EXPECT_EQ(bits.ReadBits(2), 0u);
    EXPECT_EQ(bits.BytePosition(), 4);
}

struct SkipCase {
    const char* name;
    // Skipped in order on one stream. The cursor must end where the sum puts it: 5 + 5 = 10 bits
    // is byte 1 with 6 bits left.
    std::vector<int> skips;
    int64_t bytePos;
    // A byte used up to its end counts as 8 bits left in the next one, not as 0 left in the old
    // one.
    int bitsLeft;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class BitstreamSkip : public testing::TestWithParam<SkipCase> {};

TEST_P(BitstreamSkip, MovesTheCursor)
{
    Bitstream bits;
    bits.SetData(QByteArray(8, '\0'), 0, 8);
    for (int n : GetParam().skips)
        bits.SkipBits(n);
    EXPECT_EQ(bits.BytePosition(), GetParam().bytePos);
    EXPECT_EQ(bits.BitsLeft(), GetParam().bitsLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, BitstreamSkip,
                         testing::Values(SkipCase{"FiveThenFive", {5, 5}, 1, 6},
                                         SkipCase{"ExactlyAByte", {8}, 1, 8},
                                         SkipCase{"ThreeThenFiveEndsTheByte", {3, 5}, 1, 8},
                                         SkipCase{"Eleven", {11}, 1, 5},
                                         SkipCase{"SeventeenAcrossTwoBytes", {17}, 2, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    int skip;
    int bits;
    uint32_t value;
    int64_t bytePos;
    int bitsLeft;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BitstreamRead : public testing::TestWithParam<ReadCase> {};

TEST_P(BitstreamRead, ReadsAcrossByteBoundaries)
{
    Bitstream bits;
    bits.SetData(Bytes({0x00, 0xA5, 0xC3, 0x0F, 0xF0, 0x81}), 1, 5); // only A5 C3 0F F0 81
    bits.SkipBits(GetParam().skip);
    EXPECT_EQ(bits.ReadBits(GetParam().bits), GetParam().value);
    EXPECT_EQ(bits.BytePosition(), GetParam().bytePos);
    EXPECT_EQ(bits.BitsLeft(), GetParam().bitsLeft);
}

// The last case touches five bytes: 4 skipped bits and 32 read ones end at bit 36, which is byte 4
// with 4 bits left.
INSTANTIATE_TEST_SUITE_P(Cases, BitstreamRead,
                         testing::Values(ReadCase{"WithinAByte", 1, 3, 0x2, 0, 4},
                                         ReadCase{"RestOfAByte", 4, 4, 0x5, 1, 8},
                                         ReadCase{"TwoWholeBytes", 0, 16, 0xA5C3, 2, 8},
                                         ReadCase{"StraddlingThreeBytes", 4, 12, 0x5C3, 2, 8},
                                         ReadCase{"EndingMidByte", 6, 12, 0x70C, 2, 6},
                                         ReadCase{"ThirtyTwoBits", 0, 32, 0xA5C30FF0u, 4, 8},
                                         ReadCase{"ThirtyTwoBitsOffset", 4, 32, 0x5C30FF08u, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitstream, BitsPastTheCopyReadAsZeroAndSetDataClipsToItsSource)
{
    Bitstream bits;
    bits.SetData(Bytes({0xFF, 0xEE}), 1, 10); // only EE is there
    EXPECT_EQ(bits.ReadBits(16), 0xEE00u);
    // Offset 5 lies behind the only byte, so nothing is loaded and the 0xFF must not show up in
    // the result.
    bits.SetData(Bytes({0xFF}), 5, 2);
    EXPECT_EQ(bits.ReadBits(8), 0u);
}

} // namespace
