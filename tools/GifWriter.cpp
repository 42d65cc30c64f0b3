/*
 * Turns a true-colour image into a palette picture and writes that as a single-image GIF. Quantize
 * comes first: it flattens partial transparency onto a matte colour, picks the palette with a
 * median cut when there are too many colours, and stores one index byte per pixel. Encode then
 * checks that picture and lays out the file blocks around its pixel codes. The LZW data is valid
 * but not compressed: every pixel is sent as a literal 9-bit code, which keeps the encoder free of
 * a string table.
 */
#include "tools/GifWriter.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace gifwriter {

namespace {

struct ColourCount {
    QRgb colour;
    int count;
};

int Channel(QRgb c, int axis)
{
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}

// weight must equal the sum of the counts in colours, because Mean divides by it; whoever moves
// colours between boxes has to recompute it.
struct Box {
    std::vector<ColourCount> colours;
    int64_t weight = 0;
    int LongestAxis(int* extent) const
    {
        int best = 0;
        *extent = -1;
        // On a tie the earlier channel wins. A box without colours leaves the extent at -1, while
        // one with a single colour gives 0.
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 255, hi = 0;
            for (const ColourCount& cc : colours) {
                lo = std::min(lo, Channel(cc.colour, axis));
                hi = std::max(hi, Channel(cc.colour, axis));
            }
            if (hi - lo > *extent) {
                *extent = hi - lo;
                best = axis;
            }
        }
        return best;
    }
    QRgb Mean() const
    {
        int64_t r = 0, g = 0, b = 0;
        for (const ColourCount& cc : colours) {
            r += int64_t(qRed(cc.colour)) * cc.count;
            g += int64_t(qGreen(cc.colour)) * cc.count;
            b += int64_t(qBlue(cc.colour)) * cc.count;
        }
        // Adding half the weight rounds to nearest: red 10 three times and 20 once sum to 50, and
        // (50 + 2) / 4 gives 13. The minimum of 1 avoids dividing by zero for an empty box.
        const int64_t w = std::max<int64_t>(weight, 1);
        return qRgb(int((r + w / 2) / w), int((g + w / 2) / w), int((b + w / 2) / w));
    }
};

// Splits the box that spans most (weighted by its pixels) at its weighted median until there are
// `wanted` boxes or none can be split.
QVector<QRgb> MedianCut(std::vector<ColourCount> colours, int wanted)
{
    std::vector<Box> boxes(1);
    for (const ColourCount& cc : colours)
        boxes[0].weight += cc.count;
    boxes[0].colours = std::move(colours);
    while (static_cast<int>(boxes.size()) < wanted) {
        int pick = -1;
        double bestScore = 0;
        int pickAxis = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2)
                continue;
            int extent = 0;
            const int axis = boxes[i].LongestAxis(&extent);
            // The square root lets populous boxes go first without ignoring rare but wide ones:
            // extent 50 with 10000 pixels scores 5000, extent 100 with 400 pixels only 2000.
            const double score = double(extent) * std::sqrt(double(boxes[i].weight));
            if (extent > 0 && score > bestScore) {
                bestScore = score;
                pick = static_cast<int>(i);
                pickAxis = axis;
            }
        }
        if (pick < 0)
            break;
        Box& box = boxes[pick];
        std::sort(box.colours.begin(), box.colours.end(), [pickAxis](const ColourCount& a, const ColourCount& b) {
            return Channel(a.colour, pickAxis) < Channel(b.colour, pickAxis);
        });
        int64_t running = 0;
        size_t cut = 1;
        // The loop stops short of the last colour, so cut lies between 1 and size - 1 and both
        // halves keep at least one colour. Counts 5, 1, 1, 1 are cut after the first, counts 1, 1,
        // 6 after the second.
        for (size_t i = 0; i + 1 < box.colours.size(); ++i) {
            running += box.colours[i].count;
            cut = i + 1;
            if (running * 2 >= box.weight)
                break;
        }
        Box upper;
        upper.colours.assign(box.colours.begin() + static_cast<std::ptrdiff_t>(cut), box.colours.end());
        box.colours.resize(cut);
        box.weight = 0;
        for (const ColourCount& cc : box.colours)
            box.weight += cc.count;
        for (const ColourCount& cc : upper.colours)
            upper.weight += cc.count;
        // push_back may reallocate boxes and leave the reference box dangling, so everything done
        // through it has to come before this line.
        boxes.push_back(std::move(upper));
    }
    QVector<QRgb> palette;
    for (const Box& b : boxes)
        palette << b.Mean();
    return palette;
}

