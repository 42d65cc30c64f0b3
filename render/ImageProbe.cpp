#include "render/ImageProbe.h"

#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "render/PcxDecoder.h"
#include "render/TgaDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

// Header layouts read here (all offsets from 0):
//   PNG  89 50 4E 47 0D 0A 1A 0A, then chunks {u32be length, 4-byte type, data, u32be CRC};
//        IHDR first: u32be width, u32be height, bit depth, colour type, compression, filter,
//        interlace. Chunks up to IDAT are walked for tRNS.
//   BMP  "BM", u32 size, u32 reserved, u32 offBits; info header: u32 size (12: u16 width, u16
//        height, u16 planes, u16 bits; 40 and longer: i32 width, i32 height, u16 planes, u16 bits,
//        u32 compression).
//   JPEG FF D8, then segments FF xx {u16be length}; SOF0/1/2: precision, u16be height, u16be
//        width, component count.
//   GIF  "GIF87a" or "GIF89a", u16 logical screen width, u16 height.
//   TIFF "II" 2A 00 or "MM" 00 2A, u32 offset of the first IFD: u16 count, 12-byte entries
//        {u16 tag, u16 type, u32 count, u32 value or offset}.
//   ICO 00 00 01 00 u16 count, 16-byte entries; EMF: u32 1 at 0, " EMF" at 40; WMF: D7 CD C6 9A,
//        or u16 type 1/2, u16 9, u16 version 0x100/0x300. These load but are not pictures here.

namespace render {

namespace {

// Random access to a file's bytes, for headers that point elsewhere in the file.
class FileWindow {
public:
    explicit FileWindow(const QString& path) : file_(path) { open_ = file_.open(QIODevice::ReadOnly); }
    bool IsOpen() const { return open_; }
    int64_t Size() const { return open_ ? file_.size() : 0; }
    // Exactly n bytes at off, or nullopt.
    std::optional<QByteArray> ReadAt(int64_t off, int64_t n)
    {
        if (!open_ || off < 0 || n < 0 || off > Size() || n > Size() - off || n > (int64_t(1) << 24))
            return std::nullopt;
        if (!file_.seek(off))
            return std::nullopt;
        QByteArray b = file_.read(n);
        if (b.size() != n)
            return std::nullopt;
        return b;
    }

private:
    platform::RegularFile file_;
    bool open_ = false;
};

bool StartsWith(const QByteArray& head, const char* sig, int n)
{
    return head.size() >= n && std::equal(sig, sig + n, head.constData());
}

uint32_t Crc32(const QByteArray& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes)
        c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

struct CodecInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};

// GDI+-style depths by layout: indexed 1/4/8, 16, 24, 32; 0 for 48- and 64-bit and CMYK.
std::optional<CodecInfo> ReadPng(FileWindow& f)
{
    auto ihdr = f.ReadAt(8, 25);
    if (!ihdr)
        return std::nullopt;
    platform::ByteReader r(*ihdr);
    const uint32_t len = *r.U32BE();
    const QByteArray type = r.Bytes(4).value();
    if (len != 13 || type != "IHDR")
        return std::nullopt;
    const uint32_t w = *r.U32BE();
    const uint32_t h = *r.U32BE();
    const uint8_t bits = *r.U8();
    const uint8_t colourType = *r.U8();
    const uint8_t compression = *r.U8();
    const uint8_t filter = *r.U8();
    const uint8_t interlace = *r.U8();
    const uint32_t crc = *r.U32BE();
    if (Crc32(ihdr->mid(4, 17)) != crc)
        return std::nullopt;
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || compression != 0 || filter != 0 || interlace > 1)
        return std::nullopt;
    auto bitsAllowed = [&](std::initializer_list<int> allowed) {
        for (int a : allowed)
            if (a == bits)
                return true;
        return false;
    };
    bool ok = false;
    switch (colourType) {
    case 0: ok = bitsAllowed({1, 2, 4, 8, 16}); break;
    case 3: ok = bitsAllowed({1, 2, 4, 8}); break;
    case 2:
    case 4:
    case 6: ok = bitsAllowed({8, 16}); break;
    default: break;
    }
    if (!ok)
        return std::nullopt;

