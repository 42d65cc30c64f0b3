#pragma once
// A most-significant-bit-first reader over a private copy of a few bytes; splits MPEG frame
// headers into their fields. Bits past the end of the copy read as 0.
#include <QByteArray>
#include <cstdint>

class Bitstream {
public:
    // Copies lngLen bytes of btData from index lngOffset (clipped to what btData holds).
    void SetData(const QByteArray& btData, int64_t lngOffset, int64_t lngLen);
    void SkipBits(int64_t lngBits);
    // The next lngBits (0 to 32) bits as an unsigned number.
    uint32_t ReadBits(int lngBits);

    int64_t BytePosition() const { return pos_; }
    int BitsLeft() const { return bitsLeft_; }

private:
    static uint64_t ShiftLeft(uint64_t a, int b);
    static uint64_t ShiftRight(uint64_t a, int b);
    uint8_t ByteAt(int64_t i) const;

    QByteArray data_;
    int64_t pos_ = 0;
    int bitsLeft_ = 8;
};
