/*
 * Getters advance a shared position only on success, so a failed read leaves the reader where it
 * was. Since pos_ never passes size_, Remaining() cannot wrap below zero. The bytes are borrowed,
 * not copied, and must outlive the reader.
 */
#pragma once
// A bounded reader over a byte span: every getter checks what remains and answers nullopt
// instead of reading past the end. Used by every file parser of the program.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

class ByteReader {
public:
    ByteReader(const char* data, uint64_t size) : data_(reinterpret_cast<const uint8_t*>(data)), size_(size) {}
    explicit ByteReader(const QByteArray& bytes) : ByteReader(bytes.constData(), static_cast<uint64_t>(bytes.size())) {}

    uint64_t Size() const { return size_; }
    uint64_t Position() const { return pos_; }
    uint64_t Remaining() const { return size_ - pos_; }
    bool Seek(uint64_t pos)
    {
        // A position equal to size_ is accepted: it is the end, with nothing remaining.
        if (pos > size_)
            return false;
        pos_ = pos;
        return true;
    }
    bool Skip(uint64_t n)
    {
        // Compared with the remainder because pos_ + n could wrap for a huge n and pass.
        if (n > Remaining())
            return false;
        pos_ += n;
        return true;
    }

    std::optional<uint8_t> U8()
    {
        if (Remaining() < 1)
            return std::nullopt;
        return data_[pos_++];
    }
    std::optional<uint16_t> U16LE() { return Get<uint16_t>(false); }
    std::optional<uint16_t> U16BE() { return Get<uint16_t>(true); }
    std::optional<uint32_t> U32LE() { return Get<uint32_t>(false); }
    std::optional<uint32_t> U32BE() { return Get<uint32_t>(true); }

    // n raw bytes.
    std::optional<QByteArray> Bytes(uint64_t n)
    {
        // The INT32_MAX cap applies even when more bytes remain.
        if (n > Remaining() || n > static_cast<uint64_t>(INT32_MAX))
            return std::nullopt;
        // A deep copy, so the result stays valid after the source buffer is gone.
        QByteArray out(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
        pos_ += n;
        return out;
    }
    // A u32 little-endian count followed by that many bytes.
    std::optional<QByteArray> Blob32LE()
    {
        // Kept so that a count whose bytes are missing is given back: the position returns to
        // before the count.
        const uint64_t start = pos_;
        auto n = U32LE();
        if (!n)
            return std::nullopt;
        auto out = Bytes(*n);
        if (!out)
            pos_ = start;
        return out;
    }
    const uint8_t* Data() const { return data_; }

private:
    template <typename T>
    std::optional<T> Get(bool bigEndian)
    {
        if (Remaining() < sizeof(T))
            return std::nullopt;
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            // Takes the most significant byte first in either order. Little-endian bytes 34 12 are
            // read as 12, then 34, giving 0x1234.
            const T b = data_[pos_ + (bigEndian ? i : sizeof(T) - 1 - i)];
            v = static_cast<T>((v << 8) | b);
        }
        pos_ += sizeof(T);
        return v;
    }

    const uint8_t* data_;
    uint64_t size_;
    uint64_t pos_ = 0;
};

} // namespace platform
