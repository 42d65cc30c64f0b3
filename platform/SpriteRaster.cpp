#include "platform/SpriteRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KOVEX_AVX2_BLEND 1
#endif

namespace d3d {

namespace {

// A multiple of 2^-20 below 2^30: its sums with pixel centres and texel positions are exact.
bool Dyadic(double v)
{
    if (!(std::fabs(v) < 1073741824.0))
        return false;
    const double scaled = std::ldexp(v, 20);
    return scaled == std::floor(scaled);
}

// The destination pixels [first, last) whose centres fall inside the quad along one axis, and
// their samples. lo/hi: the quad's local extent; scale, translate: the axis of the transform;
// srcStart: texel position of local 0; texLo/texHi: the source rectangle's texels along the
// axis, inclusive; texSize: the texture's size along the axis.
void MapAxis(int targetSize, double lo, double hi, double scale, double translate, int srcStart, int texLo, int texHi,
             int texSize, int& first, std::vector<AxisSample>& out)
{
    out.clear();
    const double e0 = lo * scale + translate;
    const double e1 = hi * scale + translate;
    // Held to just around the target first: a quad's ends may lie far beyond what an int holds.
    const double edge = targetSize + 1.0;
    int a = static_cast<int>(std::floor(std::clamp(std::min(e0, e1), -1.0, edge))) - 1;
    int b = static_cast<int>(std::ceil(std::clamp(std::max(e0, e1), -1.0, edge))) + 1;
    a = std::max(a, 0);
    b = std::min(b, targetSize);
    first = -1;
    out.reserve(static_cast<size_t>(std::max(0, b - a)));
    const bool exact = std::fabs(scale) == 1.0;
    if (exact && Dyadic(translate)) {
        // The local position, and the texel position with it, moves by exactly 1 from one pixel
        // to the next: the samples are consecutive texels, clamped to the source rectangle.
        const auto inside = [&](int i) {
            const double local = (i + 0.5 - translate) * scale;
            return local >= lo && local < hi;
        };
        int i = a;
        while (i < b && !inside(i))
            ++i;
        if (i >= b) // also when the quad lies past the target's end (a > b)
            return;
        first = i;
        // inside holds on [first, end) and nowhere after: find end by halving.
        int end = i + 1;
        for (int past = b; end < past;) {
            const int mid = end + (past - end) / 2;
            if (inside(mid))
                end = mid + 1;
            else
                past = mid;
        }
        const int t0 = static_cast<int>(std::floor(srcStart + (first + 0.5 - translate) * scale));
        const int step = scale > 0 ? 1 : -1;
        out.resize(static_cast<size_t>(end - first));
        AxisSample* o = out.data();
        for (int k = 0; k < end - first; ++k) {
            const int t = std::clamp(t0 + k * step, texLo, texHi);
            const int index = (t >= 0 && t < texSize) ? t : -1;
            o[k] = AxisSample{index, index, 0};
        }
        return;
    }
    for (int i = a; i < b; ++i) {
        // Dividing by +-1 is multiplying by it, exactly and much faster.
        const double local = exact ? (i + 0.5 - translate) * scale : (i + 0.5 - translate) / scale;
        if (!(local >= lo && local < hi)) {
            if (first >= 0)
                break;
            continue;
        }
        if (first < 0)
            first = i;
        const double u = srcStart + local;
        AxisSample s{};
        if (exact) {
            int t = static_cast<int>(std::floor(u));
            t = std::clamp(t, texLo, texHi);
            s.Index0 = s.Index1 = (t >= 0 && t < texSize) ? t : -1;
            s.Weight1 = 0;
        } else {
            const double c = u - 0.5;
            const double f = std::floor(c);
            int t0 = static_cast<int>(f);
            int t1 = t0 + 1;
            int w = static_cast<int>(std::lround((c - f) * 256.0));
            t0 = std::clamp(t0, texLo, texHi);
            t1 = std::clamp(t1, texLo, texHi);
            s.Index0 = (t0 >= 0 && t0 < texSize) ? t0 : -1;
            s.Index1 = (t1 >= 0 && t1 < texSize) ? t1 : -1;
            s.Weight1 = w;
        }
        out.push_back(s);
    }
}

inline uint32_t Texel(const uint32_t* row, int index) { return (row && index >= 0) ? row[index] : 0u; }

// Two 8-bit lanes at once (bits 0-7 and 16-23) keep every sum below 2^16 per lane.
constexpr uint32_t Lanes = 0x00FF00FFu;

// Per channel (p * (256 - w) + q * w + 128) >> 8, which gives p itself for w = 0 or p = q.
inline uint32_t Lerp2(uint32_t p, uint32_t q, int w) // w: weight of q, 0..256
{
    const uint32_t iw = 256u - static_cast<uint32_t>(w);
    const uint32_t uw = static_cast<uint32_t>(w);
    const uint32_t rb = (((p & Lanes) * iw + (q & Lanes) * uw + 0x00800080u) >> 8) & Lanes;
    const uint32_t ag = (((p >> 8) & Lanes) * iw + ((q >> 8) & Lanes) * uw + 0x00800080u) & ~Lanes;
    return rb | ag;
}

// floor(x / 255) in both lanes, exact for lane values up to 65152.
inline uint32_t LaneDiv255(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & Lanes)) >> 8) & Lanes; }

