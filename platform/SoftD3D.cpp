#include "platform/SoftD3D.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace d3d {

namespace {

AdapterConfig& CurrentAdapter()
{
    static AdapterConfig config = [] {
        AdapterConfig c;
        c.RuntimeFiles = DefaultRuntimeFiles();
        return c;
    }();
    return config;
}

QString LibraryFileOf(void* symbol, const char* fallback)
{
    Dl_info info{};
    if (dladdr(symbol, &info) == 0 || !info.dli_fname)
        return QString::fromLatin1(fallback);
    const QString name = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

bool IsPowerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

} // namespace

AdapterConfig& Adapter()
{
    return CurrentAdapter();
}

std::vector<QString> DefaultRuntimeFiles()
{
    return {LibraryFileOf(reinterpret_cast<void*>(&qVersion), "libQt6Core.so.6"),
            LibraryFileOf(reinterpret_cast<void*>(&QGuiApplication::primaryScreen), "libQt6Gui.so.6")};
}

ScopedAdapter::ScopedAdapter() : saved_(Adapter())
{
    AdapterConfig fresh;
    fresh.RuntimeFiles = DefaultRuntimeFiles();
    Adapter() = fresh;
}

ScopedAdapter::~ScopedAdapter()
{
    Adapter() = saved_;
}

int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// ---- sprite rasteriser ----

namespace {

// Per destination column (or row): the texel indices to blend and the weight of the second
// (0..256). Index -1 stands for a texel outside the texture (transparent).
struct AxisSample {
    int Index0;
    int Index1;
    int Weight1;
};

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
    int a = static_cast<int>(std::floor(std::min(e0, e1))) - 1;
    int b = static_cast<int>(std::ceil(std::max(e0, e1))) + 1;
    a = std::max(a, 0);
    b = std::min(b, targetSize);
    first = -1;
    const bool exact = std::fabs(scale) == 1.0;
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
    return c;
}
#endif

// Blend of each texel over the target.
void BlendRow(uint32_t* out, const uint32_t* in, int n)
{
    int c = 0;
#if defined(__SSE2__)
    c = BlendLanes(out, in, n, [](__m128i s) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF); });
#endif
    for (; c < n; ++c)
        out[c] = Blend(in[c], out[c]);
}

// Blend of opaque texels over the target with one alpha for all (Modulate of alpha 255 by it
// gives it back).
void FadeRow(uint32_t* out, const uint32_t* in, int n, uint32_t alpha)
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

const TexelRuns* Texture::Runs() const
{
    if (image_.format() != QImage::Format_ARGB32)
        return nullptr;
    if (!runs_ || runsKey_ != image_.cacheKey()) {
        runs_.emplace(image_);
        runsKey_ = image_.cacheKey();
    }
    return runs_->Usable() ? &*runs_ : nullptr;
}