    // A transparent colour (tRNS before IDAT) makes grey and RGB pictures 32-bit ARGB.
    bool hasTrns = false;
    int64_t pos = 8 + 25;
    for (int guard = 0; guard < 10000; ++guard) {
        auto chunk = f.ReadAt(pos, 8);
        if (!chunk)
            break;
        platform::ByteReader c(*chunk);
        const uint32_t clen = *c.U32BE();
        const QByteArray ctype = c.Bytes(4).value();
        if (ctype == "IDAT" || ctype == "IEND")
            break;
        if (ctype == "tRNS")
            hasTrns = true;
        pos += 12 + static_cast<int64_t>(clen);
    }

    CodecInfo info;
    info.width = static_cast<int32_t>(w);
    info.height = static_cast<int32_t>(h);
    if (bits == 16)
        info.depth = 0; // 48- or 64-bit
    else if (colourType == 3)
        info.depth = bits == 2 ? 8 : bits;
    else if (colourType == 0)
        info.depth = hasTrns ? 32 : (bits == 2 ? 8 : bits);
    else if (colourType == 2)
        info.depth = hasTrns ? 32 : 24;
    else
        info.depth = 32;
    return info;
}

std::optional<CodecInfo> ReadBmp(FileWindow& f)
{
    auto head = f.ReadAt(0, 14 + 4);
    if (!head)
        return std::nullopt;
    platform::ByteReader r(*head);
    r.Skip(10);
    const uint32_t offBits = *r.U32LE();
    const uint32_t infoSize = *r.U32LE();
    CodecInfo info;
    int bitCount = 0;
    uint32_t compression = 0;
    if (infoSize == 12) {
        auto core = f.ReadAt(14, 12);
        if (!core)
            return std::nullopt;
        platform::ByteReader c(*core);
        c.Skip(4);
        info.width = *c.U16LE();
        info.height = *c.U16LE();
        if (*c.U16LE() != 1)
            return std::nullopt;
        bitCount = *c.U16LE();
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
        auto hdr = f.ReadAt(14, 20);
        if (!hdr)
            return std::nullopt;
        platform::ByteReader c(*hdr);
        c.Skip(4);
        const int32_t w = static_cast<int32_t>(*c.U32LE());
        const int32_t h = static_cast<int32_t>(*c.U32LE());
        if (*c.U16LE() != 1)
            return std::nullopt;
        bitCount = *c.U16LE();
        compression = *c.U32LE();
        if (w <= 0 || h == 0 || h == INT32_MIN)
            return std::nullopt;
        info.width = w;
        info.height = h < 0 ? -h : h;
    } else {
        return std::nullopt;
    }
    if (info.width <= 0 || info.height <= 0 || offBits >= static_cast<uint64_t>(f.Size()))
        return std::nullopt;
    // Embedded JPEG or PNG (compression 4, 5) are printer formats the codecs do not draw.
    if (compression == 4 || compression == 5 || compression > 6)
        return std::nullopt;
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: info.depth = bitCount; break;
    default: return std::nullopt;
    }
    if ((compression == 1 && bitCount != 8) || (compression == 2 && bitCount != 4))
        return std::nullopt;
    return info;
}

std::optional<CodecInfo> ReadJpeg(FileWindow& f)
{
    int64_t pos = 2;
    for (int guard = 0; guard < 100000; ++guard) {
        auto m = f.ReadAt(pos, 2);
        if (!m)
            return std::nullopt;
        const uint8_t lead = static_cast<uint8_t>((*m)[0]);
        uint8_t marker = static_cast<uint8_t>((*m)[1]);
        if (lead != 0xFF)
            return std::nullopt;
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image or scan before a frame
            return std::nullopt;
        auto lenBytes = f.ReadAt(pos + 2, 2);
        if (!lenBytes)
            return std::nullopt;
        const int64_t len = (static_cast<uint8_t>((*lenBytes)[0]) << 8) | static_cast<uint8_t>((*lenBytes)[1]);
        if (len < 2)
            return std::nullopt;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Baseline, extended and progressive Huffman frames of 8-bit precision only.
            if (marker > 0xC2)
                return std::nullopt;
            auto sof = f.ReadAt(pos + 4, 6);
            if (!sof || len < 8)
                return std::nullopt;
            platform::ByteReader s(*sof);
            const uint8_t precision = *s.U8();
            const uint16_t h = *s.U16BE();
            const uint16_t w = *s.U16BE();
            const uint8_t components = *s.U8();
            if (precision != 8 || w == 0 || h == 0 || (components != 1 && components != 3 && components != 4))
                return std::nullopt;
            CodecInfo info;
            info.width = w;
            info.height = h;
            info.depth = components == 1 ? 8 : components == 3 ? 24 : 0; // grey loads indexed, CMYK has no depth
            return info;
        }
        pos += 2 + len;
    }
    return std::nullopt;
}

