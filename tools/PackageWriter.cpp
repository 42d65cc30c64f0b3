/*
 * Builds a package in memory: the files' names, sizes and offsets go into a property set as three
 * arrays, and the file contents are appended after its serialized form. The arrays are filled in
 * one pass over the entries, so one index means the same file in all three. Bounds are stored
 * big-endian but the array values little-endian, hence the two append helpers.
 */
#include "tools/PackageWriter.h"

#include <limits>

namespace packwriter {

namespace {

void AppendBE(QByteArray& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    out.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
}

void AppendLE(QByteArray& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    out.append(char(u)).append(char(u >> 8)).append(char(u >> 16)).append(char(u >> 24));
}

// Stores the first and last index, not the count. Three values from 1 give the bytes 00 00 00 01
// 00 00 00 03; an empty array from 1 gets the upper bound 0.
void PutBounds(platform::PropertySet& bag, const QString& name, int32_t lower, qsizetype count)
{
    QByteArray bounds;
    AppendBE(bounds, lower);
    AppendBE(bounds, static_cast<int32_t>(lower + count - 1));
    bag.Write("_(Type)" + name, bounds);
}

} // namespace

// The index does not enter the key: "(+cstr(i)+)" is literal text, and each string is written
// under that same key in list order.
void PutStringArray(platform::PropertySet& bag, const QString& name, const QStringList& values, int32_t lower)
{
    PutBounds(bag, name, lower, values.size());
    for (const QString& v : values)
        bag.Write(name + "(+cstr(i)+)", v);
}

void PutLongArray(platform::PropertySet& bag, const QString& name, const std::vector<int32_t>& values, int32_t lower)
{
    PutBounds(bag, name, lower, static_cast<qsizetype>(values.size()));
    QByteArray data;
    for (int32_t v : values)
        AppendLE(data, v);
    bag.Write(name, data);
}

std::optional<QByteArray> BuildPackage(const PackageKeys& keys, const std::vector<Entry>& entries)
{
    QStringList names;
    std::vector<int32_t> sizes;
    std::vector<int32_t> offsets;
    int64_t offset = 0;
    for (const Entry& e : entries) {
        // Tested before the narrowing casts below, so that size and offset both fit 32 bits.
        if (offset + e.bytes.size() > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        names << e.name;
        sizes.push_back(static_cast<int32_t>(e.bytes.size()));
        // Offsets count from the first byte after the property set. Files of 10, 20 and 5 bytes
        // get 0, 10 and 30.
        offsets.push_back(static_cast<int32_t>(offset));
        offset += e.bytes.size();
    }
    platform::PropertySet bag;
    PutStringArray(bag, keys.names, names);
    PutLongArray(bag, keys.sizes, sizes);
    PutLongArray(bag, keys.offsets, offsets);
    QByteArray out = bag.Contents();
    // Tested again because the property set adds its own length to that of the files.
    if (out.size() + offset > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    for (const Entry& e : entries)
        out.append(e.bytes);
    return out;
}

} // namespace packwriter
