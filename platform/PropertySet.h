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
//
// The set is kept as that image itself plus one offset per entry: writing appends to the image,
// parsing checks it and shares the caller's bytes, and values are decoded only when read. The key
// index behind Read, Contains and CountOf is built on the first such call, so that a set that is
// only written, or walked in order, never pays for it.
#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <cstdint>
#include <iterator>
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

    // The entries in stored order, each decoded when it is looked at.
    class EntryList {
    public:
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Entry;
            iterator(const PropertySet* set, size_t at) : set_(set), at_(at) {}
            Entry operator*() const { return (*set_).EntryAt(at_); }
            iterator& operator++()
            {
                ++at_;
                return *this;
            }
            bool operator==(const iterator& o) const { return at_ == o.at_; }

        private:
            const PropertySet* set_;
            size_t at_;
        };
        explicit EntryList(const PropertySet* set) : set_(set) {}
        size_t size() const { return set_->Count(); }
        bool empty() const { return set_->Count() == 0; }
        Entry operator[](size_t i) const { return set_->EntryAt(i); }
        iterator begin() const { return {set_, 0}; }
        iterator end() const { return {set_, set_->Count()}; }

    private:
        const PropertySet* set_;
    };

    static constexpr uint8_t Marker0 = 0x93;
    static constexpr uint8_t Marker1 = 0xB2;
    static constexpr uint16_t FormatVersion = 1;
    static constexpr int HeaderSize = 8;

    // Appends one entry under key (an existing key gains another entry).
    void Write(const QString& key, const PropValue& value);
    // The same for a key given as Latin-1 text, which costs no string of its own, and typed
    // writes that cost no value object either.
    void Write(QLatin1StringView key, const PropValue& value);
    void WriteLong(QLatin1StringView key, int32_t value);
    void WriteSingle(QLatin1StringView key, float value);
    void WriteText(QLatin1StringView key, QStringView value);

    // The key's next entry: entries of a repeated key come one per read in stored order, and the
    // last one keeps answering once they are used up. Absent keys give nullopt.
    std::optional<PropValue> Read(const QString& key);
    bool Contains(const QString& key) const;
    int CountOf(const QString& key) const;

    // The serialised image (shares the set's bytes, no copy).
    QByteArray Contents() const;
    // Replaces the content by a parsed image. The image may be followed by other bytes (packages);
    // it is refused (false, content unchanged) when its marker, length or any entry does not fit.
    bool SetContents(const QByteArray& image);

    void Clear();
    bool IsEmpty() const { return at_.empty(); }
    // Room for about this many more bytes and entries, so that a large set is written without
    // growing step by step. Room that is never written costs no memory pages.
    void Reserve(qsizetype bytes, size_t entries);
    EntryList Entries() const { return EntryList(this); }

    // Entry i in stored order, for walking the set without the key index: its key's UTF-8 bytes,
    // its type and its value. i must be below Count().
    size_t Count() const { return at_.size(); }
    QByteArrayView KeyAt(size_t i) const;
    PropType TypeAt(size_t i) const;
    PropValue ValueAt(size_t i) const;
    Entry EntryAt(size_t i) const { return {QString::fromUtf8(KeyAt(i)), ValueAt(i)}; }

private:
    struct KeyState {
        uint32_t hash = 0;
        uint32_t cursor = 0; // the entry the next read answers
        uint32_t last = 0;
        uint32_t count = 0;
    };
    static constexpr uint32_t NoEntry = 0xFFFFFFFF;

    template <class Key>
    void Append(const Key& key, const PropValue& value);
    template <class Key, class PutValue>
    void Append(const Key& key, PropType type, qsizetype valueSize, const PutValue& putValue);
    // The key index, brought up to date with every entry written since it was last used.
    void UpdateIndex() const;
    KeyState* Find(QByteArrayView key) const;
    KeyState* Find(const QString& key) const;
    void Rehash(size_t buckets) const;

    // Header and entries in the first size_ bytes (none while the set holds nothing); the
    // bytes after them are room for the next entries.
    mutable QByteArray image_;
    qsizetype size_ = 0;
    std::vector<uint32_t> at_;  // per entry: offset of its key count in image_

    // Built on demand: keys_ per distinct key, table_ open addressing over keys_ (0 = free,
    // else key number + 1), nextOfKey_ per entry chaining the entries of one key.
    mutable std::vector<KeyState> keys_;
    mutable std::vector<uint32_t> table_;
    mutable std::vector<uint32_t> nextOfKey_;
    mutable size_t indexed_ = 0;
};

// Reads the length field of an image's header; nullopt when fewer than 8 bytes.
std::optional<uint32_t> ImageLength(const QByteArray& header);

// True when bytes are exactly what QString::fromUtf8 followed by toUtf8 gives back: well-formed
// UTF-8 that does not start with a byte order mark.
bool IsCanonicalUtf8(QByteArrayView bytes);

} // namespace platform