inline uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

inline uint32_t Modulate(uint32_t texel, uint32_t colour)
{
    if (colour == 0xFFFFFFFFu)
        return texel;
    const uint32_t a = Mul255(texel >> 24, colour >> 24);
    if ((colour & 0x00FFFFFFu) == 0x00FFFFFFu) // only the opacity changes (the usual case)
        return (a << 24) | (texel & 0x00FFFFFFu);
    return (a << 24) | (Mul255((texel >> 16) & 0xFF, (colour >> 16) & 0xFF) << 16) |
           (Mul255((texel >> 8) & 0xFF, (colour >> 8) & 0xFF) << 8) | Mul255(texel & 0xFF, colour & 0xFF);
}

// Source over inverse source alpha: channel = (s * a + d * (255 - a) + 127) / 255.
inline uint32_t Blend(uint32_t src, uint32_t dst)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src | 0xFF000000u;
    if (a == 0)
        return dst;
    const uint32_t ia = 255 - a;
    const uint32_t rb = LaneDiv255((src & Lanes) * a + (dst & Lanes) * ia + 0x007F007Fu);
    const uint32_t g = LaneDiv255(((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * ia + 0x7Fu);
    return 0xFF000000u | rb | (g << 8);
}

// Lerp2 of two whole rows with one weight, channel by channel so that it runs in vector lanes.
void LerpRows(uint32_t* out, const uint32_t* p, const uint32_t* q, int n, int w)
{
    const auto* a = reinterpret_cast<const uint8_t*>(p);
    const auto* b = reinterpret_cast<const uint8_t*>(q);
    auto* o = reinterpret_cast<uint8_t*>(out);
    const auto uw = static_cast<uint16_t>(w);
    const auto iw = static_cast<uint16_t>(256 - w);
    const size_t bytes = static_cast<size_t>(n) * 4;
    for (size_t i = 0; i < bytes; ++i)
        o[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * iw + b[i] * uw + 128) >> 8);
}

// The two texels of each column. The outputs alias neither the row nor the indices, which the
// compiler cannot know: without that it reloads every index after each store.
void GatherPairs(uint32_t* __restrict p, uint32_t* __restrict q, const uint32_t* __restrict in,
                 const int* __restrict i0, const int* __restrict i1, int n)
{
    for (int c = 0; c < n; ++c) {
        p[c] = in[i0[c]];
        q[c] = in[i1[c]];
    }
}

// Lerp2 of p[c] and q[c] with the weight of each texel's channel in w (four per texel), in lanes.
void LerpRowsEach(uint32_t* out, const uint32_t* p, const uint32_t* q, int n, const uint16_t* w)
{
    const auto* a = reinterpret_cast<const uint8_t*>(p);
    const auto* b = reinterpret_cast<const uint8_t*>(q);
    auto* o = reinterpret_cast<uint8_t*>(out);
    const size_t bytes = static_cast<size_t>(n) * 4;
    for (size_t i = 0; i < bytes; ++i)
        o[i] = static_cast<uint8_t>(static_cast<uint16_t>(a[i] * static_cast<uint16_t>(256 - w[i]) + b[i] * w[i] + 128) >> 8);
}