std::optional<CodecInfo> ReadGif(FileWindow& f)
{
    auto head = f.ReadAt(6, 4);
    if (!head)
        return std::nullopt;
    platform::ByteReader r(*head);
    CodecInfo info;
    info.width = *r.U16LE();
    info.height = *r.U16LE();
    info.depth = 8; // every GIF, also one that loads as 32-bit ARGB
    if (info.width == 0 || info.height == 0)
        return std::nullopt;
    return info;
}

std::optional<CodecInfo> ReadTiff(FileWindow& f)
{
    auto head = f.ReadAt(0, 8);
    if (!head)
        return std::nullopt;
    const bool big = (*head)[0] == 'M';
    auto u16 = [big](const QByteArray& b, int at) -> uint32_t {
        const uint8_t a = static_cast<uint8_t>(b[at]), c = static_cast<uint8_t>(b[at + 1]);
        return big ? (a << 8) | c : (c << 8) | a;
    };
    auto u32 = [big](const QByteArray& b, int at) -> uint32_t {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t byte = static_cast<uint8_t>(b[at + (big ? i : 3 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    };
    const int64_t ifd = u32(*head, 4);
    auto countBytes = f.ReadAt(ifd, 2);
    if (!countBytes)
        return std::nullopt;
    const uint32_t count = u16(*countBytes, 0);
    auto entries = f.ReadAt(ifd + 2, int64_t(count) * 12);
    if (!entries || count == 0)
        return std::nullopt;

    uint32_t width = 0, height = 0, photometric = 99, spp = 1, extra = 0;
    std::vector<uint32_t> bps;
    for (uint32_t i = 0; i < count; ++i) {
        const int at = static_cast<int>(i * 12);
        const uint32_t tag = u16(*entries, at);
        const uint32_t type = u16(*entries, at + 2);
        const uint32_t n = u32(*entries, at + 4);
        // The first value: SHORT left-justified in the 4 bytes, LONG as is.
        auto first = [&]() -> uint32_t { return type == 3 ? u16(*entries, at + 8) : u32(*entries, at + 8); };
        switch (tag) {
        case 256: width = first(); break;
        case 257: height = first(); break;
        case 262: photometric = first(); break;
        case 277: spp = first(); break;
        case 338: extra = n; break;
        case 258:
            if (type != 3 || n == 0 || n > 16)
                return std::nullopt;
            if (n <= 2) {
                for (uint32_t k = 0; k < n; ++k)
                    bps.push_back(u16(*entries, at + 8 + int(k) * 2));
            } else {
                auto values = f.ReadAt(u32(*entries, at + 8), int64_t(n) * 2);
                if (!values)
                    return std::nullopt;
                for (uint32_t k = 0; k < n; ++k)
                    bps.push_back(u16(*values, int(k) * 2));
            }
            break;
        default: break;
        }
    }
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return std::nullopt;
    const uint32_t bits = bps.empty() ? 1 : bps[0];
    for (uint32_t b : bps)
        if (b != bits)
            return std::nullopt;
    CodecInfo info;
    info.width = static_cast<int32_t>(width);
    info.height = static_cast<int32_t>(height);
    switch (photometric) {
    case 0:
    case 1: // grey; with an extra (alpha) sample 32-bit ARGB
        if (spp >= 2 || extra > 0)
            info.depth = bits == 8 ? 32 : 0;
        else
            info.depth = (bits == 1 || bits == 4 || bits == 8) ? static_cast<int32_t>(bits) : bits == 2 ? 8 : 0;
        break;
    case 3: // palette
        info.depth = (bits == 1 || bits == 4 || bits == 8) ? static_cast<int32_t>(bits) : bits == 2 ? 8 : 0;
        break;
    case 2:
    case 6: // RGB, YCbCr
        info.depth = bits != 8 ? 0 : (spp >= 4 || extra > 0) ? 32 : 24;
        break;
    default: info.depth = 0; break; // CMYK, Lab and others
    }
    return info;
}

// Formats the codecs load that are no pictures here (icons, metafiles).
bool IsOtherLoadableFormat(FileWindow& f, const QByteArray& head)
{
    if (StartsWith(head, "\x00\x00\x01\x00", 4) && head.size() >= 22) {
        platform::ByteReader r(head);
        r.Skip(4);
        const uint16_t count = *r.U16LE();
        r.Skip(8);
        const uint32_t size = *r.U32LE();
        const uint32_t offset = *r.U32LE();
        return count > 0 && size > 0 && offset >= 6u + 16u * count && int64_t(offset) + size <= f.Size();
    }
    if (head.size() >= 44 && StartsWith(head, "\x01\x00\x00\x00", 4) && head.mid(40, 4) == " EMF")
        return true;
    if (StartsWith(head, "\xD7\xCD\xC6\x9A", 4))
        return true;
    if (head.size() >= 6) {
        platform::ByteReader r(head);
        const uint16_t type = *r.U16LE();
        const uint16_t size = *r.U16LE();
        const uint16_t version = *r.U16LE();
        return (type == 1 || type == 2) && size == 9 && (version == 0x100 || version == 0x300);
    }
    return false;
}

} // namespace

QByteArray CodecFormatOfContent(const QByteArray& head)
{
    if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return "png";
    if (StartsWith(head, "\xFF\xD8\xFF", 3))
        return "jpeg";
    if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6))
        return "gif";
    if (StartsWith(head, "BM", 2))
        return "bmp";
    if (StartsWith(head, "II\x2A\x00", 4) || StartsWith(head, "MM\x00\x2A", 4))
        return "tiff";
    if (StartsWith(head, "\x00\x00\x01\x00", 4))
        return "ico";
    return {};
}

} // namespace render

