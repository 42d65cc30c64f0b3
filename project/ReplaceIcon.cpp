/*
 * Replaces the icons of a 32-bit Windows executable by editing its resource data in memory and
 * then writing the altered ranges back. ReplaceExeIcon drives the work: it takes the first picture
 * of the icon file, finds the resource root, lists the icons, overwrites the first one's data and
 * points all icon entries at it. Listing and patching share WalkResources, which descends the
 * resource tree and hands data entries to a callback. FindResourceSection must run before either,
 * because it fills image.Section, on which the address conversions depend. Edits overwrite bytes
 * in place, so the file length and the positions of other data never change.
 */
#include "project/ReplaceIcon.h"

#include "platform/ByteReader.h"

#include <QFile>
#include <QtEndian>
#include <functional>
#include <optional>
#include <set>

// Structures read (little-endian):
//   DOS header: "MZ", new-header offset at byte 60.
//   At that offset "PE\0\0", the 20-byte file header (section count at 2, optional header size
//   at 16), the 224-byte PE32 optional header (magic 0x10B at 0; resource directory RVA at 112,
//   size at 116), then 40 bytes per section (virtual address at 12, raw size at 16, raw offset
//   at 20).
//   Resource directory: 16-byte header (named count at 12, id count at 14), then 8-byte entries
//   (id, offset field); the low three bytes of the field are the child's offset from the root,
//   its top bit marks a subdirectory. Data entry: RVA, size, code page, reserved.
//   Group icon data: 6-byte header (count at 4), then 14-byte entries: 12 descriptive bytes and a
//   2-byte icon id.
//   Icon file: reserved, type (1), count, then 16-byte entries: 12 descriptive bytes (the last
//   four of them bytes-in-resource), image offset.