#if defined(__SSE2__)
// (s * a + d * (255 - a) + 127) / 255 per channel, as Blend sums it, four texels at a time in
// 16-bit lanes; alphaOf gives a per lane from the texels. Returns the texels done.
template <class AlphaOf>
int BlendLanes(uint32_t* out, const uint32_t* in, int n, AlphaOf alphaOf)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto blend2 = [&](__m128i s, __m128i d) {
        const __m128i a = alphaOf(s);
        const __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    int c = 0;
    for (; c + 4 <= n; c += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + c));
        const __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    // Two more in half a register: narrow strips are often two texels wide.
    if (c + 2 <= n) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + c));
        const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + c));
        const __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c), _mm_or_si128(_mm_packus_epi16(lo, lo), opaque));
        c += 2;
    }
    return c;
}
#endif

// A copy of n texels; a few are cheaper inline than through a call.
inline void CopyTexels(uint32_t* out, const uint32_t* in, int n)
{
    if (n <= 8) {
        for (int c = 0; c < n; ++c)
            out[c] = in[c];
        return;
    }
    std::memcpy(out, in, static_cast<size_t>(n) * sizeof(uint32_t));
}

#if defined(KOVEX_AVX2_BLEND)
// BlendLanes with each texel's alpha, eight texels at a time where the processor has AVX2: the
// same sums in each 128-bit half. Returns the texels done.
__attribute__((target("avx2"))) int BlendRowWide(uint32_t* out, const uint32_t* in, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(127);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int c = 0;
    for (; c + 8 <= n; c += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + c));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + c));
        __m256i part[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            const __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
            const __m256i x = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a))), half);
            part[h] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + c),
                            _mm256_or_si256(_mm256_packus_epi16(part[0], part[1]), opaque));
    }
    return c;
}

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

// Blend of each texel over the target.
void BlendRow(uint32_t* out, const uint32_t* in, int n)
{
    int c = 0;
#if defined(KOVEX_AVX2_BLEND)
    if (n >= 8 && HasAvx2())
        c = BlendRowWide(out, in, n);
#endif
#if defined(__SSE2__)
    c += BlendLanes(out + c, in + c, n - c,
                    [](__m128i s) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF); });
#endif
    for (; c < n; ++c)
        out[c] = Blend(in[c], out[c]);
}

// Blend of opaque texels over the target with one alpha for all (Modulate of alpha 255 by it
// gives it back).
[[gnu::always_inline]] inline void FadeRow(uint32_t* out, const uint32_t* in, int n, uint32_t alpha)
{
    int c = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
    c = BlendLanes(out, in, n, [a](__m128i) { return a; });
#endif
    for (; c < n; ++c)
        out[c] = Blend((alpha << 24) | (in[c] & 0x00FFFFFFu), out[c]);
}

// A 1:1 row at full colour: runs of opaque texels are copied, transparent runs leave the target
// (pictures are opaque, a photo frame mostly transparent), the rest is blended as usual.
void CopyBlendRow(uint32_t* out, const uint32_t* in, int n)
{
    int c = 0;
    while (c < n) {
        const uint32_t a = in[c] >> 24;
        int e = c + 1;
        if (a == 255) {
            while (e + 4 <= n && ((in[e] & in[e + 1] & in[e + 2] & in[e + 3]) >> 24) == 255)
                e += 4;
            while (e < n && (in[e] >> 24) == 255)
                ++e;
            std::memcpy(out + c, in + c, static_cast<size_t>(e - c) * sizeof(uint32_t));
        } else if (a == 0) {
            while (e + 4 <= n && ((in[e] | in[e + 1] | in[e + 2] | in[e + 3]) >> 24) == 0)
                e += 4;
            while (e < n && (in[e] >> 24) == 0)
                ++e;
        } else {
            out[c] = Blend(in[c], out[c]);
        }
        c = e;
    }
}

// CopyBlendRow of texels [first, first + n) of a texture row, with the row's runs.
void CopyBlendRuns(uint32_t* out, const uint32_t* row, int first, int n, const TexelRuns::Run* run,
                   const TexelRuns::Run* end)
{
    const int last = first + n;
    for (; run != end && run->Begin < last; ++run) {
        const int b = std::max(run->Begin, first);
        const int e = std::min(run->End, last);
        if (b >= e)
            continue;
        if (run->Opaque) {
            std::memcpy(out + (b - first), row + b, static_cast<size_t>(e - b) * sizeof(uint32_t));
        } else {
            BlendRow(out + (b - first), row + b, e - b);
        }
    }
}

} // namespace