// Weighted squared distance in which green counts most and blue least. The largest possible value,
// 9 * 255 * 255 = 585225, fits an int; equal distances keep the lower index.
int Nearest(const QVector<QRgb>& palette, QRgb c)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]), db = qBlue(c) - qBlue(palette[i]);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Packs codes lowest bit first, the order GIF uses. Fewer than 8 bits stay pending between calls,
// so a 9-bit code always fits the accumulator. Putting 256 and then 5 yields the bytes 0x00 and
// 0x0B with 2 bits left over; Finish pads such a rest with zeros.
class BitWriter {
public:
    void Put(uint32_t code, int bits)
    {
        acc_ |= code << used_;
        used_ += bits;
        while (used_ >= 8) {
            out_.append(char(acc_ & 0xFF));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    QByteArray Finish()
    {
        if (used_ > 0)
            out_.append(char(acc_ & 0xFF));
        acc_ = 0;
        used_ = 0;
        return out_;
    }

private:
    QByteArray out_;
    uint32_t acc_ = 0;
    int used_ = 0;
};

// Low byte first, as GIF requires: 300 becomes 0x2C 0x01.
void PutU16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

} // namespace

IndexedPicture Quantize(const QImage& image, QColor matte, const QVector<QRgb>& keep)
{
    // This format has 32-bit pixels with unmultiplied colour, which both the cast to QRgb and the
    // mix formula below depend on.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture pic;
    pic.width = src.width();
    pic.height = src.height();
    std::vector<QRgb> flat(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height));
    std::vector<bool> clear(flat.size());
    QHash<QRgb, int> histogram;
    for (int y = 0; y < pic.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < pic.width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(pic.width) + static_cast<size_t>(x);
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // GIF pixels are either opaque or clear, so alpha under 128 becomes clear and the rest
            // is blended with the matte. Clear pixels stay out of the histogram and use up no
            // colours.
            if (a < 128) {
                clear[at] = true;
                continue;
            }
            const auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            flat[at] = qRgb(mix(qRed(c), matte.red()), mix(qGreen(c), matte.green()), mix(qBlue(c), matte.blue()));
            histogram[flat[at]] += 1;
        }
    }
    const bool hasClear = std::find(clear.begin(), clear.end(), true) != clear.end();
    QVector<QRgb> pinned;
    for (QRgb k : keep) {
        // Pixels in flat are fully opaque, so the alpha of a kept colour is forced to match.
        // Colours that do not occur, or are listed twice, take no palette entry.
        const QRgb opaque = k | 0xFF000000u;
        if (histogram.contains(opaque) && !pinned.contains(opaque))
            pinned << opaque;
    }
    // One of the 256 entries is set aside when there are clear pixels; with two pinned colours as
    // well, 253 remain.
    const int room = (hasClear ? 255 : 256) - static_cast<int>(pinned.size());
    std::vector<ColourCount> colours;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it) {
        if (!pinned.contains(it.key()))
            colours.push_back({it.key(), it.value()});
    }
    // The iteration order of a QHash is not fixed, so sorting makes the palette independent of it.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.colour < b.colour; });
    if (static_cast<int>(colours.size()) <= room) {
        for (const ColourCount& cc : colours)
            pic.palette << cc.colour;
    } else {
        pic.palette = MedianCut(colours, room);
    }
    QHash<QRgb, int> lookup;
    // Searches once per distinct colour instead of once per pixel. It runs before the pinned
    // colours are appended, so other colours are never mapped onto them.
    for (const ColourCount& cc : colours)
        lookup.insert(cc.colour, colours.empty() ? 0 : Nearest(pic.palette, cc.colour));
    for (QRgb k : pinned) {
        lookup.insert(k, static_cast<int>(pic.palette.size()));
        pic.palette << k;
    }
    if (hasClear) {
        // The clear index gets an entry of its own, so opaque pixels in the matte colour stay
        // opaque.
        pic.transparentIndex = static_cast<int>(pic.palette.size());
        pic.palette << matte.rgb();
    }
    if (pic.palette.isEmpty())
        pic.palette << matte.rgb();
    pic.pixels.resize(static_cast<qsizetype>(flat.size()));
    for (size_t i = 0; i < flat.size(); ++i)
        pic.pixels[static_cast<qsizetype>(i)] = char(clear[i] ? pic.transparentIndex : lookup.value(flat[i]));
    return pic;
}

QByteArray Encode(const IndexedPicture& picture)
{
    // Sizes are stored in 16 bits and indexes in 8, and the pixel data must match the size;
    // otherwise the result is an empty array.
    if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF || picture.height > 0xFFFF ||
        picture.palette.size() > 256 || picture.pixels.size() != qsizetype(picture.width) * picture.height)
        return {};
    QByteArray out("GIF89a");
    PutU16(out, picture.width);
    PutU16(out, picture.height);
    out.append(char(0xF7)); // global colour table of 256 entries, 8-bit colour resolution
    out.append(char(0));    // background index
    out.append(char(0));    // square pixels
    // The header promises 256 entries, so a shorter palette is filled up with black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < picture.palette.size() ? picture.palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    if (picture.transparentIndex >= 0) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x01)); // transparent colour given, no disposal
        PutU16(out, 0);
        out.append(char(picture.transparentIndex));
        out.append(char(0));
    }
    out.append(char(0x2C));
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, picture.width);
    PutU16(out, picture.height);
    out.append(char(0)); // no local table, not interlaced

    constexpr int MinCodeSize = 8;
    constexpr uint32_t ClearCode = 1u << MinCodeSize;
    constexpr uint32_t EndCode = ClearCode + 1;
    constexpr int CodeBits = MinCodeSize + 1;
    // After a clear, 250 literals make the decoder add 249 entries from 258 on, up to 506, so the
    // code width never grows past 9 bits.
    constexpr int CodesPerClear = 250; // the decoder's table stays below 512 entries
    BitWriter bits;
    // Starting at the limit makes the stream open with a clear code.
    int sinceClear = CodesPerClear;
    for (char px : picture.pixels) {
        if (sinceClear == CodesPerClear) {
            bits.Put(ClearCode, CodeBits);
            sinceClear = 0;
        }
        // char may be signed; without the cast an index such as 200 would turn negative and spill
        // over the neighbouring codes.
        bits.Put(uint8_t(px), CodeBits);
        ++sinceClear;
    }
    bits.Put(EndCode, CodeBits);
    const QByteArray data = bits.Finish();

    out.append(char(MinCodeSize));
    // Data goes out in sub-blocks with a length byte each: 1000 pixels need 1005 codes, or 1131
    // bytes, sent as four blocks of 255 and one of 111.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(char(n));
        out.append(data.constData() + at, n);
    }
    out.append(char(0)); // block terminator
    out.append(char(0x3B));
    return out;
}

} // namespace gifwriter