namespace basReplaceIcon {

namespace {

constexpr uint32_t IconType = 3;
constexpr uint32_t GroupIconType = 14;
constexpr int64_t MinResourceRoot = 309;
constexpr int OptionalHeaderSize = 224;
constexpr uint32_t SubdirectoryFlag = 0x80000000u;
constexpr uint32_t OffsetMask = 0x00FFFFFFu;
constexpr int DataEntrySize = 16;
constexpr int IconDirEntrySize = 16;
constexpr int DescriptiveSize = 12;
constexpr int GroupEntrySize = 14;

struct DirEntry {
    uint32_t id = 0;
    uint32_t field = 0;
};

std::optional<uint32_t> U32At(const QByteArray& bytes, int64_t offset)
{
    platform::ByteReader r(bytes);
    // Negative offsets, such as the -1 of a failed address conversion, are refused before the cast
    // would turn them into huge positions.
    if (offset < 0 || !r.Seek(static_cast<uint64_t>(offset)))
        return std::nullopt;
    return r.U32LE();
}

std::optional<uint16_t> U16At(const QByteArray& bytes, int64_t offset)
{
    platform::ByteReader r(bytes);
    if (offset < 0 || !r.Seek(static_cast<uint64_t>(offset)))
        return std::nullopt;
    return r.U16LE();
}

bool RangeInside(const QByteArray& bytes, int64_t offset, int64_t length)
{
    // Subtracts instead of adding offset and length, so large values cannot overflow. In 100
    // bytes, offset 90 allows length 10 but not 11.
    return offset >= 0 && length >= 0 && offset <= bytes.size() && length <= bytes.size() - offset;
}

std::optional<std::vector<DirEntry>> ReadDirectory(const QByteArray& bytes, int64_t offset)
{
    platform::ByteReader r(bytes);
    if (offset < 0 || !r.Seek(static_cast<uint64_t>(offset)) || !r.Skip(12))
        return std::nullopt;
    const auto named = r.U16LE();
    const auto ids = r.U16LE();
    if (!named || !ids)
        return std::nullopt;
    const uint64_t count = uint64_t{*named} + *ids;
    // Checked before the vector is sized, and it makes the unchecked reads in the loop valid. Two
    // named and three numbered entries need 40 bytes.
    if (count * 8 > r.Remaining())
        return std::nullopt;
    std::vector<DirEntry> entries(count);
    for (auto& e : entries) {
        e.id = *r.U32LE();
        e.field = *r.U32LE();
    }
    return entries;
}

// Visits the data entries of the given resource types in tree order: type level, name level,
// language level. Every directory and data entry may be reached once only, so a tree whose
// links loop or are shared is refused instead of walked again.
using DataVisitor = std::function<bool(uint32_t type, uint32_t nameId, int64_t dataEntry)>;

// Returns false as soon as a link is bad or the visitor returns false. A tree that lacks the
// wanted types is still a success, with no visits.
bool WalkResources(const QByteArray& bytes, int64_t root, const std::set<uint32_t>& types, const DataVisitor& visit)
{
    std::set<int64_t> seen{root};
    auto child = [&](uint32_t field, bool wantDirectory) -> std::optional<int64_t> {
        // The tree has fixed levels, so a link whose directory flag does not suit its level counts
        // as damage.
        if (((field & SubdirectoryFlag) != 0) != wantDirectory)
            return std::nullopt;
        // With the flag removed, the field is an offset from the root: 0x80000130 leads to the
        // directory at root + 0x130.
        const int64_t offset = root + (field & OffsetMask);
        if (!seen.insert(offset).second)
            return std::nullopt;
        return offset;
    };
    const auto rootEntries = ReadDirectory(bytes, root);
    if (!rootEntries)
        return false;
    for (const DirEntry& typeEntry : *rootEntries) {
        // Other types are not followed, so damage inside them does not stop the walk.
        if (!types.count(typeEntry.id))
            continue;
        const auto nameDir = child(typeEntry.field, true);
        const auto names = nameDir ? ReadDirectory(bytes, *nameDir) : std::nullopt;
        if (!names)
            return false;
        for (const DirEntry& nameEntry : *names) {
            const auto langDir = child(nameEntry.field, true);
            const auto langs = langDir ? ReadDirectory(bytes, *langDir) : std::nullopt;
            if (!langs)
                return false;
            for (const DirEntry& langEntry : *langs) {
                const auto data = child(langEntry.field, false);
                // Testing all 16 bytes here lets visitors read the address and size of a data
                // entry without checks of their own.
                if (!data || !RangeInside(bytes, *data, DataEntrySize) || !visit(typeEntry.id, nameEntry.id, *data))
                    return false;
            }
        }
    }
    return true;
}

QByteArray U32Bytes(uint32_t v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

} // namespace

bool PeImage::Write(int64_t offset, const QByteArray& data)
{
    if (!RangeInside(bytes_, offset, data.size()))
        return false;
    // The non-const begin() detaches a shared QByteArray, so writing to a copy of a PeImage leaves
    // the original's bytes alone.
    std::copy(data.begin(), data.end(), bytes_.begin() + offset);
    changed_.emplace_back(offset, data.size());
    return true;
}

// With the section at address 0x5000 and raw offset 0x2000, address 0x5010 becomes offset 0x2010.
// An unfilled section or a lower address gives -1. There is no upper limit here, so callers test
// the result against the file.
int64_t RvaToFileOffset(const ResourceSection& section, int64_t rva)
{
    if (section.VirtualAddress < 0 || rva < section.VirtualAddress)
        return -1;
    return rva - section.VirtualAddress + section.RawOffset;
}

int64_t FileOffsetToRva(const ResourceSection& section, int64_t offset)
{
    if (section.RawOffset < 0 || offset < section.RawOffset)
        return -1;
    return offset - section.RawOffset + section.VirtualAddress;
}

int64_t FindResourceSection(PeImage& image)
{
    const QByteArray& bytes = image.Bytes();
    // Cleared first, so that a failed search does not leave the section of an earlier one.
    image.Section = {};
    platform::ByteReader r(bytes);
    // An empty optional compares unequal to any number, so a file too short for the field fails
    // the same test as a wrong value.
    if (r.U16LE() != 0x5A4D) // "MZ"
        return -1;
    const auto newHeader = U32At(bytes, 60);
    if (!newHeader || !r.Seek(*newHeader) || r.U32LE() != 0x00004550) // "PE\0\0"
        return -1;
    const uint64_t fileHeader = r.Position();
    if (!r.Skip(2))
        return -1;
    const auto sections = r.U16LE();
    if (!sections || !r.Seek(fileHeader + 16) || r.U16LE() != OptionalHeaderSize)
        return -1;
    const uint64_t optional = fileHeader + 20;
    if (!r.Seek(optional) || r.U16LE() != 0x10B || !r.Seek(optional + 112))
        return -1;
    const auto resourceRva = r.U32LE();
    const auto resourceSize = r.U32LE();
    if (!resourceRva || !resourceSize || *resourceSize == 0)
        return -1;
    // The section table directly follows the optional header.
    const uint64_t table = optional + OptionalHeaderSize;
    for (uint32_t i = 0; i < *sections; ++i) {
        // Skipping 12 bytes lands on the virtual address, which raw size and raw offset follow
        // without a gap.
        if (!r.Seek(table + uint64_t{i} * 40 + 12))
            return -1;
        const auto va = r.U32LE();
        const auto rawSize = r.U32LE();
        const auto rawOffset = r.U32LE();
        if (!va || !rawSize || !rawOffset)
            return -1;
        // Raw size marks the part of the section present in the file: address 0x5000 with raw size
        // 0x800 covers 0x5000 to 0x57FF. The sum is widened so that it cannot wrap at 32 bits.
        if (*va <= *resourceRva && uint64_t{*va} + *rawSize > *resourceRva) {
            image.Section = {*va, *rawOffset};
            const int64_t root = RvaToFileOffset(image.Section, *resourceRva);
            if (!RangeInside(bytes, root, 16)) {
                image.Section = {};
                return -1;
            }
            return root;
        }
    }
    return -1;
}

int ListIconResources(const PeImage& image, int64_t root, std::vector<IconRecord>& icons)
{
    const QByteArray& bytes = image.Bytes();
    std::vector<IconRecord> found;
    const bool ok = WalkResources(bytes, root, {IconType}, [&](uint32_t, uint32_t nameId, int64_t dataEntry) {
        const uint32_t rva = *U32At(bytes, dataEntry);
        const uint32_t size = *U32At(bytes, dataEntry + 4);
        const int64_t offset = RvaToFileOffset(image.Section, rva);
        // The second test covers the four-byte field read at offset 20, which a very small data
        // size would not guarantee.
        if (!RangeInside(bytes, offset, size) || !RangeInside(bytes, offset, 24))
            return false;
        IconRecord rec;
        rec.IconId = nameId;
        rec.DataOffset = offset;
        rec.Size = int64_t{*U32At(bytes, offset + 20)} + 40;
        rec.DataEntryOffset = dataEntry;
        rec.DataEntrySize = size;
        found.push_back(rec);
        return true;
    });
    if (!ok)
        return 0;
    // Assigned only after a complete walk, so a damaged tree leaves the caller's list as it was.
    icons = std::move(found);
    return static_cast<int>(icons.size());
}

bool PatchIconDirectories(PeImage& image, int64_t root, int64_t& firstIconData, const QByteArray& iconEntry)
{
    if (iconEntry.size() < IconDirEntrySize)
        return false;
    const int64_t firstRva = FileOffsetToRva(image.Section, firstIconData);
    if (firstRva < 0 || firstRva > UINT32_MAX)
        return false;
    const uint32_t bytesInRes = qFromLittleEndian<uint32_t>(iconEntry.constData() + 8);
    // The icon entries announce 40 bytes more than the image; that range must still be file bytes.
    if (bytesInRes > UINT32_MAX - 40 || !RangeInside(image.Bytes(), firstIconData, int64_t{bytesInRes} + 40))
        return false;
    // These 12 bytes have the same layout in icon files and group entries, so they can be copied
    // unchanged.
    const QByteArray descriptive = iconEntry.left(DescriptiveSize);
    // Eight bytes that replace the address and size of a data entry and leave its code page and
    // reserved field alone. An image of 1128 bytes is recorded as 1168.
    const QByteArray pointer = U32Bytes(static_cast<uint32_t>(firstRva)) + U32Bytes(bytesInRes + 40);

    // The copy also carries the ranges already recorded in image, so the picture written earlier
    // is still saved after the move below. The walk reads image while the changes go to work, so
    // patches never affect the traversal.
    PeImage work = image; // patched as a whole or not at all
    const bool ok = WalkResources(image.Bytes(), root, {IconType, GroupIconType},
                                  [&](uint32_t type, uint32_t, int64_t dataEntry) {
        if (type == IconType)
            return work.Write(dataEntry, pointer);
        const QByteArray& bytes = image.Bytes();
        const int64_t group = RvaToFileOffset(image.Section, *U32At(bytes, dataEntry));
        const uint32_t groupSize = *U32At(bytes, dataEntry + 4);
        // If the conversion gave -1, this reads at offset 3; the result is dropped by the test on
        // group that follows.
        const auto count = U16At(bytes, group + 4);
        if (group < 0 || !count)
            return false;
        // Three entries need 6 + 3 * 14 = 48 bytes, which must fit both the recorded size and the
        // file.
        const int64_t needed = 6 + int64_t{*count} * GroupEntrySize;
        if (needed > groupSize || !RangeInside(bytes, group, needed))
            return false;
        for (int j = 0; j < *count; ++j) {
            // Steps by 14 but writes 12, so each icon id survives. For j = 1 the write covers
            // group + 20 to group + 31, and the id stays at group + 32.
            if (!work.Write(group + 6 + int64_t{j} * GroupEntrySize, descriptive))
                return false;
        }
        return true;
    });
    if (!ok)
        return false;
    image = std::move(work);
    firstIconData = firstRva;
    return true;
}

bool ReplaceExeIcon(const QString& iconFile, const QString& programFile)
{
    QByteArray entry;
    QByteArray picture;
    {
        QFile ico(iconFile);
        if (!ico.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = ico.readAll();
        platform::ByteReader r(bytes);
        const auto reserved = r.U16LE();
        const auto type = r.U16LE();
        const auto count = r.U16LE();
        // The first directory entry is used whatever the count says; further pictures in the file
        // are ignored.
        const auto first = r.Bytes(IconDirEntrySize);
        if (reserved != 0 || type != 1 || !count || *count == 0 || !first)
            return false;
        entry = *first;
        const uint32_t size = qFromLittleEndian<uint32_t>(entry.constData() + 8);
        const uint32_t offset = qFromLittleEndian<uint32_t>(entry.constData() + 12);
        if (size == 0 || !RangeInside(bytes, offset, size))
            return false;
        picture = bytes.mid(offset, size);
    }

    QFile program(programFile);
    if (!program.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    PeImage image(program.readAll());
    // A size mismatch means that readAll did not deliver the whole file.
    if (image.Length() != program.size())
        return false;

    const int64_t root = FindResourceSection(image);
    // Also catches the -1 of a failed search.
    if (root < MinResourceRoot)
        return false;
    std::vector<IconRecord> icons;
    if (ListIconResources(image, root, icons) == 0)
        return false;
    const IconRecord& target = icons.front();
    // The picture must fit the space of the old icon, since nothing can be moved. A shorter one
    // leaves the old bytes behind its end.
    if (picture.size() > int64_t{target.DataEntrySize} || !image.Write(target.DataOffset, picture))
        return false;
    int64_t firstIconData = target.DataOffset;
    if (!PatchIconDirectories(image, root, firstIconData, entry))
        return false;

    // The first point at which the program file is modified. Offsets in memory equal offsets in
    // the file, and the bytes come from the finished image, so the order of the ranges or an
    // overlap between them does not matter.
    for (const auto& [offset, length] : image.ChangedRanges()) {
        if (!program.seek(offset) || program.write(image.Bytes().constData() + offset, length) != length)
            return false;
    }
    return program.flush();
}

} // namespace basReplaceIcon