TexelRuns::TexelRuns(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    rowStart_.reserve(static_cast<size_t>(h) + 1);
    rowStart_.push_back(0);
    // More runs than this and a run costs more than the texels it spares.
    const size_t limit = static_cast<size_t>(w) * static_cast<size_t>(h) / 8 + 4 * static_cast<size_t>(h);
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        int c = 0;
        while (c < w) {
            const uint32_t a = in[c] >> 24;
            int e = c + 1;
            if (a == 0) {
                while (e < w && (in[e] >> 24) == 0)
                    ++e;
            } else if (a == 255) {
                while (e < w && (in[e] >> 24) == 255)
                    ++e;
                runs_.push_back({c, e, true});
            } else {
                while (e < w && (in[e] >> 24) != 0 && (in[e] >> 24) != 255)
                    ++e;
                runs_.push_back({c, e, false});
            }
            c = e;
        }
        if (runs_.size() > limit) {
            usable_ = false;
            rowStart_.clear();
            runs_.clear();
            return;
        }
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    }
    allOpaque_ = w > 0 && h > 0 && runs_.size() == static_cast<size_t>(h) &&
                 std::all_of(runs_.begin(), runs_.end(),
                             [w](const Run& r) { return r.Opaque && r.Begin == 0 && r.End == w; });
}

bool TexelRuns::Opaque(int y, int begin, int end) const
{
    if (!usable_)
        return false;
    for (const Run* r = RowBegin(y); r != RowEnd(y); ++r)
        if (r->Begin <= begin && end <= r->End)
            return r->Opaque;
    return false;
}

SpriteQuad::SpriteQuad(QSize target, const QImage& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour,
                       bool alphaBlend, std::shared_ptr<const TexelRuns> runs)
    : keptRuns_(std::move(runs)), colour_(colour), alphaBlend_(alphaBlend)
{
    const double sx = m._11;
    const double sy = m._22;
    const int sw = src.right - src.left;
    const int sh = src.bottom - src.top;
    if (sx == 0 || sy == 0 || sw == 0 || sh == 0 || target.isEmpty() || texture.isNull())
        return;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(m._41) || !std::isfinite(m._42))
        return;
    tex_ = texture.format() == QImage::Format_ARGB32 ? texture : texture.convertToFormat(QImage::Format_ARGB32);
    const QImage& tex = tex_;
    std::vector<AxisSample>& cols = cols_;
    MapAxis(target.width(), std::min(0, sw), std::max(0, sw), sx, m._41, src.left, std::min(src.left, src.right),
            std::max(src.left, src.right) - 1, tex.width(), x0_, cols);
    MapAxis(target.height(), std::min(0, sh), std::max(0, sh), sy, m._42, src.top, std::min(src.top, src.bottom),
            std::max(src.top, src.bottom) - 1, tex.height(), y0_, rows_);
    if (cols.empty() || rows_.empty()) {
        cols_.clear();
        rows_.clear();
        tex_ = QImage();
        return;
    }

    linearX_ = std::fabs(sx) != 1.0;
    linearY_ = std::fabs(sy) != 1.0;
    const int n = static_cast<int>(cols.size());
    // 1:1 and upright along x: the texels of a row are contiguous.
    contiguous_ = !linearX_ && sx > 0 && cols.front().Index0 >= 0;
    for (int c = 1; contiguous_ && c < n; ++c)
        contiguous_ = cols[c].Index0 == cols.front().Index0 + c;
    // The texels [colBegin, colEnd) the columns read; colsInside: none outside the texture.
    colBegin_ = tex.width();
    colEnd_ = 0;
    for (const AxisSample& cs : cols) {
        colsInside_ = colsInside_ && cs.Index0 >= 0 && cs.Index1 >= 0;
        colBegin_ = std::min({colBegin_, cs.Index0, cs.Index1});
        colEnd_ = std::max({colEnd_, cs.Index0 + 1, cs.Index1 + 1});
    }
    // Full colour over the target: a texel shows as it is where opaque, not at all where
    // transparent, and the runs say which is which.
    plain_ = colour == 0xFFFFFFFFu && alphaBlend;
    const TexelRuns* runsOf = tex.format() == texture.format() ? keptRuns_.get() : nullptr;
    // Opaque texels under a colour that only changes the opacity (fades, wipes) blend with the
    // colour's alpha as the texel's.
    const bool fade = alphaBlend && (colour & 0x00FFFFFFu) == 0x00FFFFFFu && !plain_ && runsOf;
    fadeRuns_ = fade ? runsOf : nullptr;
    runs_ = plain_ ? runsOf : nullptr;
    opaqueTexels_ = (runs_ || fadeRuns_) && runsOf->AllOpaque();
    if (!runs_ && !fadeRuns_)
        keptRuns_.reset();
    if (linearX_ && colsInside_) {
        colIndex_[0].resize(static_cast<size_t>(n));
        colIndex_[1].resize(static_cast<size_t>(n));
        colWeight_.resize(static_cast<size_t>(n) * 4);
        for (int c = 0; c < n; ++c) {
            colIndex_[0][static_cast<size_t>(c)] = cols[c].Index0;
            colIndex_[1][static_cast<size_t>(c)] = cols[c].Index1;
            std::fill_n(colWeight_.begin() + c * 4, 4, static_cast<uint16_t>(cols[c].Weight1));
        }
    }
}

