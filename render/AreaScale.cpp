/*
 * Shrinks pictures in integer arithmetic, in two passes: source rows are averaged horizontally
 * into rows_, then those rows are averaged vertically into destination pixels. Prepare must accept
 * a pair of sizes first, as it builds the per-axis tables that DestinationOf and Scale look up. To
 * refresh a changed source area, DestinationOf gives the rectangle to pass to Scale. rows_ is
 * scratch space kept between calls, so one scaler must not run two Scale calls at once.
 */
#include "render/AreaScale.h"

#include <algorithm>

namespace render {

namespace {

// Full weight is 16384, which fits the uint16_t table. A channel of 255 gives 255 x 16384 =
// 4177920 in the row pass, stored as 65280 after the shift by 6, and 65280 x 16384 is still below
// 2^32 in the column pass.
constexpr int kWeightBits = 14;
constexpr uint32_t kWeightOne = 1u << kWeightBits;
// Horizontal sums keep 8 fraction bits, so that they fit 16 bits and the vertical sums 32.
constexpr int kRowShift = kWeightBits - 8;

} // namespace

// Needs 0 < dst <= src, which the caller checks. For 5 to 2, destination pixel 0 spans 0..5 in
// half pixels: source pixels 0, 1 and 2 overlap it by 2, 2 and 1 and get weights 6554, 6553 and
// 3277, in total 16384. Source pixel 2 also belongs to destination pixel 1.
void AreaScaler::Axis::Prepare(int src, int dst)
{
    First.assign(static_cast<size_t>(dst), 0);
    Count.assign(static_cast<size_t>(dst), 0);
    Offset.assign(static_cast<size_t>(dst), 0);
    Weights.clear();
    // Positions in units of 1 / dst of a source pixel: source pixel i spans [i x dst, (i + 1) x dst),
    // destination pixel d spans [d x src, (d + 1) x src).
    const int64_t S = src, D = dst;
    for (int64_t d = 0; d < D; ++d) {
        const int64_t a = d * S, b = (d + 1) * S;
        // The end b is exclusive, hence b - 1: without it the last destination pixel would also
        // take in source index src, one past the edge.
        const int64_t first = a / D, last = (b - 1) / D;
        First[static_cast<size_t>(d)] = static_cast<int32_t>(first);
        Count[static_cast<size_t>(d)] = static_cast<int32_t>(last - first + 1);
        Offset[static_cast<size_t>(d)] = static_cast<int32_t>(Weights.size());
        // Weights from the rounded running sum of the overlaps: none negative, and every
        // pixel's weights sum to exactly one.
        int64_t covered = 0;
        uint32_t given = 0;
        for (int64_t i = first; i <= last; ++i) {
            covered += std::min((i + 1) * D, b) - std::max(i * D, a);
            const auto upTo = static_cast<uint32_t>((covered * kWeightOne + S / 2) / S);
            Weights.push_back(static_cast<uint16_t>(upTo - given));
            given = upTo;
        }
    }
}

bool AreaScaler::Prepare(QSize src, QSize dst)
{
    // Cleared first, so that a refused pair leaves IsPrepared false; the sizes are set only once
    // both tables stand.
    src_ = dst_ = QSize();
    if (src.isEmpty() || dst.isEmpty() || dst.width() > src.width() || dst.height() > src.height())
        return false;
    x_.Prepare(src.width(), dst.width());
    y_.Prepare(src.height(), dst.height());
    src_ = src;
    dst_ = dst;
    return true;
}

QRect AreaScaler::DestinationOf(const QRect& srcRect) const
{
    const QRect r = srcRect.intersected(QRect(QPoint(0, 0), src_));
    if (r.isEmpty() || !IsPrepared())
        return QRect();
    // First and last source indices grow with the destination index.
    auto range = [](const Axis& axis, int lo, int hi, int n) {
        // When shrinking 5 to 2, source column 3 lies past Last(0) = 2, so only destination 1
        // remains; column 2 meets both.
        int d0 = 0;
        while (d0 < n && axis.Last(d0) < lo)
            ++d0;
        int d1 = n - 1;
        while (d1 >= d0 && axis.First[static_cast<size_t>(d1)] > hi)
            --d1;
        return std::pair<int, int>(d0, d1);
    };
    const auto [x0, x1] = range(x_, r.left(), r.right(), dst_.width());
    const auto [y0, y1] = range(y_, r.top(), r.bottom(), dst_.height());
    if (x1 < x0 || y1 < y0)
        return QRect();
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void AreaScaler::Scale(const QImage& src, QImage& dst, const QRect& dstRect)
{
    const QRect r = dstRect.intersected(QRect(QPoint(0, 0), dst_));
    if (r.isEmpty() || src.size() != src_ || dst.size() != dst_)
        return;
    const int w = r.width();
    // Only the source rows under r are summed, each once, even where two destination rows share
    // one.
    const int sy0 = y_.First[static_cast<size_t>(r.top())];
    const int sy1 = y_.Last(r.bottom());
    rows_.resize(static_cast<size_t>(sy1 - sy0 + 1) * static_cast<size_t>(w) * 3);

    for (int sy = sy0; sy <= sy1; ++sy) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        uint16_t* out = rows_.data() + static_cast<size_t>(sy - sy0) * static_cast<size_t>(w) * 3;
        for (int j = 0; j < w; ++j) {
            const auto x = static_cast<size_t>(r.left() + j);
            const QRgb* p = line + x_.First[x];
            const uint16_t* wt = x_.Weights.data() + x_.Offset[x];
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int k = 0, n = x_.Count[x]; k < n; ++k) {
                sr += wt[k] * ((p[k] >> 16) & 0xFF);
                sg += wt[k] * ((p[k] >> 8) & 0xFF);
                sb += wt[k] * (p[k] & 0xFF);
            }
            constexpr uint32_t half = 1u << (kRowShift - 1);
            out[3 * j] = static_cast<uint16_t>((sr + half) >> kRowShift);
            out[3 * j + 1] = static_cast<uint16_t>((sg + half) >> kRowShift);
            out[3 * j + 2] = static_cast<uint16_t>((sb + half) >> kRowShift);
        }
    }

    std::vector<uint32_t> acc(static_cast<size_t>(w) * 3);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto yi = static_cast<size_t>(y);
        std::fill(acc.begin(), acc.end(), 0u);
        const uint16_t* wt = y_.Weights.data() + y_.Offset[yi];
        for (int k = 0, n = y_.Count[yi]; k < n; ++k) {
            const uint16_t* row = rows_.data() + static_cast<size_t>(y_.First[yi] + k - sy0) * static_cast<size_t>(w) * 3;
            const uint32_t weight = wt[k];
            for (size_t i = 0; i < acc.size(); ++i)
                acc[i] += weight * row[i];
        }
        constexpr int shift = kWeightBits + 8;
        // Rounds to nearest. As the weights sum to one, a flat 255 comes out as 255 and no channel
        // can spill into its neighbour.
        constexpr uint32_t half = 1u << (shift - 1);
        auto* line = reinterpret_cast<QRgb*>(dst.scanLine(y)) + r.left();
        for (int j = 0; j < w; ++j) {
            const uint32_t red = (acc[3 * j] + half) >> shift;
            const uint32_t green = (acc[3 * j + 1] + half) >> shift;
            const uint32_t blue = (acc[3 * j + 2] + half) >> shift;
            line[j] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
}

} // namespace render
