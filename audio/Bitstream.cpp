/*
 * Reads unsigned fields from a byte array, most significant bit first. SetData copies the wanted
 * range and rewinds; SkipBits and ReadBits then advance one shared cursor, made of a byte index
 * and the number of unread bits in that byte. That number stays between 1 and 8, so a used-up byte
 * moves the index on at once.
 */
#include "audio/Bitstream.h"

#include <algorithm>
#include <array>

namespace {

// 2^0 .. 2^30, entry 31 the top bit alone.
constexpr std::array<uint32_t, 32> MakePowers()
{
    std::array<uint32_t, 32> p{};
    for (int i = 0; i < 31; ++i)
        p[static_cast<size_t>(i)] = uint32_t{1} << i;
    p[31] = 0x80000000u;
    return p;
}
constexpr std::array<uint32_t, 32> kPowers = MakePowers();

} // namespace

void Bitstream::SetData(const QByteArray& btData, int64_t lngOffset, int64_t lngLen)
{
    const int64_t size = btData.size();
    const int64_t from = std::clamp<int64_t>(lngOffset, 0, size);
    const int64_t len = std::clamp<int64_t>(lngLen, 0, size - from);
    data_ = btData.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(len));
    pos_ = 0;
    bitsLeft_ = 8;
}

void Bitstream::SkipBits(int64_t lngBits)
{
    if (lngBits <= 0)
        return;
    pos_ += lngBits / 8;
    bitsLeft_ -= static_cast<int>(lngBits % 8);
    // Exactly 0 counts as used up too. With 5 bits left, skipping 6 gives -1, which becomes 7 bits
    // left in the next byte.
    if (bitsLeft_ <= 0) {
        ++pos_;
        bitsLeft_ += 8;
    }
}

uint32_t Bitstream::ReadBits(int lngBits)
{
    int n = std::clamp(lngBits, 0, 32);
    const uint64_t mask = kPowers[static_cast<size_t>(bitsLeft_)] - 1u; // bitsLeft_ is 1..8
    const uint64_t x = ByteAt(pos_);
    // A read that ends exactly on the byte boundary takes the longer path below, since subtracting
    // here would leave 0 bits.
    if (n < bitsLeft_) {
        const uint64_t r = ShiftRight(x & mask, bitsLeft_ - n);
        bitsLeft_ -= n;
        return static_cast<uint32_t>(r);
    }
    uint64_t v = x & mask;
    n -= bitsLeft_;
    ++pos_;
    bitsLeft_ = 8;
    while (n >= 8) {
        v = ShiftLeft(v, 8) | ByteAt(pos_);
        ++pos_;
        n -= 8;
    }
    if (n > 0) {
        v = ShiftLeft(v, n) | ShiftRight(ByteAt(pos_), 8 - n);
        bitsLeft_ = 8 - n;
    }
    return static_cast<uint32_t>(v);
}

uint64_t Bitstream::ShiftLeft(uint64_t a, int b) { return a * kPowers[static_cast<size_t>(b)]; }

uint64_t Bitstream::ShiftRight(uint64_t a, int b) { return a / kPowers[static_cast<size_t>(b)]; }

uint8_t Bitstream::ByteAt(int64_t i) const
{
    return (i >= 0 && i < data_.size()) ? static_cast<uint8_t>(data_[static_cast<qsizetype>(i)]) : 0;
}