void DrawSpriteQuad(QImage& target, const QImage& texture, const RECT& src, const D3DMATRIX& m, D3DCOLOR colour,
                    bool alphaBlend, const TexelRuns* runs)
{
    const double sx = m._11;
    const double sy = m._22;
    const int sw = src.right - src.left;
    const int sh = src.bottom - src.top;
    if (sx == 0 || sy == 0 || sw == 0 || sh == 0 || target.isNull() || texture.isNull())
        return;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(m._41) || !std::isfinite(m._42))
        return;
    const QImage tex = texture.format() == QImage::Format_ARGB32 ? texture
                                                                 : texture.convertToFormat(QImage::Format_ARGB32);

    thread_local std::vector<AxisSample> cols;
    thread_local std::vector<AxisSample> rows;
    int x0 = -1;
    int y0 = -1;
    MapAxis(target.width(), std::min(0, sw), std::max(0, sw), sx, m._41, src.left, std::min(src.left, src.right),
            std::max(src.left, src.right) - 1, tex.width(), x0, cols);
    MapAxis(target.height(), std::min(0, sh), std::max(0, sh), sy, m._42, src.top, std::min(src.top, src.bottom),
            std::max(src.top, src.bottom) - 1, tex.height(), y0, rows);
    if (cols.empty() || rows.empty())
        return;

    const bool linearX = std::fabs(sx) != 1.0;
    const bool linearY = std::fabs(sy) != 1.0;
    const int n = static_cast<int>(cols.size());
    // 1:1 and upright along x: the texels of a row are contiguous.
    bool contiguous = !linearX && sx > 0 && cols.front().Index0 >= 0;
    for (int c = 1; contiguous && c < n; ++c)
        contiguous = cols[c].Index0 == cols.front().Index0 + c;
    // The texels [colBegin, colEnd) the columns read; colsInside: none outside the texture.
    bool colsInside = true;
    int colBegin = tex.width();
    int colEnd = 0;
    for (const AxisSample& cs : cols) {
        colsInside = colsInside && cs.Index0 >= 0 && cs.Index1 >= 0;
        colBegin = std::min({colBegin, cs.Index0, cs.Index1});
        colEnd = std::max({colEnd, cs.Index0 + 1, cs.Index1 + 1});
    }
    // Full colour over the target: a texel shows as it is where opaque, not at all where
    // transparent, and the runs say which is which.
    const bool plain = colour == 0xFFFFFFFFu && alphaBlend;
    if (tex.format() != texture.format())
        runs = nullptr;
    // Opaque texels under a colour that only changes the opacity (fades, wipes) blend with the
    // colour's alpha as the texel's.
    const bool fade = alphaBlend && (colour & 0x00FFFFFFu) == 0x00FFFFFFu && !plain && runs;
    const TexelRuns* fadeRuns = fade ? runs : nullptr;
    if (!plain)
        runs = nullptr;
    // For sampling along x: the two texels and the weight (repeated per channel) of each column.
    thread_local std::vector<int> colIndex[2];
    thread_local std::vector<uint16_t> colWeight;
    if (linearX && colsInside) {
        colIndex[0].resize(static_cast<size_t>(n));
        colIndex[1].resize(static_cast<size_t>(n));
        colWeight.resize(static_cast<size_t>(n) * 4);
        for (int c = 0; c < n; ++c) {
            colIndex[0][static_cast<size_t>(c)] = cols[c].Index0;
            colIndex[1][static_cast<size_t>(c)] = cols[c].Index1;
            std::fill_n(colWeight.begin() + c * 4, 4, static_cast<uint16_t>(cols[c].Weight1));
        }
    }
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
                const int* i0 = colIndex[0].data();
                const int* i1 = colIndex[1].data();
                for (int c = 0; c < n; ++c) {
                    o[c] = in[i0[c]];
                    q[c] = in[i1[c]];
                }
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
    for (size_t r = 0; r < rows.size(); ++r) {
        auto* out = reinterpret_cast<uint32_t*>(target.scanLine(y0 + static_cast<int>(r))) + x0;
        const AxisSample& rs = rows[r];
        const auto* row0 = rs.Index0 >= 0 ? reinterpret_cast<const uint32_t*>(tex.constScanLine(rs.Index0)) : nullptr;
        const auto* row1 = rs.Index1 >= 0 ? reinterpret_cast<const uint32_t*>(tex.constScanLine(rs.Index1)) : nullptr;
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

// ---- sprite ----

HRESULT Sprite::Begin(uint32_t flags)
{
    if (begun_ || lost_)
        return D3DERR_INVALIDCALL;
    begun_ = true;
    flags_ = flags;
    return D3D_OK;
}

HRESULT Sprite::SetTransform(const D3DMATRIX& m)
{
    if (lost_)
        return D3DERR_INVALIDCALL;
    transform_ = m;
    return D3D_OK;
}

HRESULT Sprite::Draw(const Texture* texture, const RECT* src, const D3DXVECTOR3* centre, const D3DXVECTOR3* position,
                     D3DCOLOR colour)
{
    if (!begun_ || !texture || !device_ || !device_->InScene() || Adapter().FailSpriteDraw)
        return D3DERR_INVALIDCALL;
    RECT r = src ? *src : RECT{0, 0, texture->Width(), texture->Height()};
    D3DMATRIX m = transform_;
    // The quad's local origin moves by position - centre before the transform.
    const float ox = (position ? position->x : 0.0f) - (centre ? centre->x : 0.0f);
    const float oy = (position ? position->y : 0.0f) - (centre ? centre->y : 0.0f);
    m._41 += ox * m._11;
    m._42 += oy * m._22;
    DrawSpriteQuad(device_->BackBuffer(), texture->Image(), r, m, colour, (flags_ & D3DXSPRITE_ALPHABLEND) != 0,
                   texture->Runs());
    ++draws_;
    return D3D_OK;
}

HRESULT Sprite::End()
{
    if (!begun_)
        return D3DERR_INVALIDCALL;
    begun_ = false;
    return D3D_OK;
}

HRESULT Sprite::OnLostDevice()
{
    lost_ = true;
    begun_ = false;
    return D3D_OK;
}

HRESULT Sprite::OnResetDevice()
{
    lost_ = false;
    return D3D_OK;
}

// ---- device ----

Device::Device(platform::FrameSink* window, const D3DPRESENT_PARAMETERS& params, uint32_t behaviour)
    : window_(window), params_(params), behaviour_(behaviour)
{
    backBuffer_ = QImage(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                         QImage::Format_RGB32);
    backBuffer_.fill(0xFF000000u);
}

HRESULT Device::TestCooperativeLevel() const
{
    if (Adapter().CooperativeLevel)
        return *Adapter().CooperativeLevel;
    platform::FrameSink* w = params_.hDeviceWindow ? params_.hDeviceWindow : window_;
    if (w && w->CanvasSize() != backBuffer_.size())
        return D3DERR_DEVICENOTRESET;
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS& params)
{
    if (Adapter().ResetResult != D3D_OK)
        return Adapter().ResetResult;
    for (const auto& t : defaultPool_)
        if (!t.expired())
            return D3DERR_INVALIDCALL;
    for (const auto& s : sprites_)
        if (auto sp = s.lock(); sp && !sp->IsLost())
            return D3DERR_INVALIDCALL;
    if (inScene_)
        return D3DERR_INVALIDCALL;
    platform::FrameSink* w = params.hDeviceWindow ? params.hDeviceWindow : window_;
    if ((params.BackBufferWidth == 0 || params.BackBufferHeight == 0) && w) {
        params.BackBufferWidth = static_cast<uint32_t>(std::max(0, w->CanvasSize().width()));
        params.BackBufferHeight = static_cast<uint32_t>(std::max(0, w->CanvasSize().height()));
    }
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
        return D3DERR_INVALIDCALL;
    params_ = params;
    // The presented frame stays readable; the new buffer is another image, so this costs no copy.
    if (presentedIntact_)
        keptPresented_ = backBuffer_;
    presentedIntact_ = false;
    backBuffer_ = QImage(static_cast<int>(params.BackBufferWidth), static_cast<int>(params.BackBufferHeight),
                         QImage::Format_RGB32);
    backBuffer_.fill(0xFF000000u);
    return D3D_OK;
}

HRESULT Device::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= std::size(renderStates_))
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler != 0 || type >= std::size(samplerStates_))
        return D3DERR_INVALIDCALL;
    samplerStates_[type] = value;
    return D3D_OK;
}

