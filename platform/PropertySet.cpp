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

void PropertySet::Write(const QString& key, PropValue value)
{
    index_[key].positions.push_back(entries_.size());
    entries_.push_back({key, std::move(value)});
}

std::optional<PropValue> PropertySet::Read(const QString& key)
{
    auto it = index_.find(key);
    if (it == index_.end() || it->positions.empty())
        return std::nullopt;
    KeyState& state = *it;
    const size_t pos = state.positions[state.cursor];
    if (state.cursor + 1 < state.positions.size())
        ++state.cursor;
    return entries_[pos].value;
}

int PropertySet::CountOf(const QString& key) const
{
    auto it = index_.find(key);
    return it == index_.end() ? 0 : static_cast<int>(it->positions.size());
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

bool PropertySet::SetContents(const QByteArray& image)
{
    if (image.size() < HeaderSize || uint8_t(image[0]) != Marker0 || uint8_t(image[1]) != Marker1)
        return false;
    const uint32_t length = *ImageLength(image);
    if (length < HeaderSize || length > static_cast<uint64_t>(image.size()))
        return false;

    ByteReader r(image.constData() + HeaderSize, length - HeaderSize);
    std::vector<Entry> parsed;
    while (r.Remaining() > 0) {
        Entry e;
        std::optional<QByteArray> key = r.Blob32LE();
        std::optional<uint8_t> tag = r.U8();
        if (!key || !tag)
            return false;
        e.key = QString::fromUtf8(*key);
        switch (static_cast<PropType>(*tag)) {
        case PropType::Long: {
            auto v = r.U32LE();
            if (!v) return false;
            e.value = static_cast<int32_t>(*v);
            break;
        }
        case PropType::Single: {
            auto v = r.U32LE();
            if (!v) return false;
            float f = 0;
            std::memcpy(&f, &*v, sizeof f);
            e.value = f;
            break;
        }
        case PropType::String: {
            auto v = r.Blob32LE();
            if (!v) return false;
            e.value = QString::fromUtf8(*v);
            break;
        }
        case PropType::Boolean: {
            auto v = r.U8();
            if (!v || *v > 1) return false;
            e.value = *v == 1;
            break;
        }
        case PropType::Integer: {
            auto v = r.U16LE();
            if (!v) return false;
            e.value = static_cast<int16_t>(*v);
            break;
        }
        case PropType::Bytes: {
            auto v = r.Blob32LE();
            if (!v) return false;
            e.value = *v;
            break;
        }
        default:
            return false;
        }
        parsed.push_back(std::move(e));
    }

    Clear();
    for (Entry& e : parsed)
        Write(e.key, std::move(e.value));
    return true;
}

void PropertySet::Clear()
{
    entries_.clear();
    index_.clear();
}

} // namespace platform
