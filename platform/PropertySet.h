#pragma once
// A keyed store of typed values serialised to one byte image.
//
// Image layout (all integers little-endian):
//   0   2  marker 0x93 0xB2
//   2   2  format version of our entry encoding (currently 1)
//   4   4  L, length of the whole image including this header
//   8   .. entries until offset L, each:
//          u32 key byte count, key in UTF-8,
//          u8  type tag (1 Long, 2 Single, 3 String, 4 Boolean, 5 Integer, 6 Byte array),
//          value: Long i32 | Single f32 | String u32 count + UTF-8 | Boolean u8 (0/1) |
//                 Integer i16 | Byte array u32 count + bytes
// A key may hold several entries; successive reads of it give them in stored order.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

using PropValue = std::variant<int32_t, float, QString, bool, int16_t, QByteArray>;

enum class PropType : uint8_t { Long = 1, Single = 2, String = 3, Boolean = 4, Integer = 5, Bytes = 6 };

PropType TypeOf(const PropValue& v);
// The value as text the way the runtime converts it (Boolean "True"/"False", numbers in their
// shortest form); a byte array as its bytes read as Latin-1.
QString ValueToText(const PropValue& v);

class PropertySet {
public:
    struct Entry {
        QString key;
        PropValue value;
    };

    static constexpr uint8_t Marker0 = 0x93;
    static constexpr uint8_t Marker1 = 0xB2;
    static constexpr uint16_t FormatVersion = 1;
    static constexpr int HeaderSize = 8;

    // Appends one entry under key (an existing key gains another entry).
    void Write(const QString& key, PropValue value);

    // The key's next entry: entries of a repeated key come one per read in stored order, and the
    // last one keeps answering once they are used up. Absent keys give nullopt.
    std::optional<PropValue> Read(const QString& key);
    bool Contains(const QString& key) const { return index_.contains(key); }
    int CountOf(const QString& key) const;

    // The serialised image.
    QByteArray Contents() const;
    // Replaces the content by a parsed image. The image may be followed by other bytes (packages);
    // it is refused (false, content unchanged) when its marker, length or any entry does not fit.
    bool SetContents(const QByteArray& image);

    void Clear();
    bool IsEmpty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    // The entries of one key are chained through nextOfKey_, so that a key costs no allocation
    // of its own.
    struct KeyState {
        uint32_t cursor = 0; // the entry the next read answers
        uint32_t last = 0;
        uint32_t count = 0;
    };
    static constexpr uint32_t NoEntry = 0xFFFFFFFF;

    void Index(const QString& key, uint32_t position);

    std::vector<Entry> entries_;
    std::vector<uint32_t> nextOfKey_; // per entry: the key's following entry, or NoEntry
    QHash<QString, KeyState> index_;
};

// Reads the length field of an image's header; nullopt when fewer than 8 bytes.
std::optional<uint32_t> ImageLength(const QByteArray& header);

} // namespace platform
