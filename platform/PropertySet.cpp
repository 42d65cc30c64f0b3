/*
 * Encodes typed values as a run of bytes and turns them back on demand. The writing methods end in
 * one Append, which places key, tag and value behind the last entry, refreshes the length field
 * and records the entry's offset in at_. Positional access follows that offset straight into
 * image_. Lookup by key goes through Find, which first lets UpdateIndex add the entries written
 * since the last lookup, so writes and lookups may be mixed in any order. SetContents takes the
 * opposite road: it checks a given image with NextEntry and then adopts or rewrites it.
 */
#include "platform/PropertySet.h"

#include "platform/ByteReader.h"

#include <QHashFunctions>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <sys/mman.h>
#include <type_traits>

namespace platform {

PropType TypeOf(const PropValue& v)
{
    // The index is the position of the alternative in PropValue, so reordering that variant means
    // changing this table too. The tags themselves are stored in images and must keep their
    // numbers.
    switch (v.index()) {
    case 0: return PropType::Long;
    case 1: return PropType::Single;
    case 2: return PropType::String;
    case 3: return PropType::Boolean;
    case 4: return PropType::Integer;
    default: return PropType::Bytes;
    }
}

QString ValueToText(const PropValue& v)
{
    switch (TypeOf(v)) {
    case PropType::Long: return QString::number(std::get<int32_t>(v));
    // Seven significant digits hide the noise of widening to double: 0.1f becomes 0.10000000149 as
    // a double but prints as 0.1.
    case PropType::Single: return QString::number(static_cast<double>(std::get<float>(v)), 'g', 7);
    case PropType::String: return std::get<QString>(v);
    case PropType::Boolean: return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    case PropType::Integer: return QString::number(std::get<int16_t>(v));
    case PropType::Bytes: return QString::fromLatin1(std::get<QByteArray>(v));
    }
    return {};
}

namespace {

uint32_t LoadU32(const char* p)
{
    // Entries start at any offset, so the number is assembled byte by byte, which needs neither
    // alignment nor a particular host byte order. Bytes 2A 01 00 00 give 0x2A + 0x100 = 298.
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

char* PutU32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
    return p + 4;
}

// No unit above 0x7F, eight bytes at a time: keys and values are written by the million in a
// large project.
template <typename Unit>
bool AllBelow0x80(const Unit* p, size_t n)
{
    // One mask per unit width: a byte fails on its top bit, a 16-bit unit on any bit from 0x80 up.
    // The mask repeats for each unit, so host byte order does not matter.
    constexpr uint64_t High = sizeof(Unit) == 1 ? 0x8080808080808080ull : 0xFF80FF80FF80FF80ull;
    constexpr size_t PerWord = sizeof(uint64_t) / sizeof(Unit);
    size_t i = 0;
    for (; i + PerWord <= n; i += PerWord) {
        uint64_t word = 0;
        // memcpy because the text need not be aligned to eight bytes.
        std::memcpy(&word, p + i, sizeof word);
        if (word & High)
            return false;
    }
    // The units left over after the last whole word: ten UTF-16 units are two words of four and
    // two single steps. The unsigned cast matters where char is signed, since byte 0xE9 would
    // otherwise be negative and pass as small.
    for (; i < n; ++i)
        if (static_cast<std::make_unsigned_t<Unit>>(p[i]) >= 0x80)
            return false;
    return true;
}

bool IsAscii(QStringView s) { return AllBelow0x80(s.utf16(), static_cast<size_t>(s.size())); }

// Whether any unit is a surrogate at all: a quick pass without branches before the exact test.
bool HasSurrogate(QStringView s)
{
    const char16_t* p = s.utf16();
    unsigned any = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        any |= (p[i] & 0xF800u) == 0xD800u;
    return any != 0;
}

bool HasLoneSurrogate(QStringView s)
{
    if (!HasSurrogate(s))
        return false;
    // A high unit directly followed by a low one is a pair and is stepped over whole. A surrogate
    // met outside such a pair is alone, including a high one at the very end.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return true;
    }
    return false;
}

// A text about to be stored as a u32 byte count and its UTF-8, exactly as QString::toUtf8
// encodes it, written without a string of its own where it can be.
class StoredText {
public:
    // Only views are kept, so the text passed in must outlive this object. utf8_ stays null unless
    // Qt had to do the encoding, and MaxSize and Put use that as their switch.
    explicit StoredText(QStringView s) : text_(s), ascii_(IsAscii(s))
    {
        if (!ascii_ && HasLoneSurrogate(s))
            utf8_ = s.toUtf8(); // how lone surrogates are written is Qt's choice
    }
    explicit StoredText(QLatin1StringView s) : latin1_(s), ascii_(IsAscii(s)), fromLatin1_(true)
    {
        if (!ascii_)
            utf8_ = QString(s).toUtf8();
    }
    // At most this many bytes, the count included.
    qsizetype MaxSize() const
    {
        if (!utf8_.isNull())
            return 4 + utf8_.size();
        // A UTF-16 unit needs at most three bytes, and a surrogate pair needs four for its two
        // units, so 3 * n is enough. A single é is bounded by 4 + 3 bytes and uses 4 + 2.
        const qsizetype n = fromLatin1_ ? latin1_.size() : text_.size();
        return 4 + (ascii_ ? n : 3 * n);
    }
    char* Put(char* out) const
    {
        if (!utf8_.isNull()) {
            out = PutU32(out, static_cast<uint32_t>(utf8_.size()));
            return std::copy_n(utf8_.constData(), utf8_.size(), out);
        }
        // Latin-1 text that reaches this point is ASCII, because anything else was converted in
        // the constructor; its bytes are already UTF-8.
        if (fromLatin1_) {
            out = PutU32(out, static_cast<uint32_t>(latin1_.size()));
            return std::copy_n(latin1_.data(), latin1_.size(), out);
        }
        if (ascii_) {
            out = PutU32(out, static_cast<uint32_t>(text_.size()));
            for (const QChar c : text_)
                *out++ = char(c.unicode());
            return out;
        }
        // Well-formed UTF-16 (lone surrogates went through Qt above): plain UTF-8.
        char* end = out + 4;
        const char16_t* p = text_.utf16();
        const qsizetype n = text_.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char32_t u = p[i];
            if (u < 0x80) {
                *end++ = char(u);
            } else if (u < 0x800) {
                *end++ = char(0xC0 | (u >> 6));
                *end++ = char(0x80 | (u & 0x3F));
            } else if ((u & 0xFC00) == 0xD800) {
                // Reading the next unit is in bounds because each high surrogate here has its
                // partner. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the increment
                // keeps the low half from being encoded again.
                const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (p[++i] - 0xDC00);
                *end++ = char(0xF0 | (c >> 18));
                *end++ = char(0x80 | ((c >> 12) & 0x3F));
                *end++ = char(0x80 | ((c >> 6) & 0x3F));
                *end++ = char(0x80 | (c & 0x3F));
            } else {
                *end++ = char(0xE0 | (u >> 12));
                *end++ = char(0x80 | ((u >> 6) & 0x3F));
                *end++ = char(0x80 | (u & 0x3F));
            }
        }
        // The count goes in last, into the four bytes left free, since the encoded length is known
        // only after the loop.
        PutU32(out, static_cast<uint32_t>(end - out - 4));
        return end;
    }

private:
    static bool IsAscii(QLatin1StringView s) { return AllBelow0x80(s.data(), static_cast<size_t>(s.size())); }
    static bool IsAscii(QStringView s) { return platform::IsAscii(s); }

