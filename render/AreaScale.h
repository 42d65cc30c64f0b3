#pragma once
// Shrinking an RGB32 picture by area averaging: every destination pixel is the mean of the source
// area it covers, with fractional weights at the edges. A destination pixel depends only on its own
// source area and the two sizes, so a part of the destination can be computed again alone and
// comes out exactly as a whole scale would make it.
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace render {

class AreaScaler {
public:
    // Tables for shrinking src to dst (neither larger than src in either direction); false, and
    // no tables, for any other pair of sizes.
    bool Prepare(QSize src, QSize dst);
    QSize SourceSize() const { return src_; }
    QSize DestinationSize() const { return dst_; }
    bool IsPrepared() const { return !dst_.isEmpty(); }

    // The destination pixels whose source area meets srcRect.
    QRect DestinationOf(const QRect& srcRect) const;
    // Computes the pixels of dstRect in dst (RGB32, the prepared destination size) from src
    // (RGB32, the prepared source size).
    void Scale(const QImage& src, QImage& dst, const QRect& dstRect);

private:
    // One axis: for destination index d, source indices First[d] .. First[d] + Count[d] - 1 with
    // weights Weights[Offset[d] + k] summing to exactly 1 << 14.
    struct Axis {
        std::vector<int32_t> First, Count, Offset;
        std::vector<uint16_t> Weights;
        void Prepare(int src, int dst);
        int Last(int d) const { return First[static_cast<size_t>(d)] + Count[static_cast<size_t>(d)] - 1; }
    };

    QSize src_, dst_;
    Axis x_, y_;
    std::vector<uint16_t> rows_; // horizontal sums of the source rows in use, 8 fraction bits
};

} // namespace render
