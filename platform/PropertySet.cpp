#include "platform/PropertySet.h"

#include "platform/ByteReader.h"

#include <cstring>
#include <limits>

namespace platform {

PropType TypeOf(const PropValue& v)
{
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
    case PropType::Single: return QString::number(static_cast<double>(std::get<float>(v)), 'g', 7);
    case PropType::String: return std::get<QString>(v);
    case PropType::Boolean: return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    case PropType::Integer: return QString::number(std::get<int16_t>(v));
    case PropType::Bytes: return QString::fromLatin1(std::get<QByteArray>(v));
    }
    return {};
}

void PropertySet::Index(const QString& key, uint32_t position)
{
    KeyState& state = index_[key];
    if (state.count++ == 0)
        state.cursor = position;
    else
        nextOfKey_[state.last] = position;
    state.last = position;
}

void PropertySet::Write(const QString& key, PropValue value)
{
    // An image holds at most 4 GB and every entry at least 6 bytes, so positions fit 32 bits.
    const auto position = static_cast<uint32_t>(entries_.size());
    entries_.push_back({key, std::move(value)});
    nextOfKey_.push_back(NoEntry);
    Index(entries_.back().key, position);
}

std::optional<PropValue> PropertySet::Read(const QString& key)
{
    auto it = index_.find(key);
    if (it == index_.end())
        return std::nullopt;
    KeyState& state = *it;
    const uint32_t pos = state.cursor;
    if (nextOfKey_[pos] != NoEntry)
        state.cursor = nextOfKey_[pos];
    return entries_[pos].value;
}

int PropertySet::CountOf(const QString& key) const
{
    auto it = index_.find(key);
    return it == index_.end() ? 0 : static_cast<int>(it->count);
}

namespace {

void PutU32(QByteArray& out, uint32_t v)
{
    char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void PutBlob(QByteArray& out, const QByteArray& data)
{
    PutU32(out, static_cast<uint32_t>(data.size()));
    out.append(data);
}

} // namespace

QByteArray PropertySet::Contents() const
{
    QByteArray out;
    out.append(char(Marker0));
    out.append(char(Marker1));
    out.append(char(FormatVersion & 0xFF));
    out.append(char(FormatVersion >> 8));
    PutU32(out, 0); // length, patched below
    for (const Entry& e : entries_) {
        PutBlob(out, e.key.toUtf8());
        out.append(char(static_cast<uint8_t>(TypeOf(e.value))));
        switch (TypeOf(e.value)) {
        case PropType::Long: PutU32(out, static_cast<uint32_t>(std::get<int32_t>(e.value))); break;
        case PropType::Single: {
            uint32_t bits = 0;
            const float f = std::get<float>(e.value);
            std::memcpy(&bits, &f, sizeof bits);
            PutU32(out, bits);
            break;
        }
        case PropType::String: PutBlob(out, std::get<QString>(e.value).toUtf8()); break;
        case PropType::Boolean: out.append(char(std::get<bool>(e.value) ? 1 : 0)); break;
        case PropType::Integer: {
            const auto v = static_cast<uint16_t>(std::get<int16_t>(e.value));
            out.append(char(v & 0xFF));
            out.append(char(v >> 8));
            break;
        }
        case PropType::Bytes: PutBlob(out, std::get<QByteArray>(e.value)); break;
        }
    }
    const auto len = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[4 + i] = char((len >> (8 * i)) & 0xFF);
    return out;
}

std::optional<uint32_t> ImageLength(const QByteArray& header)
{
    if (header.size() < PropertySet::HeaderSize)
        return std::nullopt;
    ByteReader r(header);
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

bool PropertySet::SetContents(const QByteArray& image)
{
    if (image.size() < HeaderSize || uint8_t(image[0]) != Marker0 || uint8_t(image[1]) != Marker1)
        return false;
    const uint32_t length = *ImageLength(image);
    if (length < HeaderSize || length > static_cast<uint64_t>(image.size()))
        return false;
    const char* body = image.constData() + HeaderSize;
    const uint64_t bodySize = length - HeaderSize;

    // A first pass checks every entry and counts them without decoding anything, so that the
    // second allocates once and cannot fail half-way.
    RawEntry raw;
    size_t count = 0;
    for (ByteReader r(body, bodySize); r.Remaining() > 0; ++count)
        if (!NextEntry(r, raw))
            return false;

    PropertySet parsed;
    parsed.entries_.reserve(count);
    parsed.nextOfKey_.assign(count, NoEntry);
    parsed.index_.reserve(static_cast<qsizetype>(count));
    for (ByteReader r(body, bodySize); r.Remaining() > 0;) {
        NextEntry(r, raw);
        const auto position = static_cast<uint32_t>(parsed.entries_.size());
        parsed.entries_.push_back({QString::fromUtf8(raw.key, raw.keySize), Decode(raw)});
        parsed.Index(parsed.entries_.back().key, position);
    }
    *this = std::move(parsed);
    return true;
}

void PropertySet::Clear()
{
    entries_.clear();
    nextOfKey_.clear();
    index_.clear();
}

} // namespace platform
