#pragma once
// A most-significant-bit-first reader over a private copy of a few bytes; splits MPEG frame
// headers into their fields. Bits past the end of the copy read as 0. Inline: the frame
// search parses a header for every sync-like byte pair it meets.
#include <QByteArray>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>

class Bitstream {
public:
    // Copies lngLen bytes of btData from index lngOffset (clipped to what btData holds).
    void SetData(const QByteArray& btData, int64_t lngOffset, int64_t lngLen)
    {
        const int64_t size = btData.size();
        const int64_t from = std::clamp<int64_t>(lngOffset, 0, size);
        const int64_t len = std::clamp<int64_t>(lngLen, 0, size - from);
        SetData(reinterpret_cast<const uint8_t*>(btData.constData()) + from, len);
    }
    void SetData(const uint8_t* btData, int64_t lngLen)
    {
        data_.clear();
        data_.append(btData, static_cast<qsizetype>(std::max<int64_t>(lngLen, 0)));
        pos_ = 0;
        bitsLeft_ = 8;
    }

    void SkipBits(int64_t lngBits)
    {
        if (lngBits <= 0)
            return;
        pos_ += lngBits / 8;
        bitsLeft_ -= static_cast<int>(lngBits % 8);
        if (bitsLeft_ <= 0) {
            ++pos_;
            bitsLeft_ += 8;
        }
    }

    // The next lngBits (0 to 32) bits as an unsigned number.
    uint32_t ReadBits(int lngBits)
    {
        int n = std::clamp(lngBits, 0, 32);
        const uint64_t mask = (uint64_t{1} << bitsLeft_) - 1u; // bitsLeft_ is 1..8
        const uint64_t x = ByteAt(pos_);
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

    int64_t BytePosition() const { return pos_; }
    int BitsLeft() const { return bitsLeft_; }

private:
    // On unsigned values the shifts are the multiplication and truncating division by 2^b.
    static uint64_t ShiftLeft(uint64_t a, int b) { return a << b; }
    static uint64_t ShiftRight(uint64_t a, int b) { return a >> b; }
    uint8_t ByteAt(int64_t i) const { return (i >= 0 && i < data_.size()) ? data_[static_cast<qsizetype>(i)] : uint8_t{0}; }

    QVarLengthArray<uint8_t, 8> data_; // headers are 4 bytes: no allocation
    int64_t pos_ = 0;
    int bitsLeft_ = 8;
};
