#include "render/IconScan.h"

#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "platform/MessagePump.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace basReplaceIcon {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kDirectorySize = 22; // 6-byte ICONDIR + one 16-byte ICONDIRENTRY

struct IconHeader {
    int width = 0;
    int bits = 0;
};

// BITMAPINFOHEADER of an icon image at q (little-endian):
//   0 u32 biSize = 40, 4 i32 biWidth = 32 or 48, 8 i32 biHeight = 2 x width (colour + mask),
//   12 u16 biPlanes = 1, 14 u16 biBitCount = 8, 24 or 32, 16 u32 biCompression = 0.
// Whole fields are compared: matching low bytes only lets ordinary data pass as icons.
std::optional<IconHeader> IconHeaderAt(const QByteArray& bytes, int64_t q)
{
    platform::ByteReader r(bytes);
    if (!r.Seek(static_cast<uint64_t>(q)))
        return std::nullopt;
    const auto size = r.U32LE();
    const auto width = r.U32LE();
    const auto height = r.U32LE();
    const auto planes = r.U16LE();
    const auto bits = r.U16LE();
    const auto compression = r.U32LE();
    if (!compression || *size != kInfoHeaderSize || *planes != 1 || *compression != 0)
        return std::nullopt;
    if ((*width != 32 && *width != 48) || *height != 2 * *width)
        return std::nullopt;
    if (*bits != 8 && *bits != 24 && *bits != 32)
        return std::nullopt;
    return IconHeader{static_cast<int>(*width), static_cast<int>(*bits)};
}

void PutU16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void PutU32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

int32_t IconImageSize(int w, int bits)
{
    if (w != 32 && w != 48)
        return 0;
    if (bits != 8 && bits != 24 && bits != 32)
        return 0;
    const int32_t colourTable = bits == 8 ? 256 * 4 : 0;
    const int32_t rowBytes = ((w * bits + 31) / 32) * 4;
    const int32_t maskRowBytes = ((w + 31) / 32) * 4;
    return static_cast<int32_t>(kInfoHeaderSize) + colourTable + rowBytes * w + maskRowBytes * w;
}

QString IconListItemText(int n, int w, int bits)
{
    // At least three digits; the bit count keeps the blank that a number's text had before it.
    return QStringLiteral("图标 - %1  %2*%2   %3位").arg(n, 3, 10, QLatin1Char('0')).arg(w).arg(bits);
}

IconScanResult ScanIconImages(IconScanState& state, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return IconScanResult::Unchanged;
    int64_t length = info.size();
    if (path.endsWith(QLatin1String("EXE"), Qt::CaseInsensitive))
        length = std::min<int64_t>(length, MaxScanBytesExe);
    else if (length > MaxScanFileBytes)
        return IconScanResult::Unchanged;
    if (length < 21)
        return IconScanResult::Unchanged;

    platform::RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IconScanResult::Unchanged;
    QByteArray bytes = file.read(length);
    file.close();
    if (bytes.size() != length)
        return IconScanResult::Unchanged;

    // Found images are collected locally: messages run during the scan, and the state changes
    // only once it is complete.
    QStringList items;
    std::vector<int32_t> offsets;
    std::vector<int32_t> sizes;
    // Offset 0 is never an image (an ICO's directory sits there); a found image is not skipped.
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (int64_t q = 1; q <= length - 20; ++q) {
        if (data[q] != kInfoHeaderSize)
            continue;
        const auto header = IconHeaderAt(bytes, q);
        if (!header)
            continue;
        offsets.push_back(static_cast<int32_t>(q));
        sizes.push_back(IconImageSize(header->width, header->bits));
        items.append(IconListItemText(static_cast<int>(offsets.size()), header->width, header->bits));
        platform::PumpMessages();
    }

    ClearIconScan(state);
    const int32_t n = static_cast<int32_t>(offsets.size());
    if (n == 0)
        return IconScanResult::NoImages;
    state.ScannedBytes = bytes;
    state.ScannedLength = length;
    state.IconImageOffsets.ReDim(1, n);
    state.IconImageSizes.ReDim(1, n);
    for (int32_t k = 1; k <= n; ++k) {
        state.IconImageOffsets[k] = offsets[static_cast<size_t>(k - 1)];
        state.IconImageSizes[k] = sizes[static_cast<size_t>(k - 1)];
    }
    state.IconCount = n;
    state.HasIconImages = true;
    state.ListIcon = items;
    state.ListIconIndex = 0;
    return IconScanResult::Found;
}

bool ExtractIconToFile(const IconScanState& state, const QString& path)
{
    const int k = state.ListIconIndex + 1;
    if (!state.HasIconImages || !state.IconImageOffsets.InRange(k) || !state.IconImageSizes.InRange(k))
        return false;
    const int64_t offset = state.IconImageOffsets[k];
    const int32_t size = state.IconImageSizes[k];
    const auto header = IconHeaderAt(state.ScannedBytes, offset);
    if (!header || size <= 0)
        return false;

    QByteArray out;
    out.reserve(kDirectorySize + size);
    PutU16(out, 0); // reserved
    PutU16(out, 1); // type: icon
    PutU16(out, 1); // one image
    out.append(static_cast<char>(header->width));
    out.append(static_cast<char>(header->width));
    out.append('\0'); // colour count
    out.append('\0'); // reserved
    PutU16(out, 1);   // planes
    PutU16(out, static_cast<uint16_t>(header->bits));
    PutU32(out, static_cast<uint32_t>(size));
    PutU32(out, kDirectorySize);
    // An image reaching past the scanned bytes is completed with zeros.
    const int64_t available = std::clamp<int64_t>(state.ScannedBytes.size() - offset, 0, size);
    out.append(state.ScannedBytes.constData() + offset, static_cast<qsizetype>(available));
    out.append(QByteArray(static_cast<qsizetype>(size - available), '\0'));

    if (QFile::exists(path))
        QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(out) == out.size();
    file.close();
    return written;
}

void ClearIconScan(IconScanState& state)
{
    state = IconScanState{};
}

} // namespace basReplaceIcon
