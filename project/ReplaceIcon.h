#pragma once
// Puts the first image of an .ico file into a 32-bit Windows program in place of its icons, by
// patching the program's resource data directly (no resource update service).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace basReplaceIcon {

// The section that holds the resource directory.
struct ResourceSection {
    int64_t VirtualAddress = -1;
    int64_t RawOffset = -1;
};

struct IconRecord {
    uint32_t IconId = 0;        // the name-level id
    int64_t DataOffset = 0;     // file offset of the icon's data
    int64_t Size = 0;           // image-size field of its bitmap header plus 40
    int64_t DataEntryOffset = 0; // file offset of its 16-byte data entry
    uint32_t DataEntrySize = 0; // size recorded in the data entry: the space the icon occupies
};

// The program file's bytes during one replacement. Patches go to memory first and are written
// to the file only when every one of them succeeded.
class PeImage {
public:
    explicit PeImage(QByteArray bytes) : bytes_(std::move(bytes)) {}
    const QByteArray& Bytes() const { return bytes_; }
    int64_t Length() const { return bytes_.size(); }
    // Overwrites bytes inside the image; false (nothing changed) when the range leaves it.
    bool Write(int64_t offset, const QByteArray& data);
    const std::vector<std::pair<int64_t, int64_t>>& ChangedRanges() const { return changed_; }

    ResourceSection Section;

private:
    QByteArray bytes_;
    std::vector<std::pair<int64_t, int64_t>> changed_; // offset, length
};

int64_t RvaToFileOffset(const ResourceSection& section, int64_t rva);
int64_t FileOffsetToRva(const ResourceSection& section, int64_t offset);

// File offset of the resource root, -1 when there is none (also fills image.Section).
int64_t FindResourceSection(PeImage& image);

// Every icon resource (type 3) in tree order; 0 when there is none or the tree is damaged.
int ListIconResources(const PeImage& image, int64_t root, std::vector<IconRecord>& icons);

// Makes every group icon entry announce the new image (ids kept) and every icon data entry
// point at the first icon's data. firstIconData comes in as a file offset and leaves as its RVA.
// iconEntry is the icon file's 16-byte directory entry. False (image unchanged) also when the
// announced range, the image plus 40 bytes from firstIconData, would reach past the file.
bool PatchIconDirectories(PeImage& image, int64_t root, int64_t& firstIconData, const QByteArray& iconEntry);

// True when the program now carries the new icon. False when a file cannot be read, the program
// has no usable resource section or icon, the image does not fit, or the resource tree is damaged;
// then nothing has been written (short of a write failing midway, for which the caller keeps a
// backup copy).
bool ReplaceExeIcon(const QString& iconFile, const QString& programFile);

} // namespace basReplaceIcon