namespace basGdiPlus {

ProbeResult GetImageInfo(const QString& path, bool wantDetails)
{
    using namespace render;
    ProbeResult out;
    int end = path.size();
    while (end > 0 && path[end - 1] == QLatin1Char(' '))
        --end;
    if (end < 8)
        return out;
    FileWindow f(path);
    if (!f.IsOpen())
        return out;
    const QByteArray head = f.ReadAt(0, std::min<int64_t>(f.Size(), PcxHeaderSize)).value_or(QByteArray());

    const QByteArray codec = CodecFormatOfContent(head);
    std::optional<CodecInfo> info;
    QString name;
    if (codec == "png") {
        info = ReadPng(f);
        name = QStringLiteral("PNG");
    } else if (codec == "jpeg") {
        info = ReadJpeg(f);
        name = QStringLiteral("JPG");
    } else if (codec == "gif") {
        info = ReadGif(f);
        name = QStringLiteral("GIF");
    } else if (codec == "bmp") {
        info = ReadBmp(f);
        name = QStringLiteral("BMP");
    } else if (codec == "tiff") {
        info = ReadTiff(f);
        name = QStringLiteral("TIF");
    }
    if (info) {
        out.ProbeFormat = name;
        if (wantDetails) {
            out.ProbeWidth = info->width;
            out.ProbeHeight = info->height;
            out.ProbeBitDepth = info->depth;
        }
        return out;
    }
    if (IsOtherLoadableFormat(f, head))
        return out;

    // Not loadable by the codecs: sniff TGA, then PCX.
    if (f.Size() > 18) {
        if (auto tga = ParseTgaHeader(head); tga && TgaProbeAccepts(*tga)) {
            out.ProbeFormat = QStringLiteral("TGA");
            out.ProbeWidth = tga->Width;
            out.ProbeHeight = tga->Height;
            out.ProbeBitDepth = tga->PixelDepth;
            return out;
        }
    }
    if (f.Size() > 30) {
        if (auto pcx = ParsePcxHeader(head); pcx && PcxProbeAccepts(*pcx)) {
            out.ProbeFormat = QStringLiteral("PCX");
            out.ProbeWidth = std::abs(pcx->Xmax - pcx->Xmin + 1);
            out.ProbeHeight = std::abs(pcx->Ymax - pcx->Ymin + 1);
            out.ProbeBitDepth = pcx->Planes == 1 ? pcx->BitsPerPixel : 24;
        }
    }
    return out;
}

} // namespace basGdiPlus