    // Views into the caller's text; just one of the two is set, as fromLatin1_ tells.
    QStringView text_;
    QLatin1StringView latin1_;
    bool ascii_ = true;
    bool fromLatin1_ = false;
    QByteArray utf8_;
};

uint32_t KeyHash(QByteArrayView key)
{
    // The seed belongs to the running process, so these hashes must not be stored in an image.
    // Different keys can share a hash, which is why lookups also compare the key bytes.
    return static_cast<uint32_t>(qHashBits(key.data(), static_cast<size_t>(key.size()), QHashSeed::globalSeed()));
}

} // namespace

// putValue must write no more than valueSize bytes and return the position after its last one.
// Both sizes are upper bounds; size_ is taken from where writing really stopped. Writing Long 5
// under the key n to an empty set starts at 8, needs 4 + 1 + 1 + 4 bytes and leaves size_ and the
// length field at 18 and at_ holding 8.
template <class Key, class PutValue>
void PropertySet::Append(const Key& key, PropType type, qsizetype valueSize, const PutValue& putValue)
{
    const qsizetype start = size_ == 0 ? HeaderSize : size_;
    const qsizetype most = start + key.MaxSize() + 1 + valueSize;
    // Offsets are 32-bit like the image's own length field.
    if (static_cast<uint64_t>(most) > std::numeric_limits<uint32_t>::max())
        throw std::bad_alloc();
    // At least doubling keeps the copying cost per entry low over many writes. The limit was
    // checked before this, so a refused entry leaves the set as it was.
    if (image_.size() < most)
        image_.resize(std::max(most, 2 * image_.size())); // bytes past size_ are only room
    // The non-const data() detaches a shared buffer, so an image handed out earlier by Contents
    // keeps its bytes.
    char* out = image_.data();
    if (start == HeaderSize) {
        out[0] = char(Marker0);
        out[1] = char(Marker1);
        out[2] = char(FormatVersion & 0xFF);
        out[3] = char(FormatVersion >> 8);
    }
    out = key.Put(out + start);
    *out++ = char(static_cast<uint8_t>(type));
    out = putValue(out);
    size_ = out - image_.constData();
    // Refreshed after each entry, so the first size_ bytes form a complete image between any two
    // writes.
    PutU32(image_.data() + 4, static_cast<uint32_t>(size_));
    at_.push_back(static_cast<uint32_t>(start));
}