uint32_t Device::RenderState(uint32_t state) const
{
    return state < std::size(renderStates_) ? renderStates_[state] : 0;
}

uint32_t Device::SamplerState(uint32_t type) const
{
    return type < std::size(samplerStates_) ? samplerStates_[type] : 0;
}

HRESULT Device::BeginScene()
{
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR colour, float, uint32_t)
{
    if (!(flags & D3DCLEAR_TARGET) || (count > 0 && !rects))
        return D3DERR_INVALIDCALL;
    WillDraw();
    const uint32_t fill = 0xFF000000u | (colour & 0x00FFFFFFu);
    const QRect whole = backBuffer_.rect();
    auto fillRect = [&](QRect r) {
        r = r.intersected(whole);
        for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(backBuffer_.scanLine(y)) + r.left(), r.width(), fill);
    };
    if (count == 0) {
        fillRect(whole);
        return D3D_OK;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        if (r.right > r.left && r.bottom > r.top)
            fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    }
    return D3D_OK;
}

HRESULT Device::Present(const RECT* src, const RECT* dst, platform::FrameSink* window, const void* dirtyRegion)
{
    if (src || dst || dirtyRegion || inScene_)
        return D3DERR_INVALIDCALL;
    const HRESULT level = TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST || level == D3DERR_DRIVERINTERNALERROR)
        return level;
    platform::FrameSink* target = window ? window : (params_.hDeviceWindow ? params_.hDeviceWindow : window_);
    keptPresented_ = QImage();
    presentedIntact_ = true;
    presentedTo_ = target;
    ++presents_;
    if (target)
        target->PresentFrame(backBuffer_);
    return D3D_OK;
}