void SpriteQuad::Draw(uchar* bits, qsizetype bytesPerLine, int top, int bottom) const
{
    if (Empty())
        return;
    const int rowBegin = std::max(0, top - y0_);
    const int rowEnd = std::min(static_cast<int>(rows_.size()), bottom - y0_);
    if (rowBegin >= rowEnd)
        return;
    // Opaque texels 1:1 at full colour or at one opacity: row copies or fades with nothing
    // looked up per row (narrow strips spend more on a row's setup than on its pixels).
    if (opaqueTexels_ && contiguous_ && !linearY_) {
        const int n = static_cast<int>(cols_.size());
        const uchar* const texBits = tex_.constBits();
        const qsizetype texStride = tex_.bytesPerLine();
        const uint32_t* const first = reinterpret_cast<const uint32_t*>(texBits) + cols_.front().Index0;
        const uint32_t alpha = colour_ >> 24;
        uchar* target = bits + static_cast<qsizetype>(y0_ + rowBegin) * bytesPerLine + static_cast<qsizetype>(x0_) * 4;
        for (int r = rowBegin; r < rowEnd; ++r, target += bytesPerLine) {
            const int index = rows_[static_cast<size_t>(r)].Index0;
            if (index < 0)
                continue;
            const auto* in =
                reinterpret_cast<const uint32_t*>(reinterpret_cast<const uchar*>(first) + index * texStride);
            auto* out = reinterpret_cast<uint32_t*>(target);
            if (plain_)
                CopyTexels(out, in, n);
            else
                FadeRow(out, in, n, alpha);
        }
        return;
    }
    const QImage& tex = tex_;
    // Rows by pointer: a call per row costs as much as a narrow strip's pixels.
    const uchar* const texBits = tex.constBits();
    const qsizetype texStride = tex.bytesPerLine();
    const std::vector<AxisSample>& cols = cols_;
    const std::vector<AxisSample>& rows = rows_;
    const std::vector<int>* colIndex = colIndex_;
    const std::vector<uint16_t>& colWeight = colWeight_;
    const TexelRuns* runs = runs_;
    const TexelRuns* fadeRuns = fadeRuns_;
    const D3DCOLOR colour = colour_;
    const bool alphaBlend = alphaBlend_;
    const bool plain = plain_;
    const bool linearX = linearX_;
    const bool linearY = linearY_;
    const bool contiguous = contiguous_;
    const bool colsInside = colsInside_;
    const int colBegin = colBegin_;
    const int colEnd = colEnd_;
    const int n = static_cast<int>(cols.size());
    thread_local std::vector<uint32_t> gathered;
    // Two rows sampled along x, with the source row each holds (-2: none yet).
    thread_local std::vector<uint32_t> sampled[2];
    int sampledRow[2] = {-2, -2};
    int keep = -1;     // the slot the current destination row reads already
    int rowBelow = -2; // the second source row the current destination row needs
    const auto SampledRow = [&](int sourceRow, const uint32_t* in) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (sampledRow[k] == sourceRow) {
                keep = k;
                return sampled[k].data();
            }
        // Never the slot this row reads already; else not the one holding the row below.
        const int k = keep >= 0 ? 1 - keep : (sampledRow[0] == rowBelow ? 1 : 0);
        keep = k;
        std::vector<uint32_t>& buf = sampled[k];
        buf.resize(static_cast<size_t>(n));
        uint32_t* o = buf.data();
        if (in && colsInside) {
            if (linearX) {
                gathered.resize(static_cast<size_t>(n));
                uint32_t* q = gathered.data();
                GatherPairs(o, q, in, colIndex[0].data(), colIndex[1].data(), n);
                LerpRowsEach(o, o, q, n, colWeight.data());
            } else
                for (int c = 0; c < n; ++c)
                    o[c] = in[cols[c].Index0];
        } else {
            for (int c = 0; c < n; ++c) {
                const AxisSample& cs = cols[c];
                o[c] = linearX ? Lerp2(Texel(in, cs.Index0), Texel(in, cs.Index1), cs.Weight1) : Texel(in, cs.Index0);
            }
        }
        sampledRow[k] = sourceRow;
        return o;
    };
    // Source row y is opaque over every texel the columns read.
    const auto OpaqueRow = [&](int y) { return runs && colsInside && y >= 0 && runs->Opaque(y, colBegin, colEnd); };
    for (int r = rowBegin; r < rowEnd; ++r) {
        auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<qsizetype>(y0_ + r) * bytesPerLine) + x0_;
        const AxisSample& rs = rows[r];
        const auto* row0 = rs.Index0 >= 0 ? reinterpret_cast<const uint32_t*>(texBits + rs.Index0 * texStride) : nullptr;
        const auto* row1 = rs.Index1 >= 0 ? reinterpret_cast<const uint32_t*>(texBits + rs.Index1 * texStride) : nullptr;
        if (contiguous && !linearY) {
            if (!row0)
                continue;
            const int first = cols.front().Index0;
            if (runs) {
                CopyBlendRuns(out, row0, first, n, runs->RowBegin(rs.Index0), runs->RowEnd(rs.Index0));
                continue;
            }
            const uint32_t* in = row0 + first;
            if (plain) {
                CopyBlendRow(out, in, n);
                continue;
            }
            if (fadeRuns && fadeRuns->Opaque(rs.Index0, first, first + n)) {
                FadeRow(out, in, n, colour >> 24);
                continue;
            }
            for (int c = 0; c < n; ++c) {
                const uint32_t t = Modulate(in[c], colour);
                out[c] = alphaBlend ? Blend(t, out[c]) : (t | 0xFF000000u);
            }
            continue;
        }
        if (!linearX && !linearY) {
            if (OpaqueRow(rs.Index0)) {
                for (int c = 0; c < n; ++c)
                    out[c] = row0[cols[c].Index0];
                continue;
            }
            for (int c = 0; c < n; ++c) {
                const uint32_t t = Modulate(Texel(row0, cols[c].Index0), colour);
                out[c] = alphaBlend ? Blend(t, out[c]) : (t | 0xFF000000u);
            }
            continue;
        }
        // Filtered: each source row is sampled along x once and kept for the next destination
        // row, which mostly needs the same two rows; then the two are blended along y.
        keep = -1;
        rowBelow = linearY ? rs.Index1 : -2;
        const uint32_t* top = SampledRow(rs.Index0, row0);
        const uint32_t* bottom = linearY ? SampledRow(rs.Index1, row1) : top;
        // Blends of opaque texels are opaque and replace the target.
        if (OpaqueRow(rs.Index0) && (!linearY || OpaqueRow(rs.Index1))) {
            if (linearY)
                LerpRows(out, top, bottom, n, rs.Weight1);
            else
                std::memcpy(out, top, static_cast<size_t>(n) * sizeof(uint32_t));
            continue;
        }
        if (plain) {
            thread_local std::vector<uint32_t> blended;
            blended.resize(static_cast<size_t>(n));
            if (linearY)
                LerpRows(blended.data(), top, bottom, n, rs.Weight1);
            BlendRow(out, linearY ? blended.data() : top, n);
            continue;
        }
        for (int c = 0; c < n; ++c) {
            const uint32_t t = Modulate(linearY ? Lerp2(top[c], bottom[c], rs.Weight1) : top[c], colour);
            out[c] = alphaBlend ? Blend(t, out[c]) : (t | 0xFF000000u);
        }
    }
}

void DrawSpriteQuad(QImage& target, const QImage& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour,
                    bool alphaBlend, const TexelRuns* runs)
{
    // The caller keeps the runs for the draw's length.
    const SpriteQuad quad(target.size(), texture, src, m, colour, alphaBlend,
                          std::shared_ptr<const TexelRuns>(std::shared_ptr<const TexelRuns>(), runs));
    if (!quad.Empty())
        quad.Draw(target.bits(), target.bytesPerLine(), 0, target.height());
}

} // namespace d3d