namespace {

char* PutSingle(char* out, float f)
{
    uint32_t bits = 0;
    // The bit pattern is copied, not converted, so negative zero and NaN survive the round trip.
    std::memcpy(&bits, &f, sizeof bits);
    return PutU32(out, bits);
}

} // namespace

template <class Key>
void PropertySet::Append(const Key& key, const PropValue& value)
{
    // Picks the tag and the room for the value. The lambdas that capture by reference are run
    // before Append returns, so the locals they refer to are still alive.
    switch (TypeOf(value)) {
    case PropType::Long: {
        const auto v = static_cast<uint32_t>(std::get<int32_t>(value));
        Append(key, PropType::Long, 4, [v](char* out) { return PutU32(out, v); });
        break;
    }
    case PropType::Single: {
        const float f = std::get<float>(value);
        Append(key, PropType::Single, 4, [f](char* out) { return PutSingle(out, f); });
        break;
    }
    case PropType::String: {
        const StoredText text(std::get<QString>(value));
        Append(key, PropType::String, text.MaxSize(), [&text](char* out) { return text.Put(out); });
        break;
    }
    case PropType::Boolean: {
        const char b = std::get<bool>(value) ? 1 : 0;
        Append(key, PropType::Boolean, 1, [b](char* out) {
            *out = b;
            return out + 1;
        });
        break;
    }
    case PropType::Integer: {
        // Unsigned, so that the shift brings down plain bits: -2 becomes 0xFFFE and is stored as
        // FE FF.
        const auto v = static_cast<uint16_t>(std::get<int16_t>(value));
        Append(key, PropType::Integer, 2, [v](char* out) {
            out[0] = char(v & 0xFF);
            out[1] = char(v >> 8);
            return out + 2;
        });
        break;
    }
    case PropType::Bytes: {
        const QByteArray& bytes = std::get<QByteArray>(value);
        Append(key, PropType::Bytes, 4 + bytes.size(), [&bytes](char* out) {
            out = PutU32(out, static_cast<uint32_t>(bytes.size()));
            return std::copy_n(bytes.constData(), bytes.size(), out);
        });
        break;
    }
    }
}