void Device::WillDraw()
{
    if (!presentedIntact_)
        return;
    presentedIntact_ = false;
    if (presentedTo_)
        presentedTo_->ReleaseFrame();
    // Someone still holds the frame, so the next write copies the buffer anyway: keep the
    // presented frame too. Nobody: the frame is not worth a copy.
    if (!backBuffer_.isDetached())
        keptPresented_ = backBuffer_;
}

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t,
                              uint32_t pool, std::shared_ptr<Texture>* out)
{
    if (!out || width == 0 || height == 0 || levels > 1)
        return D3DERR_INVALIDCALL;
    AdapterConfig& adapter = Adapter();
    if (adapter.FailTextureCreation)
        return D3DERR_OUTOFVIDEOMEMORY;
    if (width > adapter.MaxTextureSize || height > adapter.MaxTextureSize)
        return D3DERR_INVALIDCALL;
    if ((adapter.TextureCaps & D3DPTEXTURECAPS_POW2) && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
        return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (image.isNull())
        return D3DERR_OUTOFVIDEOMEMORY;
    image.fill(0u);
    auto texture = std::make_shared<Texture>(std::move(image), usage, pool);
    Track(texture);
    ++adapter.TexturesCreated;
    *out = std::move(texture);
    return D3D_OK;
}

void Device::Track(const std::shared_ptr<Texture>& texture)
{
    if (texture->Pool() != D3DPOOL_DEFAULT)
        return;
    std::erase_if(defaultPool_, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    defaultPool_.push_back(texture);
}

void Device::Track(const std::shared_ptr<Sprite>& sprite)
{
    std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& s) { return s.expired(); });
    sprites_.push_back(sprite);
}

// ---- Direct3D object ----

HRESULT Direct3D9::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) const
{
    if (adapter != D3DADAPTER_DEFAULT || !mode)
        return D3DERR_INVALIDCALL;
    QSize size(1024, 768);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = screen->geometry().size();
    mode->Width = static_cast<uint32_t>(size.width());
    mode->Height = static_cast<uint32_t>(size.height());
    mode->RefreshRate = 60;
    mode->Format = D3DFMT_X8R8G8B8;
    return D3D_OK;
}

HRESULT Direct3D9::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, D3DCAPS9* caps) const
{
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL || !caps)
        return D3DERR_INVALIDCALL;
    const AdapterConfig& a = Adapter();
    *caps = D3DCAPS9{};
    caps->DevCaps = a.DevCaps;
    caps->TextureCaps = a.TextureCaps;
    caps->MaxTextureWidth = caps->MaxTextureHeight = a.MaxTextureSize;
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(uint32_t adapter, uint32_t deviceType, platform::FrameSink* focusWindow,
                                uint32_t behaviour, D3DPRESENT_PARAMETERS* params, std::shared_ptr<Device>* out) const
{
    if (!out)
        return D3DERR_INVALIDCALL;
    out->reset();
    AdapterConfig& a = Adapter();
    if (adapter != D3DADAPTER_DEFAULT || deviceType != D3DDEVTYPE_HAL || !params)
        return D3DERR_INVALIDCALL;
    if (a.CreateDeviceResult != D3D_OK)
        return a.CreateDeviceResult;
    if (!(behaviour & D3DCREATE_HARDWARE_VERTEXPROCESSING) || !(a.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        return D3DERR_NOTAVAILABLE;
    if ((behaviour & D3DCREATE_PUREDEVICE) && !(a.DevCaps & D3DDEVCAPS_PUREDEVICE))
        return D3DERR_NOTAVAILABLE;
    platform::FrameSink* w = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    if ((params->BackBufferWidth == 0 || params->BackBufferHeight == 0) && w) {
        params->BackBufferWidth = static_cast<uint32_t>(std::max(0, w->CanvasSize().width()));
        params->BackBufferHeight = static_cast<uint32_t>(std::max(0, w->CanvasSize().height()));
    }
    if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0 || params->BackBufferWidth > 16384 ||
        params->BackBufferHeight > 16384)
        return D3DERR_INVALIDCALL;
    *out = std::make_shared<Device>(focusWindow, *params, behaviour);
    ++a.DevicesCreated;
    return D3D_OK;
}

std::shared_ptr<Direct3D9> Direct3DCreate9(uint32_t sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || !Adapter().CreateObject)
        return nullptr;
    return std::make_shared<Direct3D9>();
}

} // namespace d3d