void PropertySet::WriteLong(QLatin1StringView key, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    Append(StoredText(key), PropType::Long, 4, [v](char* out) { return PutU32(out, v); });
}

void PropertySet::WriteSingle(QLatin1StringView key, float value)
{
    Append(StoredText(key), PropType::Single, 4, [value](char* out) { return PutSingle(out, value); });
}

void PropertySet::WriteText(QLatin1StringView key, QStringView value)
{
    const StoredText text(value);
    Append(StoredText(key), PropType::String, text.MaxSize(), [&text](char* out) { return text.Put(out); });
}

namespace {

// Asks for large pages under a large buffer about to be written from end to end: a fault per
// 2 MB instead of per 4 KB.
void PreferLargePages(void* data, size_t size)
{
    constexpr uintptr_t Large = 2u << 20;
    // The start is rounded up and the end down to 2 MB, so only whole large pages inside the
    // buffer are named. A 4 MB buffer starting at 3 MB yields the range 4 to 6 MB; a small one
    // yields none and no call. The result is ignored because this is advice that leaves the
    // contents alone.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(Large - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

void PropertySet::Reserve(qsizetype bytes, size_t entries)
{
    // Counts from the end of the written entries, and a negative request counts as zero. A total
    // beyond 32 bits makes no room here; Append raises the error if that much is really written.
    // size_ is untouched, so the set's content stays the same.
    const qsizetype want = (size_ == 0 ? HeaderSize : size_) + std::max<qsizetype>(bytes, 0);
    if (static_cast<uint64_t>(want) <= std::numeric_limits<uint32_t>::max() && image_.size() < want) {
        image_.resize(want);
        PreferLargePages(image_.data(), static_cast<size_t>(image_.size()));
    }
    at_.reserve(at_.size() + entries);
    PreferLargePages(at_.data(), at_.capacity() * sizeof(uint32_t));
}

void PropertySet::Write(const QString& key, const PropValue& value) { Append(StoredText(key), value); }

void PropertySet::Write(QLatin1StringView key, const PropValue& value) { Append(StoredText(key), value); }

QByteArrayView PropertySet::KeyAt(size_t i) const
{
    // The view points into image_, so it must not be kept across a later write, which may move the
    // buffer.
    const char* p = image_.constData() + at_[i];
    return {p + 4, static_cast<qsizetype>(LoadU32(p))};
}

PropType PropertySet::TypeAt(size_t i) const
{
    const QByteArrayView key = KeyAt(i);
    // The tag is the byte right behind the key. Reading at end() stays inside the image because
    // each recorded entry has at least a tag and a value there.
    return static_cast<PropType>(static_cast<uint8_t>(*key.end()));
}

PropValue PropertySet::ValueAt(size_t i) const
{
    const QByteArrayView key = KeyAt(i);
    // Skips the tag. Nothing is checked against the image's end from here on: at_ holds only
    // offsets of entries that Append wrote or SetContents verified.
    const char* v = key.end() + 1;
    switch (static_cast<PropType>(static_cast<uint8_t>(*key.end()))) {
    case PropType::Long: return static_cast<int32_t>(LoadU32(v));
    case PropType::Single: {
        const uint32_t bits = LoadU32(v);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case PropType::String: return QString::fromUtf8(v + 4, static_cast<qsizetype>(LoadU32(v)));
    case PropType::Boolean: return *v == 1;
    case PropType::Integer: return static_cast<int16_t>(uint16_t(uint8_t(v[0])) | (uint16_t(uint8_t(v[1])) << 8));
    case PropType::Bytes: return QByteArray(v + 4, static_cast<qsizetype>(LoadU32(v)));
    }
    return {};
}

void PropertySet::Rehash(size_t buckets) const
{
    // buckets must be a power of two, or the mask would not reach every slot. Keys in keys_ are
    // distinct, so they are put back by their stored hash without comparing texts.
    table_.assign(buckets, 0);
    const size_t mask = buckets - 1;
    for (size_t k = 0; k < keys_.size(); ++k) {
        size_t b = keys_[k].hash & mask;
        while (table_[b] != 0)
            b = (b + 1) & mask;
        table_[b] = static_cast<uint32_t>(k + 1);
    }
}

// Although const, this changes the mutable index, so threads sharing a set must not look up keys
// at the same time without a lock. For entries a, b, a it leaves two keys, with a holding cursor
// 0, last 2 and count 2, and nextOfKey_[0] equal to 2.
void PropertySet::UpdateIndex() const
{
    if (indexed_ == at_.size())
        return;
    nextOfKey_.resize(at_.size(), NoEntry);
    for (; indexed_ < at_.size(); ++indexed_) {
        const auto position = static_cast<uint32_t>(indexed_);
        const QByteArrayView key = KeyAt(indexed_);
        const uint32_t hash = KeyHash(key);
        // Keeps the table at most half full, so a probe always meets a free slot and ends. The
        // first key makes 64 slots; with 32 keys present, 33 * 2 exceeds 64 and the table grows to
        // 128.
        if ((keys_.size() + 1) * 2 > table_.size())
            Rehash(std::max<size_t>(64, table_.size() * 2));
        const size_t mask = table_.size() - 1;
        size_t b = hash & mask;
        for (; table_[b] != 0; b = (b + 1) & mask) {
            KeyState& state = keys_[table_[b] - 1];
            // Any entry of the key would do for the comparison, as their key bytes are equal; last
            // is at hand and saves storing the key separately.
            if (state.hash == hash && KeyAt(state.last) == key) {
                nextOfKey_[state.last] = position;
                state.last = position;
                ++state.count;
                break;
            }
        }
        // A free slot means the probe found no match, so the key is new. After a match the slot is
        // occupied and this is skipped.
        if (table_[b] == 0) {
            keys_.push_back({hash, position, position, 1});
            table_[b] = static_cast<uint32_t>(keys_.size());
        }
    }
}

PropertySet::KeyState* PropertySet::Find(QByteArrayView key) const
{
    UpdateIndex();
    // An empty set has no table, and its size minus one would be no usable mask.
    if (table_.empty())
        return nullptr;
    const uint32_t hash = KeyHash(key);
    const size_t mask = table_.size() - 1;
    for (size_t b = hash & mask; table_[b] != 0; b = (b + 1) & mask) {
        KeyState& state = keys_[table_[b] - 1];
        // The pointer leads into keys_ and is good only until a later lookup indexes a new key,
        // which may move that vector.
        if (state.hash == hash && KeyAt(state.last) == key)
            return &state;
    }
    return nullptr;
}

PropertySet::KeyState* PropertySet::Find(const QString& key) const
{
    char ascii[128];
    // Short ASCII keys are narrowed on the stack, sparing an allocation per lookup. Either way the
    // bytes match what StoredText writes for the same QString, which the byte comparison relies
    // on.
    if (key.size() <= static_cast<qsizetype>(sizeof ascii) && IsAscii(key)) {
        for (qsizetype i = 0; i < key.size(); ++i)
            ascii[i] = char(key[i].unicode());
        return Find(QByteArrayView(ascii, key.size()));
    }
    return Find(QByteArrayView(key.toUtf8()));
}

std::optional<PropValue> PropertySet::Read(const QString& key)
{
    KeyState* state = Find(key);
    if (!state)
        return std::nullopt;
    const uint32_t pos = state->cursor;
    // The cursor moves only if another entry follows. With a = 1, b = 2, a = 3 stored, reads of a
    // give 1, 3, 3.
    if (nextOfKey_[pos] != NoEntry)
        state->cursor = nextOfKey_[pos];
    return ValueAt(pos);
}

bool PropertySet::Contains(const QString& key) const { return Find(key) != nullptr; }

int PropertySet::CountOf(const QString& key) const
{
    const KeyState* state = Find(key);
    return state ? static_cast<int>(state->count) : 0;
}

QByteArray PropertySet::Contents() const
{
    if (size_ != 0) {
        // Unwritten room must not leave with the image. The returned array then shares the buffer,
        // so the next write has to copy it; fetching the contents between single writes is costly
        // for a large set.
        if (image_.size() != size_)
            image_.resize(size_); // drops the room, not the allocation
        return image_;
    }
    QByteArray header(HeaderSize, '\0');
    header[0] = char(Marker0);
    header[1] = char(Marker1);
    header[2] = char(FormatVersion & 0xFF);
    header[3] = char(FormatVersion >> 8);
    // The length is 8, which fits the lowest byte; the other three are already zero.
    header[4] = char(HeaderSize);
    return header;
}

std::optional<uint32_t> ImageLength(const QByteArray& header)
{
    if (header.size() < PropertySet::HeaderSize)
        return std::nullopt;
    ByteReader r(header);
    // Passes over the marker and version without checking them; SetContents tests the marker
    // itself.
    r.Skip(4);
    return r.U32LE();
}

namespace {

// One entry as it lies in the image: spans into the image, not yet decoded.
struct RawEntry {
    const char* key = nullptr;
    qsizetype keySize = 0;
    PropType type = PropType::Long;
    uint32_t scalar = 0;         // Long, Single, Boolean, Integer
    const char* blob = nullptr;  // String, Byte array
    qsizetype blobSize = 0;
};

// A u32 count and that many bytes, left in place.
bool NextSpan(ByteReader& r, const char*& data, qsizetype& size)
{
    const auto n = r.U32LE();
    // The count is compared with what is left before any pointer is formed, so a span cannot run
    // past the image. The int32 limit holds even if more bytes are present.
    if (!n || *n > r.Remaining() || *n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return false;
    data = reinterpret_cast<const char*>(r.Data() + r.Position());
    size = static_cast<qsizetype>(*n);
    return r.Skip(*n);
}

// Steps over one entry; false when it does not fit the image or its tag or value is unknown.
bool NextEntry(ByteReader& r, RawEntry& e)
{
    if (!NextSpan(r, e.key, e.keySize))
        return false;
    const std::optional<uint8_t> tag = r.U8();
    if (!tag)
        return false;
    // An unknown number may be cast here, as it matches no case and ends in the final return
    // false. Callers reuse one RawEntry, so fields that do not belong to this type keep values
    // from an earlier entry.
    e.type = static_cast<PropType>(*tag);
    switch (e.type) {
    case PropType::Long:
    case PropType::Single: {
        const auto v = r.U32LE();
        if (!v)
            return false;
        e.scalar = *v;
        return true;
    }
    case PropType::Boolean: {
        const auto v = r.U8();
        if (!v || *v > 1)
            return false;
        e.scalar = *v;
        return true;
    }
    case PropType::Integer: {
        const auto v = r.U16LE();
        if (!v)
            return false;
        e.scalar = *v;
        return true;
    }
    case PropType::String:
    case PropType::Bytes: return NextSpan(r, e.blob, e.blobSize);
    }
    return false;
}

PropValue Decode(const RawEntry& e)
{
    // Looks only at the field that NextEntry filled for this type. An Integer kept as 0xFFFE
    // narrows to -2.
    switch (e.type) {
    case PropType::Long: return static_cast<int32_t>(e.scalar);
    case PropType::Single: {
        float f = 0;
        std::memcpy(&f, &e.scalar, sizeof f);
        return f;
    }
    case PropType::String: return QString::fromUtf8(e.blob, e.blobSize);
    case PropType::Boolean: return e.scalar == 1;
    case PropType::Integer: return static_cast<int16_t>(e.scalar);
    case PropType::Bytes: return QByteArray(e.blob, e.blobSize);
    }
    return {};
}

} // namespace

bool IsCanonicalUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false; // QString::fromUtf8 drops a leading byte order mark
    auto in = [](uint8_t b, uint8_t lo, uint8_t hi) { return b >= lo && b <= hi; };
    while (p < end) {
        // Eight ASCII bytes are passed in one step, tried again after each longer sequence
        // wherever it ended.
        if (end - p >= 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, p, 8);
            if ((eight & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        // Well-formed sequences: the second byte's range depends on the lead byte.
        int tail = 0;
        // The narrowed ranges refuse overlong forms after E0 and F0, surrogates after ED and
        // values above U+10FFFF after F4. ED A0 80 would be U+D800 and fails because A0 is above
        // 9F.
        uint8_t lo = 0x80, hi = 0xBF;
        if (in(b, 0xC2, 0xDF))
            tail = 1;
        else if (in(b, 0xE0, 0xEF)) {
            tail = 2;
            lo = b == 0xE0 ? 0xA0 : 0x80;
            hi = b == 0xED ? 0x9F : 0xBF;
        } else if (in(b, 0xF0, 0xF4)) {
            tail = 3;
            lo = b == 0xF0 ? 0x90 : 0x80;
            hi = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off at the end is refused without reading
        // beyond it.
        if (end - p <= tail || !in(p[1], lo, hi))
            return false;
        for (int k = 2; k <= tail; ++k)
            if (!in(p[k], 0x80, 0xBF))
                return false;
        p += tail + 1;
    }
    return true;
}

bool PropertySet::SetContents(const QByteArray& image)
{
    if (image.size() < HeaderSize || uint8_t(image[0]) != Marker0 || uint8_t(image[1]) != Marker1)
        return false;
    const uint32_t length = *ImageLength(image);
    // Bytes after length are ignored, but a length beyond the given bytes is refused.
    if (length < HeaderSize || length > static_cast<uint64_t>(image.size()))
        return false;
    const char* body = image.constData() + HeaderSize;
    const uint64_t bodySize = length - HeaderSize;

    // One pass checks every entry and notes where it starts, decoding nothing.
    std::vector<uint32_t> at;
    bool canonical = true;
    RawEntry raw;
    for (ByteReader r(body, bodySize); r.Remaining() > 0;) {
        // Noted before the entry is stepped over, and counted from the start of the image, as
        // KeyAt expects.
        at.push_back(static_cast<uint32_t>(HeaderSize + r.Position()));
        if (!NextEntry(r, raw))
            return false;
        // Once one text fails, the remaining ones are not tested for encoding, but NextEntry still
        // checks the structure of each entry.
        canonical = canonical && IsCanonicalUtf8(QByteArrayView(raw.key, raw.keySize)) &&
                    (raw.type != PropType::String || IsCanonicalUtf8(QByteArrayView(raw.blob, raw.blobSize)));
    }

    if (!canonical) {
        // Keys and texts that are not plain UTF-8 are stored the way they read back as text, so
        // that keys compare and write back as before.
        PropertySet parsed;
        for (ByteReader r(body, bodySize); r.Remaining() > 0;) {
            // The result needs no test: the first pass accepted these same bytes.
            NextEntry(r, raw);
            parsed.Write(QString::fromUtf8(raw.key, raw.keySize), Decode(raw));
        }
        *this = std::move(parsed);
        return true;
    }

    PropertySet parsed;
    // An image without entries leaves size_ at 0, the state that Append and Contents take as
    // empty.
    if (!at.empty()) {
        parsed.image_ = image.size() == length ? image : image.left(length);
        parsed.size_ = length;
        // Another version number does not refuse the image; it is replaced by the current one. The
        // non-const access detaches first, so the caller's array is not altered.
        if (uint8_t(image[2]) != (FormatVersion & 0xFF) || uint8_t(image[3]) != (FormatVersion >> 8)) {
            parsed.image_[2] = char(FormatVersion & 0xFF);
            parsed.image_[3] = char(FormatVersion >> 8);
        }
    }
    // The index of parsed is still empty, so after the move lookups rebuild it and reading starts
    // again at each key's first entry.
    parsed.at_ = std::move(at);
    *this = std::move(parsed);
    return true;
}

// Also drops reserved room, the key index and all read positions.
void PropertySet::Clear() { *this = PropertySet(); }

} // namespace platform
